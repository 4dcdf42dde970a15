#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

bool SilentAudioBackend::Open(const AudioConfiguration& wanted, RenderFunction render,
                              AudioConfiguration& obtained, std::string& /*error*/)
{
    render_ = std::move(render);
    config_ = wanted;
    obtained = wanted;
    open_ = true;
    haveEngineTime_ = false;
    pendingSeconds_ = 0;
    return true;
}

void SilentAudioBackend::Close()
{
    open_ = false;
    render_ = nullptr;
}

void SilentAudioBackend::OnEngineFrame(double unscaledTime)
{
    if (mode_ != ClockMode::FollowEngine || !open_) return;
    // The first call after opening only sets where the output starts.
    if (haveEngineTime_) Advance(unscaledTime - lastEngineTime_);
    haveEngineTime_ = true;
    lastEngineTime_ = unscaledTime;
}

void SilentAudioBackend::Advance(double seconds)
{
    if (!open_ || !(seconds > 0)) return;
    pendingSeconds_ += seconds;
    // A tiny epsilon so that sums of frame deltas land on whole frames.
    auto frames = static_cast<int64_t>(std::floor(pendingSeconds_ * config_.sampleRate + 1e-6));
    if (frames <= 0) return;
    pendingSeconds_ = std::max(0.0, pendingSeconds_ - static_cast<double>(frames) / config_.sampleRate);
    Render(frames);
}

void SilentAudioBackend::AdvanceFrames(int64_t frames)
{
    if (open_ && frames > 0) Render(frames);
}

void SilentAudioBackend::Render(int64_t frames)
{
    // In buffers of the configured size, as a sound card asks for them.
    int64_t chunk = std::max(1, config_.dspBufferSize);
    while (frames > 0 && render_) {
        int n = static_cast<int>(std::min(frames, chunk));
        render_(nullptr, n);
        frames -= n;
    }
}

}  // namespace engine::audio
