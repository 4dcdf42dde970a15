#pragma once
// AudioSystem: the sound output of the app. The app (or a test) creates one
// beside the engine; components reach it through Current(), and AudioSource
// components made while it exists play through it.
//
//   engine::Engine engine;
//   engine::audio::AudioSystem audio;                 // silent, follows the engine
//   auto config = audio.GetConfiguration();
//   config.dspBufferSize = 256;
//   audio.Reset(config);
//
//   // a clock separate from game time
//   auto backend = std::make_unique<SilentAudioBackend>(SilentAudioBackend::ClockMode::Manual);
//   auto* clock = backend.get();
//   engine::audio::AudioSystem audio(std::move(backend));
//   clock->Advance(0.5);                              // half a second of output
//
// Time: playback follows the output (the sound card, or the silent backend's
// clock), never the game's time scale. With the silent backend following the
// engine, each frame's unscaled delta is rendered at the frame's end
// (Engine::OnFrameEnd), so a source started in a frame has advanced by that
// frame's delta when the next frame runs.
//
// Failure: when the backend cannot be opened (no sound card), the error is
// logged and the system falls back to a silent backend that follows the
// engine; the game runs on without sound.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Event.h"

namespace engine {
class Engine;
}

namespace engine::audio {

namespace detail {
class AudioCore;
}

class AudioMixer;
struct AudioMixerDescription;

// One entry of the playback record (SetRecording).
struct AudioEvent {
    enum class Kind {
        Play,         // a source started (value: start position in seconds)
        PlayDelayed,  // a source was scheduled (value: delay in seconds)
        PlayOneShot,  // a one-shot started (value: volume scale)
        Pause,        // a source paused
        UnPause,      // a source resumed
        Stop,         // a source was stopped by a call
        End,          // a source's clip ran out (not looping)
        Snapshot,     // a mixer transition started (value: seconds)
    };
    double time = 0;  // output clock, seconds (DspTime)
    Kind kind = Kind::Play;
    int sourceId = 0;     // 0 for Snapshot
    std::string source;   // the source's owner name, or the mixer name
    std::string clip;     // the clip's name, or the snapshot's name
    double value = 0;
};

class AudioSystem {
public:
    // nullptr: a SilentAudioBackend that follows the engine. Attaches to
    // Engine::Current() when one exists.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr, const AudioConfiguration& config = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system made last and still alive; nullptr when none exists.
    static AudioSystem* Current();

    /* OUTPUT */
    AudioBackend& Backend() { return *backend_; }
    // The configuration the output runs at.
    AudioConfiguration GetConfiguration() const;
    // Reopens the output with `config`. Sources keep their state and
    // positions. False (logged, nothing changed) when the configuration is
    // out of range; when the backend refuses it, the system falls back as at
    // construction and returns false.
    bool Reset(const AudioConfiguration& config);
    // Seconds of output rendered since the system was made.
    double DspTime() const;

    /* MIXERS */
    std::shared_ptr<AudioMixer> CreateMixer(const AudioMixerDescription& description);

    /* ENGINE */
    // Advances the backend at the end of each frame of `engine`.
    void AttachTo(Engine& engine);
    void Detach();

    /* RECORDING */
    // While on, every play, stop, end and snapshot transition is recorded.
    void SetRecording(bool on);
    std::vector<AudioEvent> Events() const;
    void ClearEvents();

    /* FOR BACKENDS */
    // Mixes `frames` frames into `out` (interleaved, the configuration's
    // channel count); nullptr advances positions only. Thread-safe.
    void Render(float* out, int frames);

    static bool IsValid(const AudioConfiguration& config);

private:
    friend class AudioSource;
    bool OpenBackend(const AudioConfiguration& config);

    std::shared_ptr<detail::AudioCore> core_;
    std::unique_ptr<AudioBackend> backend_;
    Engine* engine_ = nullptr;
    Event<>::Id frameHandler_ = 0;
    std::shared_ptr<bool> attached_;  // false once detached
    AudioSystem* previous_ = nullptr;
};

}  // namespace engine::audio
