#pragma once
// The sound output behind the AudioSystem, and the output configuration.
//
// A backend pulls: once opened it calls the render function it was given with
// a buffer to fill (interleaved float, the configuration's channel count), and
// every playback position advances by what was rendered. So the positions of
// the sources follow the output, not the game's frames:
//   - SilentAudioBackend renders nothing audible; its positions follow the
//     engine's unscaled time (FollowEngine), or only its own Advance calls
//     (Manual: a clock separate from game time, for tests).
//   - the SDL backend (SdlAudioBackend.h) is driven by the sound card's
//     callback on SDL's audio thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::audio {

enum class SpeakerMode {
    Mono = 1,    // one channel
    Stereo = 2,  // left, right
};

struct AudioConfiguration {
    SpeakerMode speakerMode = SpeakerMode::Stereo;
    int sampleRate = 48000;      // frames per second of the output
    int dspBufferSize = 1024;    // frames per render call (the output's latency unit)
    int numRealVoices = 32;      // voices mixed at once; further ones advance unheard
    int numVirtualVoices = 512;  // kept as configuration; no voice is culled
    int Channels() const { return static_cast<int>(speakerMode); }
    bool operator==(const AudioConfiguration&) const = default;
};

// Fills `out` with `frames` frames; `out` may be nullptr to advance the
// playback positions without producing samples.
using RenderFunction = std::function<void(float* out, int frames)>;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // Starts pulling through `render`. On success `obtained` holds what the
    // output really runs at (a device may change the rate or buffer size). On
    // failure returns false with a reason in `error`.
    virtual bool Open(const AudioConfiguration& wanted, RenderFunction render, AudioConfiguration& obtained,
                      std::string& error) = 0;
    // Stops pulling; render is not called once this returns.
    virtual void Close() = 0;
    // Called once a frame on the main thread with the engine's unscaled time.
    virtual void OnEngineFrame(double /*unscaledTime*/) {}
};

class SilentAudioBackend final : public AudioBackend {
public:
    enum class ClockMode {
        FollowEngine,  // positions follow the engine's unscaled time
        Manual,        // positions move only through Advance
    };

    explicit SilentAudioBackend(ClockMode mode = ClockMode::FollowEngine) : mode_(mode) {}

    std::string_view Name() const override { return "silent"; }
    bool Open(const AudioConfiguration& wanted, RenderFunction render, AudioConfiguration& obtained,
              std::string& error) override;
    void Close() override;
    void OnEngineFrame(double unscaledTime) override;

    ClockMode Mode() const { return mode_; }
    // Renders `seconds` of output (rounded to whole frames, the remainder kept).
    void Advance(double seconds);
    void AdvanceFrames(int64_t frames);

private:
    void Render(int64_t frames);

    ClockMode mode_;
    RenderFunction render_;
    AudioConfiguration config_;
    bool open_ = false;
    bool haveEngineTime_ = false;
    double lastEngineTime_ = 0;
    double pendingSeconds_ = 0;
};

}  // namespace engine::audio
