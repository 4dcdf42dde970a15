/*
 * Turns button clicks into sounds: a shared base listens to the button on its own object, and the
 * derived players pass a sound to the audio manager found through the hub's static references.
 */
#include "ui/audio/SoundPlayers.h"

#include "engine/tasks/Scheduler.h"
#include "engine/ui/Selectable.h"
#include "ui/audio/AudioManager.h"

engine::Ref<AudioManager> SoundPlayerHub::audioManager;
std::weak_ptr<const CommonButtonSounds> SoundPlayerHub::buttonSounds;

void SoundPlayerHub::Clear()
{
    audioManager.Reset();
    buttonSounds.reset();
}

void ButtonSoundPlayer::Awake()
{
    button = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
    // The listener captures this, so OnDestroy has to take it off again by the id kept here.
    if (auto* b = button.Get()) listener_ = b->OnClick().Add([this] { OnClick(); });
}

void ButtonSoundPlayer::OnDestroy()
{
    if (auto* b = button.Get()) b->OnClick().Remove(listener_);
}

void PlayPushSound::PlayPush()
{
    auto* manager = SoundPlayerHub::audioManager.Get();
    // The lock keeps the sounds alive until Play has returned.
    auto sounds = SoundPlayerHub::buttonSounds.lock();
    if (!manager || !sounds) return;
    manager->Play(sounds->pushButtonSe, -1);
}

void PlayRandomClip::Play() { Spawn(PlayTask()); }

engine::Task<void> PlayRandomClip::PlayTask()
{
    // Spawned in the component's task scope: destroying the component ends
    // the wait, so `this` is alive whenever the task resumes.
    co_await engine::Delay(delayMilliseconds);
    // Looked up after the wait, because the hub may have been cleared during the delay.
    auto* manager = SoundPlayerHub::audioManager.Get();
    if (!manager || !clips) co_return;
    SoundInfo sound(clips->GetRandomClip(), sourceType);
    if (!sound.clip) co_return;
    manager->Play(sound, -1);
}
