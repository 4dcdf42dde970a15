#pragma once
// MiniGameManager: the session of one mini-game. Every game scene holds one,
// with its companions: a MiniGameScoreManager (good and bad counts), a
// GameTime rhythm clock, the chart times (MusicScoreTime), an optional
// GameBpm beat clock and the HUD (MiniGameUI). The game's own component
// subscribes to the events, reads notes and times here, and reports every
// judgement with AddGoodCount or AddBadCount.
//
// A session, as the scene controller and the game drive it:
//   co_await manager->SetMiniGameCommonData(levelAsset.miniGameCommonData);
//   manager->LoadLevelData();        // parses (and the game checks) the level
//   manager->SetBgmAudioSource();
//   manager->Initialize(maxCount);   // by the game, at every run start
//   manager->BgmPlay();              // music with the player's timing offset
//   manager->SetStatus(Playing);     // GameStarted
//   ... AddGoodCount / AddBadCount ...
//   // music stopped and every judgement in: GameFinished, the finish banner,
//   // then "TrainingResult" with the result argument.
//
// Pause: the pause button (also pressed for a stalled frame and when the
// application loses focus while playing) sets the time scale to 0 and pauses
// the music, the game's sound pools and the clock; UnPause resumes. After a
// stall the music resumes at the game time of the last good frame, less the
// positive timing offset by which the clock runs ahead of the music.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tasks/Task.h"
#include "live/LevelData.h"
#include "live/MusicScoreTime.h"
#include "training/MiniGameRecords.h"

namespace engine::render {
class SpriteRenderer;
}
class GameTime;
class GameBpm;
namespace TrainingAssets {
struct LoadedCommonSound;
}
class MiniGameUI;

class MiniGameScoreManager : public engine::Component {
public:
    float clearScorePercent = 60;  // editor value: the clear line in percent

    int GoodCount() const { return goodCount; }
    int BadCount() const { return badCount; }
    int MaxCount() const { return maxCount; }
    void SetCounts(int good, int bad, int max)
    {
        goodCount = good;
        badCount = bad;
        maxCount = max;
    }
    void Initialize(int max) { SetCounts(0, 0, max); }
    void AddGoodCount() { ++goodCount; }
    void AddBadCount() { ++badCount; }
    float GetPercentScore() const;
    bool IsClear() const;
    float GetClearPercent() const { return clearScorePercent; }
    float CastSliderValue() const;

private:
    int goodCount = 0;
    int badCount = 0;
    int maxCount = 0;
};

class MiniGameManager : public engine::Component {
public:
    using Status = GeneralDefine::MiniGameStatus;
    static constexpr int defaultTimingAdjustment = 49;        // the neutral timing setting
    static constexpr int timingAdjustmentIncreaseAmount = 8;  // ms per setting step
    static constexpr int bgmAudioSourceNum = 0;
    static constexpr const char* kCommonSoundAddress = "MiniGameCommonSound";

    /* EDITOR VALUES */
    std::string singleStartAddressName;
    float firstNoteWaitTime = 0;  // seconds, added by the note-time queries
    int leaveWaitTime = 0;        // seconds between the finish banner and the result
    engine::Ref<MiniGameUI> miniGameUI;
    engine::Ref<GameTime> gameTime;
    engine::Ref<MiniGameScoreManager> scoreManager;
    engine::Ref<engine::render::SpriteRenderer> background;
    engine::Ref<GameBpm> gameBpm;  // may be unset

    /* EVENTS */
    engine::Event<> Initialized;
    engine::Event<> GameStarted;
    engine::Event<> GameFinished;
    engine::Event<> GameCleared;
    engine::Event<> Judged;
    engine::Event<> GamePaused;
    engine::Event<> GameUnPaused;
    engine::Event<Cats::MiniGameZone> ZoneUp;
    engine::Event<Cats::MiniGameBpm> TempoUp;

    /* SESSION */
    engine::Task<void> SetMiniGameCommonData(const MiniGameCommonData& commonData);
    // Parses the level bytes; false (with the reason) when they are not a level.
    bool LoadLevelData(std::string* error = nullptr);
    void SetBgmAudioSource();
    void Initialize(int maxCount);
    void SetStatus(Status status);
    Status GetStatus() const { return status; }
    engine::Task<void> DisplayHowToPlay(int numberOfPlays);
    void BgmPlay();
    engine::Task<void> StartMusicAdjustmentTimeLag(int waitTime);
    void BgmStop();
    void AddGoodCount();
    void AddBadCount();
    void Pause();
    void UnPause();
    // What the leave sequence does once the finish banner is over.
    void GoToResult();
    static void LoadResultScene(const MiniGameSceneArgument& argument, int score, float scorePercentage);

    /* QUERIES */
    const MiniGameLevelData& LevelData() const { return leveData; }
    int GetMaxNoteCount() const { return leveData.gameHeader.NoteCount; }
    Cats::MiniGameNote GetGameNote(int noteIndex) const;
    int GetCurrentNoteAngle(int index) const { return GetGameNote(index).Angle; }
    Cats::MiniGameNoteType GetCurrentNoteType(int index) const { return GetGameNote(index).Type; }
    float GetNoteSecond(int index) const;
    float GetCurrentNoteSecond(int index) const { return GetNoteSecond(index); }
    float GetRemainingTime(int index) const;
    float GetTempoUpTiming(int bpmIndex) const;
    float GetZoneParmeterSecond(int index) const;
    float GetBgmTime() const;
    static float CastSecond(int milliSecond) { return static_cast<float>(milliSecond) / 1000.0f; }
    static int CastMilliSecond(float second) { return static_cast<int>(second * 1000.0f); }
    static int CastUseInGameTimingAdjustmentValue(int value) { return value - defaultTimingAdjustment; }

    /* STATE */
    GameTime* GetGameTime() const;
    const MusicScoreTime& NotesTime() const { return notesTime; }
    MiniGameScoreManager* ScoreManager() const { return scoreManager.Get(); }
    MiniGameUI* MiniGameUIPart() const { return miniGameUI.Get(); }
    bool IsPause() const { return isPause; }
    bool IsNoteFinish() const { return isNoteFinish; }
    bool IsStopUpdate() const { return isStopUpdate; }
    int NextBpmIndex() const { return nextBpmIndex; }
    int NextZoneIndex() const { return nextZoneIndex; }
    bool leaveSceneOnFinished = true;
    int TimingAdjustmentTimeMill() const { return timingAdjustmentTimeMill; }
    float TimingAdjustmentTimeSecond() const { return timingAdjustmentTimeSecond; }
    int TimingAdjustmentValue() const { return timingAdjustmentValue; }
    engine::audio::AudioSource* Bgm() const { return bgm_.Get(); }
    const engine::audio::AudioClipPtr& BgmClip() const { return bgmClip; }
    const std::shared_ptr<const std::vector<std::byte>>& LevelFileData() const { return levelFileData; }
    void SetLevelFileData(std::shared_ptr<const std::vector<std::byte>> bytes) { levelFileData = std::move(bytes); }
    void SetBgmClip(engine::audio::AudioClipPtr clip) { bgmClip = std::move(clip); }
    // The level the debug generator writes in memory.
    MiniGameLevelData& MutableLevelData() { return leveData; }
    const std::optional<MiniGameCommonSound>& CommonSound() const { return miniGameCommonSound; }
    double RestartBgmTime() const { return restartBgmTime; }

#if TN_DEBUG_TOOLS
    // A share designated on the debug panel: handed to the result screen in
    // place of the counted one.
    std::optional<float> designatedScorePercentage;
#endif

    /* LEVEL BUILDING (the debug generator; memory only) */
    void SetNoteCount(int noteCount) { leveData.gameHeader.NoteCount = noteCount; }
    void CreateMemory();
    void SetNoteTime(const std::vector<float>& gaps);
    void SetNoteLane(const std::vector<int>& lanes);
    void SetNoteParam1(const std::vector<int>& param1);
    void SetNoteAngle(const std::vector<int>& angles);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void PressPauseButton();
    engine::Task<void> LeaveScene();
    void CountJudgement();
    void SetTouchEffects(bool enable);

    Status status = Status::Initialize;
    bool isNoteFinish = false;
    int nextBpmIndex = 1;
    int nextZoneIndex = 1;
    bool isPause = false;
    bool isStopUpdate = false;
    double restartBgmTime = 0;
    int timingAdjustmentTimeMill = 0;
    float timingAdjustmentTimeSecond = 0;
    int timingAdjustmentValue = 0;
    bool isInitialized = false;
    bool leaving_ = false;
    MiniGameLevelData leveData;
    MusicScoreTime notesTime;
    std::optional<MiniGameCommonSound> miniGameCommonSound;
    std::shared_ptr<TrainingAssets::LoadedCommonSound> commonSoundAssets_;
    std::vector<engine::Ref<engine::audio::AudioSource>> bgmAudioSources;
    engine::Ref<engine::audio::AudioSource> bgm_;
    engine::audio::AudioClipPtr bgmClip;
    std::shared_ptr<const std::vector<std::byte>> levelFileData;
    int overLineListener_ = 0;
    int focusListener_ = 0;
};
