#pragma once
// The click-sound components that sit next to a button:
//   PlayPushSound   plays the hub's push sound on "its" pool with index -1
//   PlayRandomClip  after a delay of scaled game time, plays a clip drawn from
//                   its list on the pool of its sourceType
// When made, each takes the button of its own object and plays on its click;
// when destroyed it takes its listener off again.
//
// Both reach the run's audio manager and button sounds through
// SoundPlayerHub, which the hub points at its own objects when it is made;
// while it is unset they play nothing.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/audio/SoundAssets.h"
#include "ui/audio/SoundInfo.h"

class AudioManager;

// Where the sound players find the hub's audio manager and button sounds.
struct SoundPlayerHub {
    static engine::Ref<AudioManager> audioManager;
    static std::weak_ptr<const CommonButtonSounds> buttonSounds;
    // Both unset (tests, and a hub that goes away).
    static void Clear();
};

namespace engine::ui {
class Button;
}

// The part both share: the button of the same object and the listener on it.
class ButtonSoundPlayer : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual void OnClick() = 0;

private:
    int listener_ = 0;
};

class PlayPushSound : public ButtonSoundPlayer {
public:
    // Plays the hub's pushButtonSe through AudioManager::Play with index -1.
    void PlayPush();

protected:
    void OnClick() override { PlayPush(); }
};

class PlayRandomClip : public ButtonSoundPlayer {
public:
    std::shared_ptr<const RandomAudioClips> clips;
    SoundInfo::AudioSourceType sourceType = SoundInfo::AudioSourceType::AudioSourceName_SeMenu;
    int delayMilliseconds = 0;

    // Starts PlayTask without waiting for it (it ends with the component).
    void Play();
    // Waits delayMilliseconds of scaled game time, then plays a random clip
    // of `clips` on the pool of sourceType with index -1.
    engine::Task<void> PlayTask();

protected:
    void OnClick() override { Play(); }
};
