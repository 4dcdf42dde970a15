/*
 * Runs a debug screen that lists songs, previews the chosen one, and opens its lyrics or starts
 * play with it. StartRoutine wires the controls and loads the list; a choice then puts a song id
 * on the stack, and Update starts a load for the newest id when none is running. The play and
 * lyrics buttons look the row up again from the current selection. Separate components show the
 * lyrics window and change the sound output's buffer size.
 */
#include "live/debug/DebugLiveSelect.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "frame/SceneGroupLoader.h"
#include "live/Live.h"
#include "live/LivePlay.h"
#include "live/LiveScenes.h"
#include "live/LiveSelectPreview.h"
#include "live/LiveSounds.h"
#include "live/Lyrics.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"
#include "ui/assets/AssetReferenceInstanceCache.h"
#include "ui/audio/AudioManager.h"

/* THE LYRICS WINDOW WITH A TEXT OF ITS OWN */

engine::Task<void> DebugLyrics::DrawLyricsWindow(std::shared_ptr<const engine::assets::TextAsset> textAsset)
{
    auto* hub = Common::Instance();
    auto* layer = hub && hub->MenuLayerRoot() ? hub->MenuLayerRoot()->ModalLayer() : nullptr;
    // The cache holds the window's instance, so it is kept through the whole showing and disposed
    // on both ways out, after the window has been popped.
    auto cache = co_await LoadLyriceWindow(lryiceWindow, std::move(textAsset));
    auto* window = cache->Result() ? cache->Result()->GetComponent<LyricsWindow>() : nullptr;
    if (!layer || !window) {
        engine::Log::Error("the lyrics window cannot be shown");
        cache->Dispose();
        co_return;
    }
    // The window can be destroyed while this coroutine is suspended, so it is watched through a
    // Ref and tested after each wait.
    engine::Ref<LyricsWindow> ref(window);
    co_await layer->Push(window, ModalLayer::defaultInterval, ModalLayer::defaultInterval);
    while (ref && ref->Result() != LyricsWindowResult::Cancel) co_await ref->WaitResult();
    if (ref) co_await layer->Pop(*ref, ModalLayer::defaultInterval, ModalLayer::defaultInterval);
    cache->Dispose();
}

// Gives back a cache even when no window came out of it, so the caller tests Result. The text is
// set here, before the window is pushed, and touches stay blocked until the load has ended.
engine::Task<std::unique_ptr<AssetReferenceInstanceCache>> DebugLyrics::LoadLyriceWindow(
    std::string reference, std::shared_ptr<const engine::assets::TextAsset> textAsset)
{
    Common::TouchBlockRegion block;
    auto cache = std::make_unique<AssetReferenceInstanceCache>(reference);
    co_await cache->Wait();
    if (auto* object = cache->Result())
        if (auto* window = object->GetComponent<LyricsWindow>(); window && textAsset) SetLyriceWindow(*window, *textAsset);
    co_return cache;
}

void DebugLyrics::SetLyriceWindow(LyricsWindow& window, const engine::assets::TextAsset& textAsset)
{
    window.SetLyricsText(textAsset.text);
    window.SetCancelOnTouchBackground(true);
}

/* THE SOUND OUTPUT'S BUFFER */

std::optional<int> DebugDspBufferSize::BufferSizeOf(int index)
{
    // The order has to match the dropdown's options: option 2 gives Value1024. An index outside
    // the table gives nullopt.
    static constexpr int kSizes[] = {Value256, Value512, Value1024, Value2048, Value4096};
    if (index < 0 || index >= static_cast<int>(std::size(kSizes))) return std::nullopt;
    return kSizes[index];
}

void DebugDspBufferSize::Start()
{
    // The current configuration is kept as a base, so a later reset changes the buffer size and
    // carries the other settings over.
    if (auto* audio = engine::audio::AudioSystem::Current()) config = audio->GetConfiguration();
    if (auto* d = dropdown.Get()) {
        engine::Ref<DebugDspBufferSize> self(this);
        d->OnValueChanged().Add([self](int) {
            if (self) self->SetDspBufferSize(self->dropdown.Get());
        });
    }
}

void DebugDspBufferSize::SetDspBufferSize(engine::ui::Dropdown* from)
{
    if (!from) return;
    // An option without a size keeps the previous one, and the reset below still runs with it.
    if (auto size = BufferSizeOf(from->Value())) config.dspBufferSize = *size;
    auto* audio = engine::audio::AudioSystem::Current();
    if (!audio || !audio->Reset(config)) engine::Log::Warning("the sound output could not be reset with {0} samples", config.dspBufferSize);
}

/* THE DEBUG SONG SELECT */

void DebugLiveSelect::Start() { Spawn(StartRoutine()); }

engine::Task<void> DebugLiveSelect::StartRoutine()
{
    {
        // Lives in the inner braces, so touches are released before ready_ is set. The early
        // return for a bad list releases them too but leaves ready_ unset.
        Common::TouchBlockRegion block;
        co_await Common::WaitForSceneReady(false, true);
        // The handlers can outlive this component, so they hold a Ref and do nothing once it is
        // gone.
        engine::Ref<DebugLiveSelect> self(this);
        if (auto* d = liveDataDropdown.Get())
            d->OnValueChanged().Add([self](int i) {
                if (self) self->OnValueChangedLiveData(i);
            });
        if (auto* d = difficultyLevelDropdown.Get())
            d->OnValueChanged().Add([self](int i) {
                if (self) self->OnValueChangedDifficultyLevel(i);
            });
        if (auto* b = liveButton.Get())
            b->OnClick().Add([self] {
                if (self) self->OnClickLive();
            });
        if (auto* b = lyricsButton.Get())
            b->OnClick().Add([self] {
                // The selection is read at the time of the press. Dropdown positions count from 0
                // and ids are expected to count from 1, so position 2 asks for id 3.
                if (self) self->OnClickLyrics(static_cast<int>(self->GetMatchLiveIdMasterData(self->selectDataIndex + 1).Id()));
            });
        try {
            levelAsset_ = co_await Live::AssetLoader<LiveDataAsset>::Load(levelData);
        } catch (const Live::AssetLoadError& e) {
            // After a failed load the asset is empty, so the cast below gives null and the routine
            // ends there.
            engine::Log::Warning("{0}", e.what());
        }
        liveLevel = std::dynamic_pointer_cast<const LiveLevel>(levelAsset_.asset);
        if (!liveLevel) {
            engine::Log::Error("the debug song list {0} is not a song list", levelData);
            co_return;
        }
        if (auto* d = liveDataDropdown.Get()) {
            std::vector<std::string> options;
            for (const auto& row : liveLevel->GetData()) options.push_back(row.Name + " " + row.Category_Name);
            d->ClearOptions();
            d->AddOptions(options);
            // Set without notifying, so filling the list does not run the change handler; the
            // first song is selected by the direct call below.
            d->SetValueWithoutNotify(0);
        }
        // The shown song's jacket and preview from the start.
        if (!liveLevel->GetData().empty()) OnValueChangedLiveData(0);
        if (auto* layer = Common::Instance() ? Common::Instance()->TopScreenLayer() : nullptr; layer && layer->FadeInAndOut())
            co_await layer->FadeInAndOut()->FadeIn();
    }
    ready_ = true;
}

// Searches by id, not by position, and gives a default row when the list is not loaded or has no
// such id. Callers use that row without a further check.
LivesMasterData DebugLiveSelect::GetMatchLiveIdMasterData(int liveId) const
{
    if (liveLevel)
        for (const auto& row : liveLevel->GetData())
            if (static_cast<int>(row.Id()) == liveId) return row;
    return LivesMasterData{};
}

void DebugLiveSelect::ReleaseLoaded()
{
    Live::AssetLoader<engine::ui::Sprite>::Release(jaketSprite);
    Live::AssetLoader<LiveDataAsset>::Release(liveSound);
}

void DebugLiveSelect::OnValueChangedLiveData(int index)
{
    selectDataIndex = index;
    ReleaseLoaded();
    // Only records the wish; Update does the loading. If ids 2, 5 and 7 arrive before its next
    // turn, it loads 7 alone.
    stack.push_back(static_cast<int>(GetMatchLiveIdMasterData(index + 1).Id()));
}

void DebugLiveSelect::OnValueChangedDifficultyLevel(int index)
{
    // Options other than 0 and 1 leave the difficulty as it was.
    if (index == 0) difficultyLevel = TN::Data::LiveDifficulty::Normal;
    if (index == 1) difficultyLevel = TN::Data::LiveDifficulty::Hard;
}

void DebugLiveSelect::Update()
{
    // One load at a time: nowLoading stays set from the start of OnLoad until it has finished.
    if (nowLoading || stack.empty()) return;
    if (auto* player = previewPlayer.Get()) player->Stop();
    Spawn(OnLoad(stack.back()));
}

engine::Task<void> DebugLiveSelect::OnLoad(int liveId)
{
    const auto row = GetMatchLiveIdMasterData(liveId);
    // The id is compared with the newest choice, so a load that has been overtaken before it
    // begins ends without touching anything.
    if (stack.empty() || stack.back() != liveId) co_return;
    // Set before the first wait, or Update would start a second load while this one is suspended.
    nowLoading = true;
    try {
        auto sprite = co_await Live::AssetLoader<engine::ui::Sprite>::Load(row.AssetImageName);
        jaketSprite = std::move(sprite);
        // The jacket is shown before the music is requested, so it stays on screen if the music
        // fails. A failed jacket skips the music load, as both share one try block.
        if (auto* image = jaket.Get()) image->SetSprite(jaketSprite.asset);
        auto sound = co_await Live::AssetLoader<LiveDataAsset>::Load(row.AssetMusicName);
        liveSound = std::move(sound);
    } catch (const Live::AssetLoadError& e) {
        engine::Log::Warning("{0}", e.what());
    }
    if (auto music = std::dynamic_pointer_cast<const LiveSound>(liveSound.asset); music && music->bgm && previewPlayer)
        previewPlayer->Play(row.start_at / 1000.0f, row.finish_at / 1000.0f, music->bgm, liveId);
    // Reached after a failure as well; an id left on the stack would make Update start the same
    // load again.
    stack.clear();
    nowLoading = false;
}

void DebugLiveSelect::OnClickLive()
{
    const auto row = GetMatchLiveIdMasterData(selectDataIndex + 1);
    auto* hub = Common::Instance();
    if (!hub) return;
    const Utilities::SceneGroup group{"LiveDebug", {Utilities::SceneRef{LiveScenes::kLivePlayScenePath, "", true}}};
    // Added once under its name, so later presses reuse the group that is already registered.
    if (auto* loader = hub->SceneGroupLoader(); loader && !loader->ContainsGroup(group.name)) loader->AddGroup(group);
    LivePlay::DebugSceneArgument argument;
    argument.liveId = static_cast<int>(row.Id());
    argument.difficultyLevel = difficultyLevel;
    argument.assetAddressName = {row.AssetLyricsName, row.AssetImageName, row.AssetCutinName, row.AssetScoreName,
                                 row.AssetMusicName};
    argument.initClearLine = 0;
    // Stored before the scene change begins, so the argument is in place when the play scene
    // starts up.
    hub->SetSceneArgument(argument);
    Common::LoadScene(group.name, true, true);
}

void DebugLiveSelect::OnClickLyrics(int liveId) { Spawn(LyricsRoutine(liveId)); }

engine::Task<void> DebugLiveSelect::LyricsRoutine(int liveId)
{
    const auto row = GetMatchLiveIdMasterData(liveId);
    // Declared outside the try block so that it can be released after the window has closed. A
    // failed load leaves it empty and no window is opened.
    LiveLoaded<engine::assets::TextAsset> text;
    try {
        text = co_await Live::AssetLoader<engine::assets::TextAsset>::Load(row.AssetLyricsName);
    } catch (const Live::AssetLoadError& e) {
        engine::Log::Warning("{0}", e.what());
    }
    if (text && debugLyrics) co_await debugLyrics->DrawLyricsWindow(text.asset);
    Live::AssetLoader<engine::assets::TextAsset>::Release(text);
}

void DebugLiveSelect::OnDisable()
{
    // Gives back the selected song's assets and the song list, then stops the preview source,
    // which would otherwise be left playing after the screen is gone.
    ReleaseLoaded();
    Live::AssetLoader<LiveDataAsset>::Release(levelAsset_);
    if (auto* audio = LiveSounds::Manager()) audio->Stop(AudioManager::AudioSourceName_BgmPreview, 0);
}
