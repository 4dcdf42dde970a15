#pragma once
// AudioTest: an engine, a silent audio system that follows it, the game's
// mixer and an audio manager on an object of the test scene, with its nine
// pools built. The sound players' hub link points at them.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "support/EngineFixture.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/MainAudioMixer.h"
#include "ui/audio/SoundAssets.h"
#include "ui/audio/SoundPlayers.h"

namespace tn_test {

// A clip of `seconds` at 1 kHz, mono, silent.
inline engine::audio::AudioClipPtr Clip(const std::string& name, double seconds = 10)
{
    return engine::audio::AudioClip::CreateSilent(name, 1000, 1, static_cast<int64_t>(seconds * 1000));
}

class AudioTest : public EngineTest {
protected:
    AudioTest()
    {
        audio.SetRecording(true);
        mixer = audio.CreateMixer(MainAudioMixerDescription());
        managerObject = NewObject("AudioManager");
        manager = managerObject->AddComponent<AudioManager>(mixer);
        buttonSounds = std::make_shared<CommonButtonSounds>();
        SoundPlayerHub::audioManager = engine::Ref<AudioManager>(manager);
        SoundPlayerHub::buttonSounds = buttonSounds;
    }
    ~AudioTest() override { SoundPlayerHub::Clear(); }

    // The recorded events of one kind.
    std::vector<engine::audio::AudioEvent> EventsOf(engine::audio::AudioEvent::Kind kind) const
    {
        std::vector<engine::audio::AudioEvent> out;
        for (auto& e : audio.Events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    engine::audio::AudioSystem audio;  // silent, follows the engine
    std::shared_ptr<engine::audio::AudioMixer> mixer;
    engine::SceneObject* managerObject = nullptr;
    AudioManager* manager = nullptr;
    std::shared_ptr<CommonButtonSounds> buttonSounds;
};

}  // namespace tn_test
