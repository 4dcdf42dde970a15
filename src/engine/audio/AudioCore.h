#pragma once
// Internal to src/engine/audio: the state the main thread and the mixing
// thread share, behind one mutex. The public types (AudioSource, AudioMixer,
// AudioSystem) are façades that lock it; the backends reach it only through
// the render function.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

namespace engine::audio::detail {

// One sounding instance of a clip.
struct Voice {
    AudioClipPtr clip;
    double position = 0;  // in clip frames, fractional
    float volumeScale = 1;
};

struct SourceState {
    enum class Main {
        Stopped,    // silent, position is where Play starts
        Scheduled,  // waiting out a PlayDelayed
        Playing,    // sounding
    };
    int id = 0;
    std::string label;  // for recordings: the owner's name
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    AudioMixerGroupPtr group;
    Main main = Main::Stopped;
    bool paused = false;
    double position = 0;  // clip frames
    double delay = 0;     // seconds left of a PlayDelayed
    std::vector<Voice> oneShots;
    float lastGain = -1;  // gain at the end of the last render; < 0: no ramp

    bool HasVoice() const { return main != Main::Stopped || !oneShots.empty(); }
};

class AudioCore {
public:
    std::mutex mutex;
    AudioConfiguration config;
    int64_t renderedFrames = 0;  // since the output was last opened
    double clockBase = 0;        // seconds rendered before that
    std::vector<SourceState*> sources;
    std::vector<AudioMixer*> mixers;
    int nextSourceId = 1;
    bool recording = false;
    std::vector<AudioEvent> events;

    double DspTimeLocked() const
    {
        return clockBase + static_cast<double>(renderedFrames) / config.sampleRate;
    }
    void RecordLocked(AudioEvent::Kind kind, const SourceState& source, const AudioClipPtr& clip, double value = 0,
                      double time = -1);
    void RecordSnapshotLocked(const std::string& mixer, const std::string& snapshot, double seconds);

    // Fills `out` (nullptr: advance only) with `frames` frames of the mix.
    void Render(float* out, int frames);

private:
    void RenderLocked(float* out, int frames);
};

}  // namespace engine::audio::detail
