#pragma once
// AudioMixer: a tree of groups that sources play into, exposed parameters
// in decibels and snapshots with timed transitions.
//
// A mixer is data (an AudioMixerDescription) made live by
// AudioSystem::CreateMixer. Each group has two gain stages, both in dB:
//   volume       set through the exposed parameters bound to the group
//   attenuation  set by the snapshots (a snapshot lists the groups it lowers;
//                the groups it does not list go to 0 dB)
// A group's gain is the sum of both stages over the group and its parents,
// as a linear factor; any stage at -80 dB or below silences the group.
// Transitions interpolate the attenuations linearly in dB over output time
// (the mixing clock, not the game's frames).
//
//   AudioMixerDescription d;
//   d.name = "Main";
//   d.groups = {"Master/Music/Menu", "Master/Effects"};
//   d.parameters = {{"MusicVolume", "Master/Music"}};
//   d.snapshots = {{"Default", {}}, {"Quiet", {{"Master/Music/Menu", -80}}}};
//   auto mixer = audioSystem.CreateMixer(d);
//   source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Music/Menu").front());
//   mixer->SetFloat("MusicVolume", -6);
//   mixer->FindSnapshot("Quiet")->TransitionTo(0.5f);
//
// Group paths: a group's path is the names from the root down, separated by
// "/" ("Master/Music/Menu"). A query path matches every group whose path ends
// with the query's names ("Music/Menu" and "Menu" both match the group above;
// "Music/Me" does not).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::audio {

namespace detail {
class AudioCore;
}

class AudioSystem;
class AudioMixer;

struct AudioMixerDescription {
    struct Parameter {
        std::string name;   // "MenuBgmVolume"
        std::string group;  // full path of the group whose volume it sets
        float value = 0;    // starting value in dB
    };
    struct Snapshot {
        std::string name;
        std::vector<std::pair<std::string, float>> attenuations;  // group path → dB
    };
    std::string name;
    std::vector<std::string> groups;  // full paths; missing parents are made too
    std::vector<Parameter> parameters;
    std::vector<Snapshot> snapshots;
    std::string startSnapshot;  // applied at creation; empty: the first snapshot
};

class AudioMixerGroup {
public:
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    const AudioMixerGroup* Parent() const { return parent_.get(); }
    // Linear gain of both stages over this group and its parents; 0 = silent.
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    friend class detail::AudioCore;
    float GainLocked() const;

    std::string name_;
    std::string path_;
    std::shared_ptr<AudioMixerGroup> parent_;
    std::shared_ptr<detail::AudioCore> core_;
    float volumeDb_ = 0;
    float attenuationDb_ = 0;
    float fromDb_ = 0;  // attenuation where the running transition started
    float toDb_ = 0;    // and where it ends
};
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixerSnapshot {
public:
    const std::string& Name() const { return name_; }
    // Moves the mixer to this snapshot over `seconds` of output time; 0 or
    // less applies it at once. A transition under way is replaced.
    void TransitionTo(float seconds);

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    std::string name_;
    std::vector<float> targets_;  // attenuation per group, in group order
};

class AudioMixer {
public:
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& Name() const { return name_; }

    /* GROUPS */
    // Every group whose path ends with `subPath` (see the header note), in
    // creation order; empty when none does.
    std::vector<AudioMixerGroupPtr> FindMatchingGroups(std::string_view subPath) const;
    const std::vector<AudioMixerGroupPtr>& Groups() const { return groups_; }

    /* EXPOSED PARAMETERS (dB) */
    // False, and nothing changes, when no parameter has that name or the
    // value is not a finite number.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;

    /* SNAPSHOTS */
    // nullptr when the mixer has no snapshot of that name.
    AudioMixerSnapshot* FindSnapshot(std::string_view name);
    // The snapshot last transitioned to (or the start snapshot); empty when none.
    std::string TargetSnapshot() const;
    bool IsTransitioning() const;

private:
    friend class AudioSystem;
    friend class AudioMixerSnapshot;
    friend class detail::AudioCore;

    AudioMixer(std::shared_ptr<detail::AudioCore> core, const AudioMixerDescription& description);
    AudioMixerGroupPtr GroupByPath(std::string_view path, bool create);
    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    void AdvanceLocked(double seconds);

    struct Parameter {
        std::string name;
        AudioMixerGroupPtr group;
    };

    std::shared_ptr<detail::AudioCore> core_;
    std::string name_;
    std::vector<AudioMixerGroupPtr> groups_;
    std::vector<Parameter> parameters_;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
    std::string targetSnapshot_;
    double transitionLength_ = 0;
    double transitionElapsed_ = 0;
    bool transitioning_ = false;
};

}  // namespace engine::audio
