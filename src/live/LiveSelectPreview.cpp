/*
 * Plays a looping section of the song that is selected in the list. A change of panel pushes the
 * song's id on the stack; Update takes the newest id when no load is running, silences the old
 * loop and spawns OnLoad, which checks after its wait that the id is still the newest before it
 * caches the sound set and hands its music to the player. The stack, playingLiveId and loading_
 * tie these steps together.
 */
#include "live/LiveSelectPreview.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveSounds.h"
#include "live/MusicPanel.h"
#include "ui/audio/AudioABLoop.h"
#include "ui/audio/AudioManager.h"

namespace {

double RealNow()
{
    auto* e = engine::Engine::Current();
    return e ? e->GetTime().RealtimeSinceStartup() : 0;
}

}  // namespace

/* THE PLAYER */

void LiveSelectPreviewPlayer::Start()
{
    // BuildScene leaves this reference unset and puts the AudioABLoop on the same object, so it is
    // found here.
    if (!audioABLoop) audioABLoop = engine::Ref<AudioABLoop>(GetComponent<AudioABLoop>());
    if (auto* audio = LiveSounds::Manager())
        previewSource = engine::Ref<engine::audio::AudioSource>(audio->GetAudioSource(AudioManager::AudioSourceName_BgmPreview, 0));
    if (auto* loop = audioABLoop.Get()) loop->SetSource(previewSource.Get());
    fadeInDuration = LiveLevelDataControl::CastSecond(FadeInDuration);
    fadeOutDuration = LiveLevelDataControl::CastSecond(FadeOutDuration);
}

void LiveSelectPreviewPlayer::Play(float start, float finish, engine::audio::AudioClipPtr clip, int liveId)
{
    if (liveId == previewLiveId) return;
    auto* loop = audioABLoop.Get();
    if (!loop) return;
    loop->SetClip(std::move(clip));
    loop->Play(start, finish, start == 0 ? 0 : fadeInDuration, fadeOutDuration, kPauseSeconds);
    previewLiveId = liveId;
}

void LiveSelectPreviewPlayer::Stop()
{
    if (auto* loop = audioABLoop.Get()) loop->Stop();
    previewLiveId = -1;  // a stopped song plays again when it is chosen again
}

/* THE REQUESTS */

void LiveSelectPreview::Start()
{
    liveSelectPreviewClip = std::make_unique<LiveSelectRecordData<LiveDataAsset>>(maxRecordNumber);
    if (auto* control = musicPanelControl.Get()) {
        engine::Ref<LiveSelectPreview> self(this);
        control->SelectPanelChanged.Add([self](int liveId) {
            if (self) self->SetPreview(liveId);
        });
    }
}

void LiveSelectPreview::SetPreview(int liveId)
{
    // Zero failures lift the wait in Update, so even a song that was given up is loaded again.
    if (liveId == failedLiveId_) failures_ = 0;  // chosen again: try again
    if (liveId == playingLiveId) {
        // With song 2 playing, choosing 3 and then 2 before the next Update drops the request for
        // 3.
        stack.clear();  // it plays on
        return;
    }
    if (!stack.empty() && stack.back() == liveId) return;
    stack.push_back(liveId);
}

double LiveSelectPreview::RetryDelay(int failures)
{
    if (failures <= 0) return 0;
    if (failures > 3) return -1;
    return static_cast<double>(1 << (failures - 1));
}

void LiveSelectPreview::StopPlaying()
{
    if (auto* player = previewPlayer.Get()) player->Stop();
    playingLiveId = -1;
}

void LiveSelectPreview::Update()
{
    if (loading_ || stack.empty()) return;
    const int liveId = stack.back();
    if (liveId == failedLiveId_ && failures_ > 0) {
        const double delay = RetryDelay(failures_);
        if (delay < 0 || RealNow() < retryAt_) return;
    }
    // Stopping also sets playingLiveId to -1; otherwise going back to the old song during the load
    // would count as already playing and leave silence.
    StopPlaying();
    loading_ = true;
    // The lambda takes its values as parameters, which the coroutine keeps; captures would die
    // with the temporary lambda while the load is still waiting.
    Spawn([](LiveSelectPreview* self, int id) -> engine::Task<void> {
        co_await self->OnLoad(id);
        self->loading_ = false;
    }(this, liveId));
}

engine::Task<void> LiveSelectPreview::OnLoad(int liveId)
{
    const auto row = live ? live->GetMatchLiveIdMasterData(liveId) : LivesMasterData{};
    LiveLoaded<LiveDataAsset> loaded;
    try {
        loaded = co_await Live::AssetLoader<LiveDataAsset>::Load(row.AssetMusicName);
    } catch (const Live::AssetLoadError& e) {
        engine::Log::Warning("{0}", e.what());
    }
    const bool newest = !stack.empty() && stack.back() == liveId;
    if (!loaded) {
        if (!newest) co_return;
        // A different song starts its own count, so its first failure waits 1 second whatever the
        // last song had reached.
        if (liveId != failedLiveId_) failures_ = 0;
        failedLiveId_ = liveId;
        ++failures_;
        const double delay = RetryDelay(failures_);
        if (delay < 0) engine::Log::Warning("the preview of song {0} does not load; it is given up", liveId);
        retryAt_ = RealNow() + std::max(0.0, delay);
        co_return;
    }
    if (!newest) {
        Live::AssetLoader<LiveDataAsset>::Release(loaded);  // a newer choice came meanwhile
        co_return;
    }
    if (liveId == failedLiveId_) {
        failedLiveId_ = 0;
        failures_ = 0;
    }
    if (!liveSelectPreviewClip) liveSelectPreviewClip = std::make_unique<LiveSelectRecordData<LiveDataAsset>>(maxRecordNumber);
    // If the song has a slot already, the new load is released and the kept one comes back, so the
    // code below must read kept and not loaded.
    const auto& kept = liveSelectPreviewClip->GetLoadedData(liveId, std::move(loaded));
    auto sound = std::dynamic_pointer_cast<const LiveSound>(kept.asset);
    if (sound && sound->bgm) {
        playingLiveId = liveId;
        if (auto* player = previewPlayer.Get())
            player->Play(LiveLevelDataControl::CastSecond(row.start_at), LiveLevelDataControl::CastSecond(row.finish_at), sound->bgm,
                         liveId);
    }
    stack.clear();
}

void LiveSelectPreview::OnDisable()
{
    if (liveSelectPreviewClip) liveSelectPreviewClip->LoadedDataRelease();
}
