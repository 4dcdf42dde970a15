/*
 * Joins one shared AudioCore to one backend. Opening a backend hands it a render function bound to
 * the core; from then on the backend decides when sound is rendered, while an attached engine
 * passes its time on at each frame end. Once a backend is open, the configuration, clock and
 * recorded events in the core are accessed here under its mutex. Systems also chain through the
 * current pointer: a new one takes over and hands back to its predecessor when destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioCore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace engine::audio {
namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, const AudioConfiguration& config)
    : core_(std::make_shared<detail::AudioCore>()), backend_(std::move(backend))
{
    AudioConfiguration wanted = config;
    if (!IsValid(wanted)) {
        Log::Warning("audio: configuration out of range; using the default one");
        wanted = AudioConfiguration{};
    }
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
    core_->config = wanted;
    previous_ = g_current;
    g_current = this;
    OpenBackend(wanted);
    // Has to follow OpenBackend: a silent backend ignores engine time until it is open, so the
    // starting time sent by AttachTo would be lost.
    if (auto* engine = Engine::Current()) AttachTo(*engine);
}

AudioSystem::~AudioSystem()
{
    // The frame handler is switched off first, so a later frame end cannot reach the backend being
    // closed.
    Detach();
    backend_->Close();
    if (g_current == this) g_current = previous_;
}

AudioSystem* AudioSystem::Current() { return g_current; }

bool AudioSystem::IsValid(const AudioConfiguration& c)
{
    bool speakers = c.speakerMode == SpeakerMode::Mono || c.speakerMode == SpeakerMode::Stereo;
    return speakers && c.sampleRate >= 8000 && c.sampleRate <= 192000 && c.dspBufferSize >= 16 &&
           c.dspBufferSize <= 16384 && c.numRealVoices >= 1 && c.numRealVoices <= 4096 && c.numVirtualVoices >= 1 &&
           c.numVirtualVoices <= 65536;
}

AudioConfiguration AudioSystem::GetConfiguration() const
{
    std::lock_guard lock(core_->mutex);
    return core_->config;
}

bool AudioSystem::OpenBackend(const AudioConfiguration& config)
{
    auto rebase = [&](const AudioConfiguration& c) {
        std::lock_guard lock(core_->mutex);
        // Read before the frame count and configuration change, so the time rendered so far
        // carries over and DspTime does not fall back to 0 after a Reset.
        core_->clockBase = core_->DspTimeLocked();
        core_->renderedFrames = 0;
        core_->config = c;
    };
    // Holds the shared core instead of this, so the core lives as long as a backend keeps the
    // function.
    auto render = [core = core_](float* out, int frames) { core->Render(out, frames); };
    auto start = [&] {
        // A silent backend only notes the first engine time it gets after opening. Opened at 2.0 s
        // with the next frame end at 2.5 s, it renders 0.5 s; without this call that frame would
        // only set the start.
        if (engine_) backend_->OnEngineFrame(engine_->GetTime().UnscaledTimeSinceStart());
    };

    rebase(config);
    AudioConfiguration obtained;
    std::string error;
    if (backend_->Open(config, render, obtained, error)) {
        if (!(obtained == config) && IsValid(obtained)) {
            std::lock_guard lock(core_->mutex);
            core_->config = obtained;
        }
        start();
        return true;
    }
    Log::Error("audio: the output '{0}' cannot be opened ({1}); going on without sound", backend_->Name(), error);
    backend_ = std::make_unique<SilentAudioBackend>();
    // The first Open received a copy of render, so it is still usable here. The silent backend's
    // Open always succeeds, hence the ignored result.
    backend_->Open(config, render, obtained, error);
    start();
    return false;
}

bool AudioSystem::Reset(const AudioConfiguration& config)
{
    if (!IsValid(config)) {
        Log::Warning("audio: reset refused, configuration out of range (rate {0}, buffer {1})", config.sampleRate,
                     config.dspBufferSize);
        return false;
    }
    backend_->Close();
    return OpenBackend(config);
}

double AudioSystem::DspTime() const
{
    std::lock_guard lock(core_->mutex);
    return core_->DspTimeLocked();
}

std::shared_ptr<AudioMixer> AudioSystem::CreateMixer(const AudioMixerDescription& description)
{
    return std::shared_ptr<AudioMixer>(new AudioMixer(core_, description));
}

void AudioSystem::AttachTo(Engine& engine)
{
    Detach();
    engine_ = &engine;
    attached_ = std::make_shared<bool>(true);
    frameHandler_ = engine.OnFrameEnd.Add([this, attached = attached_, &engine] {
        if (*attached) backend_->OnEngineFrame(engine.GetTime().UnscaledTimeSinceStart());
    });
    backend_->OnEngineFrame(engine.GetTime().UnscaledTimeSinceStart());
}

void AudioSystem::Detach()
{
    // An engine that is no longer current may be gone, so its handler is
    // only switched off: it finds its flag false and does nothing.
    if (attached_) *attached_ = false;
    attached_.reset();
    if (engine_ && Engine::Current() == engine_) engine_->OnFrameEnd.Remove(frameHandler_);
    engine_ = nullptr;
    frameHandler_ = 0;
}

void AudioSystem::SetRecording(bool on)
{
    std::lock_guard lock(core_->mutex);
    core_->recording = on;
}

std::vector<AudioEvent> AudioSystem::Events() const
{
    std::lock_guard lock(core_->mutex);
    return core_->events;
}

void AudioSystem::ClearEvents()
{
    std::lock_guard lock(core_->mutex);
    core_->events.clear();
}

void AudioSystem::Render(float* out, int frames) { core_->Render(out, frames); }

}  // namespace engine::audio
