#pragma once
// The debug song select (scene group "DebugLiveSelect", debug builds): every
// song of a song list asset in a dropdown, its jacket and preview, its
// lyrics, and a play of it on Normal or Hard (scene group "LiveDebug").
//   DebugLyrics          the lyrics window with a text of the caller's
//   DebugDspBufferSize   resets the sound output with another buffer size

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "live/LiveAssets.h"
#include "savedata/Enums.h"

class AssetReferenceInstanceCache;
class LiveSelectPreviewPlayer;
class LyricsWindow;
namespace engine::ui {
class Button;
class Canvas;
class Dropdown;
class Image;
class Sprite;
}  // namespace engine::ui

class DebugLyrics : public engine::Component {
public:
    std::string lryiceWindow;  // the lyrics window's template key

    // Shows the text in the lyrics window until it is closed.
    engine::Task<void> DrawLyricsWindow(std::shared_ptr<const engine::assets::TextAsset> textAsset);
    engine::Task<std::unique_ptr<AssetReferenceInstanceCache>> LoadLyriceWindow(std::string reference,
                                                                                  std::shared_ptr<const engine::assets::TextAsset> textAsset);
    void SetLyriceWindow(LyricsWindow& window, const engine::assets::TextAsset& textAsset);
};

class DebugDspBufferSize : public engine::Component {
public:
    static constexpr int Value256 = 256;
    static constexpr int Value512 = 512;
    static constexpr int Value1024 = 1024;
    static constexpr int Value2048 = 2048;
    static constexpr int Value4096 = 4096;

    engine::Ref<engine::ui::Dropdown> dropdown;
    engine::audio::AudioConfiguration config;

    // The buffer size of a dropdown index (0 to 4); none for another index.
    static std::optional<int> BufferSizeOf(int index);
    // Resets the sound output with the kept configuration and the chosen size.
    void SetDspBufferSize(engine::ui::Dropdown* from);

protected:
    void Start() override;
};

class DebugLiveSelect : public engine::Component {
public:
    /* SCENE VALUES */
    engine::Ref<DebugLyrics> debugLyrics;
    engine::Ref<LiveSelectPreviewPlayer> previewPlayer;
    std::string levelData;  // the key of the song list asset (a LiveLevel)
    engine::Ref<engine::ui::Dropdown> liveDataDropdown;
    engine::Ref<engine::ui::Dropdown> difficultyLevelDropdown;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::Button> liveButton;
    engine::Ref<engine::ui::Button> lyricsButton;
    engine::Ref<engine::ui::Image> jaket;

    /* STATE */
    int selectDataIndex = 0;
    TN::Data::LiveDifficulty difficultyLevel = TN::Data::LiveDifficulty::Normal;
    std::shared_ptr<const LiveLevel> liveLevel;
    LiveLoaded<LiveDataAsset> liveSound;
    LiveLoaded<engine::ui::Sprite> jaketSprite;
    bool nowLoading = false;
    std::vector<int> stack;  // chosen songs, the newest last
    bool IsReady() const { return ready_; }

    void OnValueChangedLiveData(int index);
    void OnValueChangedDifficultyLevel(int index);
    void OnClickLive();
    void OnClickLyrics(int liveId);
    engine::Task<void> OnLoad(int liveId);
    // The list's row of that id; an all-zero row when there is none.
    LivesMasterData GetMatchLiveIdMasterData(int liveId) const;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Task<void> StartRoutine();
    engine::Task<void> LyricsRoutine(int liveId);
    void ReleaseLoaded();
    LiveLoaded<LiveDataAsset> levelAsset_;
    bool ready_ = false;
};
