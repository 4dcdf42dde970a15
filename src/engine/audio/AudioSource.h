#pragma once
// AudioSource: a component that plays clips into a mixer group (or straight
// to the output when it has none). It plays through the AudioSystem that was
// current when it was made; made without one it stays silent and never plays.
//
//   auto* source = object->AddComponent<engine::audio::AudioSource>();
//   source->SetClip(clip);
//   source->SetOutputAudioMixerGroup(group);
//   source->Play();
//   ...
//   if (!source->IsPlaying()) ...          // the clip ran out (when not looping)
//
// States: stopped, scheduled (PlayDelayed, counts as playing), playing, and
// paused over either. Besides its own clip a source sounds any number of
// one-shots (PlayOneShot), which mix over the clip and end on their own.
//
// Positions are in clip frames and advance as the output renders them (see
// AudioSystem.h): pitch 2 advances twice as fast. A non-looping clip that runs
// out stops the source and its position returns to 0.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine::audio {

namespace detail {
class AudioCore;
struct SourceState;
}  // namespace detail

class AudioSource : public Component {
public:
    static constexpr float kMaxPitch = 3.0f;

    AudioSource();
    // A copy (Instantiate) takes the clip and the settings, not the playback:
    // it starts stopped at position 0.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Identifies the source in recordings (AudioEvent::sourceId); 0 without a system.
    int SourceId() const;

    /* CLIP AND SETTINGS */
    AudioClipPtr Clip() const;
    // A different clip stops the source's own playback (one-shots go on) and
    // moves its position to 0.
    void SetClip(AudioClipPtr clip);
    float Volume() const;
    void SetVolume(float volume);  // clamped to 0..1
    float Pitch() const;
    void SetPitch(float pitch);    // clamped to 0..kMaxPitch
    bool Loop() const;
    void SetLoop(bool loop);
    AudioMixerGroupPtr OutputAudioMixerGroup() const;
    void SetOutputAudioMixerGroup(AudioMixerGroupPtr group);

    /* PLAYBACK */
    // Starts the clip. From a stop it starts at the position set last
    // (SetTime), otherwise it restarts at 0. Without a clip it does nothing.
    void Play();
    // As Play, after `seconds` of output time (negative: at once).
    void PlayDelayed(double seconds);
    // Sounds `clip` once over whatever the source plays; changes neither the
    // source's clip nor its position. Nothing without a clip.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    // Stops the clip and every one-shot; the position returns to 0.
    void Stop();
    // Playing, scheduled or sounding a one-shot, and not paused.
    bool IsPlaying() const;
    // Paused with something to resume.
    bool IsPaused() const;

    /* POSITION */
    // Seconds into the clip; 0 without a clip. Setting it seeks (clamped to
    // the clip's length); while stopped it sets where Play starts.
    double Time() const;
    void SetTime(double seconds);
    int64_t TimeSamples() const;
    void SetTimeSamples(int64_t samples);

private:
    template <typename F>
    auto Locked(F&& f) const;
    // Joins the current AudioSystem (silent without one).
    void Register();

    std::shared_ptr<detail::AudioCore> core_;
    std::unique_ptr<detail::SourceState> state_;
};

}  // namespace engine::audio
