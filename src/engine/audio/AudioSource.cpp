/*
 * Gives the game a playback handle whose state the mixing thread also reads and changes.
 * Construction registers that state with the current AudioSystem's core, and the destructor
 * removes it before it is freed. Settings and playback calls go through Locked, which holds the
 * core's mutex while a small function edits the state; the next render picks the change up.
 * Without a system the settings still work, but the Play calls do nothing, as no render would move
 * the position.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioCore.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine::audio {
namespace {

using Main = detail::SourceState::Main;
using Kind = AudioEvent::Kind;

void WarnNoSystemOnce()
{
    // Keeps a scene full of sources from repeating the same message.
    static bool warned = false;
    if (warned) return;
    warned = true;
    Log::Warning("audio: a source was made without an AudioSystem; it stays silent");
}

}  // namespace

AudioSource::AudioSource() : state_(std::make_unique<detail::SourceState>()) { Register(); }

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), state_(std::make_unique<detail::SourceState>())
{
    {
        // Copies settings only: the new source starts stopped, with its own id and no one-shots.
        // The lock ends with this block because Register takes the same mutex, and locking it
        // twice on one thread would hang or fail.
        std::unique_lock<std::mutex> lock;
        if (other.core_) lock = std::unique_lock(other.core_->mutex);
        const auto& from = *other.state_;
        state_->clip = from.clip;
        state_->volume = from.volume;
        state_->pitch = from.pitch;
        state_->loop = from.loop;
        state_->group = from.group;
    }
    Register();
}

void AudioSource::Register()
{
    auto* system = AudioSystem::Current();
    if (!system) {
        WarnNoSystemOnce();
        return;
    }
    core_ = system->core_;
    std::lock_guard lock(core_->mutex);
    state_->id = core_->nextSourceId++;
    // The core keeps a raw pointer, so the state must stay at this address until the destructor
    // erases it.
    core_->sources.push_back(state_.get());
}

AudioSource::~AudioSource()
{
    if (!core_) return;
    std::lock_guard lock(core_->mutex);
    std::erase(core_->sources, state_.get());
}

template <typename F>
auto AudioSource::Locked(F&& f) const
{
    // An unregistered state is unknown to the mixing thread and needs no lock. In the locked case
    // `f` must not call another method that goes through Locked, since the mutex is not recursive.
    if (!core_) return f(*state_);
    std::lock_guard lock(core_->mutex);
    // Refreshed on each call while recording, so events carry the owner's present name.
    if (core_->recording) state_->label = Owner() ? Owner()->Name() : std::string();
    return f(*state_);
}

int AudioSource::SourceId() const { return state_->id; }

/* CLIP AND SETTINGS */

AudioClipPtr AudioSource::Clip() const
{
    return Locked([](detail::SourceState& s) { return s.clip; });
}

void AudioSource::SetClip(AudioClipPtr clip)
{
    Locked([&](detail::SourceState& s) {
        // Setting the same clip again does not interrupt it.
        if (s.clip == clip) return;
        s.clip = std::move(clip);
        s.main = Main::Stopped;
        s.position = 0;
        s.delay = 0;
        // Remaining one-shots keep the pause; clearing it would make them sound. With no voice
        // left there is nothing to hold paused.
        if (s.oneShots.empty()) s.paused = false;
    });
}

float AudioSource::Volume() const
{
    return Locked([](detail::SourceState& s) { return s.volume; });
}

void AudioSource::SetVolume(float volume)
{
    if (!std::isfinite(volume)) volume = 0;
    Locked([&](detail::SourceState& s) { s.volume = std::clamp(volume, 0.0f, 1.0f); });
}

float AudioSource::Pitch() const
{
    return Locked([](detail::SourceState& s) { return s.pitch; });
}

void AudioSource::SetPitch(float pitch)
{
    if (!std::isfinite(pitch)) pitch = 1;
    // The lower bound of 0 keeps positions from running backwards, which the mixing loop relies
    // on. At 0 the clip stands still but still counts as playing.
    Locked([&](detail::SourceState& s) { s.pitch = std::clamp(pitch, 0.0f, kMaxPitch); });
}

bool AudioSource::Loop() const
{
    return Locked([](detail::SourceState& s) { return s.loop; });
}

void AudioSource::SetLoop(bool loop)
{
    Locked([&](detail::SourceState& s) { s.loop = loop; });
}

AudioMixerGroupPtr AudioSource::OutputAudioMixerGroup() const
{
    return Locked([](detail::SourceState& s) { return s.group; });
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroupPtr group)
{
    Locked([&](detail::SourceState& s) { s.group = std::move(group); });
}

/* PLAYBACK */

void AudioSource::Play()
{
    if (!core_) return;
    Locked([&](detail::SourceState& s) {
        if (!s.clip) return;
        // A stopped source starts where SetTime left it; one that is playing, scheduled or paused
        // starts over from 0.
        if (s.main != Main::Stopped || s.paused) s.position = 0;
        // Must be tested before the state changes. With nothing sounding, the first buffer takes
        // the current gain at once instead of ramping from an old one; if one-shots are sounding,
        // their ramp is kept.
        if (!s.HasVoice()) s.lastGain = -1;
        s.main = Main::Playing;
        s.paused = false;
        s.delay = 0;
        // The event's value is the starting point in seconds: frame 4000 of an 8000 Hz clip gives
        // 0.5.
        core_->RecordLocked(Kind::Play, s, s.clip, s.position / s.clip->Frequency());
    });
}

void AudioSource::PlayDelayed(double seconds)
{
    if (!core_) return;
    Locked([&](detail::SourceState& s) {
        if (!s.clip) return;
        if (s.main != Main::Stopped || s.paused) s.position = 0;
        if (!s.HasVoice()) s.lastGain = -1;
        // Negative or non-finite delays become 0, which starts the clip with the next buffer.
        s.delay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
        s.main = s.delay > 0 ? Main::Scheduled : Main::Playing;
        s.paused = false;
        core_->RecordLocked(Kind::PlayDelayed, s, s.clip, s.delay);
    });
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale)
{
    if (!core_ || !clip) return;
    if (!std::isfinite(volumeScale)) volumeScale = 0;
    Locked([&](detail::SourceState& s) {
        // Checked before the new voice is added, or the source would look as if it were already
        // sounding. The pause flag is left alone, so a one-shot added to a paused source waits for
        // UnPause, Play or PlayDelayed.
        if (!s.HasVoice()) s.lastGain = -1;
        s.oneShots.push_back({clip, 0.0, std::clamp(volumeScale, 0.0f, 1.0f)});
        core_->RecordLocked(Kind::PlayOneShot, s, clip, volumeScale);
    });
}

void AudioSource::Pause()
{
    Locked([&](detail::SourceState& s) {
        // Pausing needs a voice, so a silent source cannot be paused ahead of time. A paused
        // PlayDelayed keeps its remaining delay, as the render skips the countdown too.
        if (s.paused || !s.HasVoice()) return;
        s.paused = true;
        if (core_) core_->RecordLocked(Kind::Pause, s, s.clip);
    });
}

void AudioSource::UnPause()
{
    Locked([&](detail::SourceState& s) {
        if (!s.paused) return;
        s.paused = false;
        if (core_) core_->RecordLocked(Kind::UnPause, s, s.clip);
    });
}

void AudioSource::Stop()
{
    Locked([&](detail::SourceState& s) {
        // Read before the voices are cleared, so stopping a silent source records nothing while
        // its position still returns to 0.
        bool had = s.HasVoice();
        s.main = Main::Stopped;
        s.paused = false;
        s.position = 0;
        s.delay = 0;
        s.oneShots.clear();
        if (had && core_) core_->RecordLocked(Kind::Stop, s, s.clip);
    });
}

bool AudioSource::IsPlaying() const
{
    // A source waiting out a delay counts as playing, and so does one with only one-shots left.
    return Locked([](detail::SourceState& s) { return !s.paused && s.HasVoice(); });
}

bool AudioSource::IsPaused() const
{
    return Locked([](detail::SourceState& s) { return s.paused && s.HasVoice(); });
}

/* POSITION */

double AudioSource::Time() const
{
    // Measured in the clip's own time, so at pitch 2 it runs twice as fast as the output clock.
    return Locked([](detail::SourceState& s) { return s.clip ? s.position / s.clip->Frequency() : 0.0; });
}

void AudioSource::SetTime(double seconds)
{
    if (!std::isfinite(seconds)) return;
    Locked([&](detail::SourceState& s) {
        if (!s.clip) return;
        // The clip's very end is allowed: there a non-looping clip finishes on the next render and
        // a looping one wraps to its start.
        s.position = std::clamp(seconds * s.clip->Frequency(), 0.0, static_cast<double>(s.clip->Samples()));
    });
}

int64_t AudioSource::TimeSamples() const
{
    // Positions are summed in floating point per buffer; a hair below a
    // whole sample counts as that sample.
    return Locked([](detail::SourceState& s) { return static_cast<int64_t>(s.position + 1e-6); });
}

void AudioSource::SetTimeSamples(int64_t samples)
{
    Locked([&](detail::SourceState& s) {
        // Without a clip there is no length to clamp to, so the call changes nothing.
        if (!s.clip) return;
        s.position = static_cast<double>(std::clamp<int64_t>(samples, 0, s.clip->Samples()));
    });
}

}  // namespace engine::audio
