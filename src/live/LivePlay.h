#pragma once
// The play scene "LivePlay": LivePlay reads the song the song select chose
// (LivePlay::SceneArgument), loads its assets (LivePlayLoadAssets), fills the
// play screen and hands chart, music and sounds to the session
// (LivePlayDataSettings), plays the start telop and starts the session. After
// the song it waits, shows the result panel, waits for OK, reports the result
// ("live/result") and moves on to the screen the hub decides.
//
// A song whose chart or music cannot be loaded (or whose chart is damaged)
// does not start: the player is told and returns to the title. Only a play
// started with a song's scene argument is reported: a debug play or a result
// forced by the debug tools never reaches the server.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "frame/ISceneArgument.h"
#include "live/LiveAssets.h"
#include "savedata/Enums.h"

namespace engine::media {
class VideoPlayer;
}
namespace engine::ui {
class Canvas;
class Image;
class Sprite;
class Text;
}  // namespace engine::ui
namespace engine {
class SceneObject;
}
class Live;
class LiveLevelDataControl;
class LiveManager;
class LiveGame;
class LiveGameUI;
class LiveButtonControl;
class LiveDirectingSkipFunction;
class LivePlayLoadAssets;
class LivePlayDataSettings;
class LiveUITelop;

class LivePlay : public engine::Component {
public:
    struct AssetAddressName {
        std::string AssetLyricsName;
        std::string AssetImageName;
        std::string AssetCutinName;
        std::string AssetScoreName;
        std::string AssetMusicName;
    };

    struct SceneArgument : SceneArgumentRecord<SceneArgument> {
        int liveId = 0;
        TN::Data::LiveDifficulty difficultyLevel = TN::Data::LiveDifficulty::Normal;
        int comboCnt = 0;  // the best combo so far at that difficulty
        AssetAddressName assetAddressName;
        int initClearLine = 0;
    };

    // The debug tools' start of the play scene; carries no song for the scene itself.
    struct DebugSceneArgument : SceneArgumentRecord<DebugSceneArgument> {
        int liveId = 0;
        TN::Data::LiveDifficulty difficultyLevel = TN::Data::LiveDifficulty::Normal;
        AssetAddressName assetAddressName;
        int initClearLine = 0;
    };

    static constexpr const char* kFailedToLoadTitle = "エラー";
    static constexpr const char* kFailedToLoadText = "楽曲データを読み込めませんでした。";
    static constexpr const char* kNoNetwork = "Networkインスタンスがない状態で呼び出されました。";
    static constexpr double kDebugSetupWaitSeconds = 60;

    /* SCENE REFERENCES AND SETTINGS */
    engine::Ref<Live> live;
    int startWaitTime = 500;
    int resultWaitTime = 5000;
    bool gameStartOnLoaded = true;
    bool enableSceneQuitButton = true;
    engine::Ref<::LiveLevelDataControl> liveLevelDataControl;
    engine::Ref<LiveManager> liveManager;
    engine::Ref<LiveGame> liveGame;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<LiveButtonControl> liveButtonControl;
    engine::Ref<LivePlayDataSettings> liveGameDataSettings;
    engine::Ref<LivePlayLoadAssets> liveLoadAsset;
    engine::Ref<LiveGameUI> liveGameUI;
    engine::Ref<LiveDirectingSkipFunction> skipFunction;

    /* STATE */
    int comboCount = 0;
    bool setupWaiting = false;  // set by the debug tools once they have supplied a song
    int initClearLine = 0;
    TN::Data::LiveDifficulty difficultyLevel = TN::Data::LiveDifficulty::Normal;
    std::shared_ptr<const LiveVoice> liveVoice;
    // The debug tools clear it for a play whose result they force.
    bool reportResult = true;
    // Set by a debug overlay that supplies the song of a start without a
    // song's argument; the start then waits (bounded) for setupWaiting.
    bool awaitDebugSetup = false;
    // The start routine finished and the session runs (or the start failed).
    bool IsStarted() const { return started_; }
    bool StartFailed() const { return startFailed_; }

    engine::Task<bool> RegistertLevelData(AssetAddressName names, TN::Data::LiveDifficulty difficulty,
                                          std::string name, std::string partName);
    void LiveFinished();
    engine::Task<void> SceneTransitionAsync(int liveId, TN::Data::LiveDifficulty difficulty, int perfect, int good,
                                            int bad, int maxCombo, bool cleared);
    static void CreateLocalDataForLiveInfo(bool cleared, int liveId);
    void PlayCatsVoice();

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Task<void> StartRoutine();
    engine::Task<void> FinishRoutine();
    engine::Task<void> FailToStart(std::string why);

    bool started_ = false;
    bool startFailed_ = false;
    int finishedId_ = 0;
    int fadeInId_ = 0;
};

class LivePlayLoadAssets : public engine::Component {
public:
    struct LiveLoadData {
        LiveLoaded<engine::ui::Sprite> jaket;
        LiveLoaded<engine::media::VideoClip> cutin;
        LiveLoaded<::MusicScore> musicScore;
        LiveLoaded<::LiveSound> liveSound;
    };

    // Loads the jacket, the cut-in video (with the cache's compression off),
    // the chart set and the sound set, one after another, then holds them
    // in place of the set held before.
    engine::Task<const LiveLoadData*> LoadData(LivePlay::AssetAddressName names);
    void Release();
    void SetLoadData(LiveLoadData data);
    const LiveLoadData& liveLoadData() const { return held_; }

protected:
    void OnDisable() override { Release(); }

private:
    LiveLoadData held_;
};

class LivePlayDataSettings : public engine::Component {
public:
    static constexpr double VideoWaitTimeout = 10.0;  // seconds

    struct GameSettingData {
        engine::Ref<engine::ui::Text> musciName;
        engine::Ref<engine::ui::Text> partName;
        engine::Ref<engine::ui::Text> liveDifficulty;
        engine::Ref<engine::ui::Image> jaket;
        engine::Ref<engine::ui::Text> resultMusicName;
        engine::Ref<engine::ui::Text> resultPartName;
        engine::Ref<engine::SceneObject> resultNormal;
        engine::Ref<engine::SceneObject> resultHard;
        engine::Ref<engine::ui::Image> resultJaket;
        engine::Ref<engine::media::VideoPlayer> video;
        engine::Ref<LiveManager> liveManager;
    };

    engine::Color normalColor{1, 1, 1, 1};
    engine::Color hardColor{1, 0.4f, 0.4f, 1};
    GameSettingData gameSettingData;
    engine::Ref<::LiveLevelDataControl> liveLevelDataControl;

    engine::Task<void> Settings(const LivePlayLoadAssets::LiveLoadData& data, std::string musicName, std::string partName,
                                TN::Data::LiveDifficulty difficulty);
};
