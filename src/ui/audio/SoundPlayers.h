#pragma once
// The click-sound components that sit next to a button:
//   PlayPushSound   plays the hub's push sound on "its" pool with index -1
//   PlayRandomClip  after a delay of scaled game time, plays a clip drawn from
//                   its list on the pool of its sourceType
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

class PlayPushSound : public engine::Component {
public:
    // Plays the hub's pushButtonSe through AudioManager::Play with index -1.
    void PlayPush();
};

class PlayRandomClip : public engine::Component {
public:
    std::shared_ptr<const RandomAudioClips> clips;
    SoundInfo::AudioSourceType sourceType = SoundInfo::AudioSourceType::AudioSourceName_SeMenu;
    int delayMilliseconds = 0;

    // Starts PlayTask without waiting for it (it ends with the component).
    void Play();
    // Waits delayMilliseconds of scaled game time, then plays a random clip
    // of `clips` on the pool of sourceType with index -1.
    engine::Task<void> PlayTask();
};
