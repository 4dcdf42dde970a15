/*
 * Mixes the registered sources into one output buffer and logs events while recording is on.
 * Render takes the mutex for a whole buffer, then RenderLocked advances the mixers, ramps each
 * source's gain and hands its clip and one-shots to MixVoice, which adds samples and moves the
 * position. Code reached from there must use the Locked helpers, because the mutex is not
 * recursive. Voices that are silent or over the voice limit still advance, so timing does not
 * depend on what is heard.
 */
#include "engine/audio/AudioCore.h"

#include <algorithm>
#include <cmath>

namespace engine::audio::detail {
namespace {

// Mixes `frames` output frames of `clip` from `position` (clip frames,
// advancing by `step` per output frame) into `out`, with the gain ramping
// from g0 to g1; `out` nullptr only advances. Returns the output frame at
// which a non-looping clip ran out, or -1 while it still sounds.
int MixVoice(const AudioClip& clip, double& position, double step, bool loop, float* out, int outChannels,
             int frames, float g0, float g1)
{
    const auto length = static_cast<double>(clip.Samples());
    if (length <= 0) return 0;

    if (!out) {
        // With length 1000, position 900 and step 2, 100 frames would reach 1100; a non-looping
        // clip then reports its end at frame ceil(100 / 2) = 50.
        double end = position + step * frames;
        if (end < length) {
            position = end;
            return -1;
        }
        if (loop) {
            position = std::fmod(end, length);
            return -1;
        }
        // A step of 0 can get here when the position already sits at the clip's end, so it must
        // not be divided by.
        int at = step > 0 ? static_cast<int>(std::ceil((length - position) / step)) : frames;
        return std::clamp(at, 0, frames);
    }

    const float* data = clip.Data().data();
    const int cc = clip.Channels();
    const auto last = clip.Samples() - 1;
    const float dg = (g1 - g0) / static_cast<float>(frames);
    double base = position;  // the position is base + step × i: no drift from summing
    for (int i = 0; i < frames; ++i) {
        double p = base + step * i;
        if (p >= length) {
            if (!loop) {
                position = p;
                return i;
            }
            // Shifts the base by whole clip lengths, so a step longer than the clip also wraps:
            // with length 100, p = 205 lowers the base by 200 and playback goes on at 5.
            base -= length * std::floor(p / length);
            p = base + step * i;
        }
        auto i0 = static_cast<int64_t>(p);
        // The right-hand neighbour of the last frame is the first one in a loop, which keeps the
        // seam smooth; otherwise the last frame repeats, so no read passes the data.
        auto i1 = i0 < last ? i0 + 1 : (loop ? 0 : last);
        auto f = static_cast<float>(p - static_cast<double>(i0));
        const float* a = data + i0 * cc;
        const float* b = data + i1 * cc;
        float l = a[0] + (b[0] - a[0]) * f;
        // A mono clip feeds both sides. Of a clip with more channels only the first two are mixed.
        float r = cc >= 2 ? a[1] + (b[1] - a[1]) * f : l;
        float g = g0 + dg * static_cast<float>(i);
        if (outChannels == 1) {
            out[i] += 0.5f * (l + r) * g;
        } else {
            out[2 * i] += l * g;
            out[2 * i + 1] += r * g;
        }
    }
    position = base + step * frames;
    if (position >= length) {
        // The clip ended exactly with the buffer, so the end is reported now and not one buffer
        // late.
        if (!loop) return frames;
        position = std::fmod(position, length);
    }
    return -1;
}

}  // namespace

void AudioCore::RecordLocked(AudioEvent::Kind kind, const SourceState& source, const AudioClipPtr& clip,
                             double value, double time)
{
    if (!recording) return;
    AudioEvent e;
    // The clock moves in whole buffers, so an explicit time is what lets the render place an event
    // inside one.
    e.time = time >= 0 ? time : DspTimeLocked();
    e.kind = kind;
    e.sourceId = source.id;
    e.source = source.label;
    e.clip = clip ? clip->Name() : std::string();
    e.value = value;
    events.push_back(std::move(e));
}

void AudioCore::RecordSnapshotLocked(const std::string& mixer, const std::string& snapshot, double seconds)
{
    if (!recording) return;
    AudioEvent e;
    e.time = DspTimeLocked();
    e.kind = AudioEvent::Kind::Snapshot;
    e.source = mixer;
    e.clip = snapshot;
    e.value = seconds;
    events.push_back(std::move(e));
}

void AudioCore::Render(float* out, int frames)
{
    std::lock_guard lock(mutex);
    RenderLocked(out, frames);
}

void AudioCore::RenderLocked(float* out, int frames)
{
    if (frames <= 0) return;
    const int channels = config.Channels();
    if (out) std::fill(out, out + static_cast<ptrdiff_t>(frames) * channels, 0.0f);
    const double rate = config.sampleRate;
    const double start = DspTimeLocked();

    // Mixers move to the buffer's end before any gain is read, so voices ramp towards that state.
    // Advancing them later would make fades lag by a buffer.
    for (auto* mixer : mixers) mixer->AdvanceLocked(frames / rate);

    int voices = 0;  // voices mixed so far (numRealVoices at most)
    for (auto* s : sources) {
        float gain = s->volume * (s->group ? s->group->GainLocked() : 1.0f);
        float g0 = s->lastGain < 0 ? gain : s->lastGain;
        // Stored before the paused check, so a source that resumes ramps from its recent gain and
        // not from the one it had when paused.
        s->lastGain = gain;
        if (s->paused || !s->HasVoice()) continue;
        auto gainAt = [&](int frame) { return g0 + (gain - g0) * static_cast<float>(frame) / frames; };
        bool heard = out && (g0 > 0 || gain > 0);

        int offset = 0;  // a delayed start that falls inside this buffer begins mid-buffer
        if (s->main == SourceState::Main::Scheduled) {
            double wait = s->delay * rate;
            if (wait >= frames) {
                s->delay -= frames / rate;
            } else {
                // At 8000 Hz a delay of 0.125 s is 1000 frames: a 1024-frame buffer starts the
                // clip at frame 1000, while a 512-frame buffer leaves 488 to wait. A wait of
                // 1023.5 rounds up to 1024, so the clip starts with the next buffer.
                offset = std::clamp(static_cast<int>(std::ceil(wait)), 0, frames);
                s->delay = 0;
                s->main = SourceState::Main::Playing;
            }
        }
        if (s->main == SourceState::Main::Playing && s->clip && offset < frames) {
            bool mix = heard && voices < config.numRealVoices;
            if (mix) ++voices;
            double step = static_cast<double>(s->clip->Frequency()) * s->pitch / rate;
            int n = frames - offset;
            // The ramp starts at the gain reached by `offset`, so a late start follows the same
            // line as the source's one-shots.
            int ended = MixVoice(*s->clip, s->position, step, s->loop, mix ? out + offset * channels : nullptr,
                                 channels, n, gainAt(offset), gain);
            if (ended >= 0) {
                s->main = SourceState::Main::Stopped;
                s->position = 0;
                RecordLocked(AudioEvent::Kind::End, *s, s->clip, 0, start + (offset + ended) / rate);
            }
        }
        // One-shots share the source's pitch and gain but start at the buffer's first frame, do
        // not loop and leave no End event. They compete for real voices after the source's main
        // clip.
        for (auto it = s->oneShots.begin(); it != s->oneShots.end();) {
            bool mix = heard && voices < config.numRealVoices;
            if (mix) ++voices;
            double step = static_cast<double>(it->clip->Frequency()) * s->pitch / rate;
            float scale = it->volumeScale;
            int ended = MixVoice(*it->clip, it->position, step, false, mix ? out : nullptr, channels, frames,
                                 g0 * scale, gain * scale);
            it = ended >= 0 ? s->oneShots.erase(it) : it + 1;
        }
    }
    renderedFrames += frames;
}

}  // namespace engine::audio::detail
