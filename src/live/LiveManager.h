#pragma once
// LiveManager: one song of the rhythm game, from the loaded chart to the end
// of the song. It starts the music with the player's timing offset, runs the
// rhythm clock, raises the zone, tempo and beat events the stage follows,
// passes each judgement to the score, pauses (also by itself after a stall
// or when the application loses focus) and decides when the song is over:
// when, in one playing frame, every note has been counted and the music has
// stopped.
//
//   manager->SetBgmAudioSource();
//   manager->SetBgmAudioClip(clip);
//   manager->Initialize(initClearLine);
//   co_await manager->PlayLiveGame(startWaitTime);
//   ... GameFinished ...
//
// LiveButtonControl binds the play screen's pause, resume, quit and result-OK
// buttons; LiveAutoInput plays the chart by itself (debug tools, tests).
//
// Pausing sets the game's time scale to 0: every wait of a session (start,
// finish) runs on scaled time and stands still while paused.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "live/LevelData.h"
#include "live/LiveAssets.h"
#include "live/LiveNoteJudge.h"
#include "live/MusicScoreTime.h"

namespace engine::audio {
class AudioSource;
}
class LiveLevelDataControl;
class LiveScore;
class LiveScoreGauge;
class LiveGameUI;
class LiveButtonControl;
class DrawNumberSprite;
class NoteSpeed;
class GameTime;

namespace GeneralDefine {
enum class LiveStatus {
    Initialize = 0,  // loaded, before the music
    Waiting = 1,     // not entered by the rhythm game
    Playing = 2,     // the music was started
    Finish = 3,      // the song is over
};
}  // namespace GeneralDefine

class LiveManager : public engine::Component {
public:
    static constexpr int defaultTimingAdjustment = 49;
    static constexpr int timingAdjustmentIncreaseAmount = 8;  // ms per offset step
    static constexpr int bgmAudioSourceNum = 0;
    static constexpr double kMusicStartWaitSeconds = 2;  // bound of the wait for the music to sound

    /* SCENE REFERENCES */
    engine::Ref<::LiveLevelDataControl> liveLevelDataControl;
    engine::Ref<::LiveScore> liveScore;
    engine::Ref<LiveGameUI> liveGameUI;
    engine::Ref<::LiveButtonControl> liveButtonControl;
    engine::Ref<::LiveNoteJudge> noteJudge;
    engine::Ref<LiveScoreGauge> scoreGauge;
    engine::Ref<DrawNumberSprite> liveCombo;
    engine::Ref<::NoteSpeed> noteSpeed;
    engine::Ref<::GameTime> gameTime;

    ::GameTime* GameTime() const;
    ::LiveScore* LiveScore() const { return liveScore.Get(); }
    ::LiveNoteJudge* LiveNoteJudge() const { return noteJudge.Get(); }
    LiveScoreGauge* ScoreGauge() const { return scoreGauge.Get(); }
    ::LiveLevelDataControl* LiveLevelDataControl() const { return liveLevelDataControl.Get(); }
    ::NoteSpeed* NoteSpeed() const { return noteSpeed.Get(); }
    // A copy of the chart record (its arrays are copied too).
    LiveLevelData LevelData() const;
    const LiveLevelData& Chart() const;

    /* SETTINGS */
    float finishWaitTime = 1;          // seconds from the end condition to GameFinished
    bool leaveSceneOnFinished = true;  // the scene controller leaves after the result
    LivePlayCommonSound livePlayCommonSound;
    LiveResultCommonSound liveResultCommonSound;
    std::shared_ptr<const ::LiveSE> LiveSE;  // the song's judgement sounds
    std::shared_ptr<const ::LiveCall> liveCall;
    bool VideoLoadingSuccessful = false;

    /* EVENTS */
    engine::Event<> Initialized;
    engine::Event<> GameStarted;
    engine::Event<> GamePaused;
    engine::Event<> GameUnPaused;
    engine::Event<> InZone;
    engine::Event<> OutZone;
    engine::Event<const Cats::LiveBpm&> ChangedBpm;
    engine::Event<float> BeatTiming;
    engine::Event<> SpecialVideoFinished;
    engine::Event<> GameCleared;
    engine::Event<> GameFinishWaiting;
    engine::Event<> GameFinished;

    /* SESSION */
    void Initialize(int initClearLine);
    engine::Task<void> PlayLiveGame(int waitTime);
    void SetBgmAudioSource();
    void SetBgmAudioClip(engine::audio::AudioClipPtr clip);
    engine::audio::AudioSource* Bgm() const { return bgm_.Get(); }
    void SetCountdownSE();
    void Pause();
    void UnPause();
    void PauseSound(std::string_view poolName);
    void UnPauseSound(std::string_view poolName);
    void ResetAudio();
    bool isGamePlaying() const;
    float GetBgmTime() const;
    static int CastUseInGameTimingAdjustmentValue(int setting) { return setting - defaultTimingAdjustment; }
    // The finish sequence; runs once (the debug tools also call it).
    engine::Task<void> GameFinish();

    /* STATE */
    GeneralDefine::LiveStatus liveStatus = GeneralDefine::LiveStatus::Initialize;
    bool isNoteFinish = false;
    int currentZoneIndex = 0;
    bool isZone = false;
    int nextBpmIndex = 1;
    int beatCount = 0;
    bool onOkButton = false;
    int InitClearLine() const { return initClearLine; }
    bool isPause = false;
    bool isStopUpdate = false;
    double restartBgmTime = 0;
    bool tapSpExists = false;
    float videoSpFinishTime = 0;
    bool videoSpFinishFlag = false;
    bool gameFinishOnceFlag = false;
    int timingAdjustmentValue = 0;
    int notesSpeedAdjustmentValue = 5;
    MusicScoreTime notesTime;
    MusicScoreTime& NotesTime() { return notesTime; }
    const MusicScoreTime& NotesTime() const { return notesTime; }

    int UpdateOrder() const override { return 5; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void ComputeSpecialVideoFinishTime();
    void OnNoteJudge(::LiveNoteJudge::JudgeLevel level, const Cats::LiveNote& note);
    void OnUpGaugeCount(int count, bool isClear);
    void OnLit(int count);
    void PauseFromOutside();
    double GameSeconds() const;

    engine::Ref<engine::audio::AudioSource> bgm_;
    int initClearLine = 0;
    bool isInitialized = false;
    int litGaugeCount_ = 0;  // segments lit so far in this session
    int judgeId_ = 0;
    int gaugeId_ = 0;
    int litId_ = 0;
    int focusId_ = 0;
};

class LiveButtonControl : public engine::Component {
public:
    engine::Ref<LiveGameUI> liveGameUI;
    engine::Ref<LiveManager> liveManager;
    bool DebugPlayFlag = false;  // resume without the countdown

    void Initialize(bool enableSceneQuitButton);
    void Pause();
    // Fire and forget: hides the pause window, counts down, resumes.
    void UnPause();
    void OkButton();
    void GoToLiveSelect();

private:
    engine::Task<void> UnPauseRoutine();
    bool bound_ = false;
};

class LiveAutoInput : public engine::Component {
public:
    int judgeTime = 0;  // ms added to every note time
    int noteIndex = 0;

    // Plays every note due by the game time: a press for press notes, a
    // release for hold ends, on the note's lane as finger.
    void Move(::LiveNoteJudge* noteJudge, LiveManager* liveManager);
    static engine::Vec3 GetAutoInputPosition(int lane);
    void ResetData() { noteIndex = 0; }
};
