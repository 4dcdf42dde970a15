/*
 * Builds a tree of groups from a description and turns their decibel stages into the linear gain
 * applied to each source. Parameters write a group's volume, while snapshots set the start and end
 * between which its attenuation moves. The render calls AdvanceLocked once per buffer and then
 * reads GainLocked, both with the core's mutex held, so calls from outside lock it before touching
 * decibels or transition state. Snapshot targets are matched to groups by index, so the order of
 * the group list must stay fixed once snapshots exist.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioCore.h"
#include "engine/platform/Log.h"

namespace engine::audio {
namespace {

constexpr float kSilentDb = -80.0f;

// Empty pieces are dropped, so "/Master//Music" gives "Master" and "Music". The parts are views
// into the argument, whose text must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

/* GROUPS */

float AudioMixerGroup::GainLocked() const
{
    // A group at -6 dB under a parent at -14 dB sums to -20 dB, a factor of 0.1. The floor applies
    // to single stages, so a boost elsewhere cannot bring a silenced group back, and also to the
    // sum: -50 and -40 dB give 0.
    float db = 0;
    for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) {
        float stage = g->volumeDb_ + g->attenuationDb_;
        if (g->volumeDb_ <= kSilentDb || g->attenuationDb_ <= kSilentDb) return 0;
        db += stage;
    }
    if (db <= kSilentDb) return 0;
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixerGroup::EffectiveGain() const
{
    std::lock_guard lock(core_->mutex);
    return GainLocked();
}

/* SNAPSHOTS */

void AudioMixerSnapshot::TransitionTo(float seconds) { mixer_->TransitionTo(*this, seconds); }

/* MIXER */

AudioMixer::AudioMixer(std::shared_ptr<detail::AudioCore> core, const AudioMixerDescription& description)
    : core_(std::move(core)), name_(description.name)
{
    // Groups come first because parameters and snapshots only look paths up and do not create
    // them.
    for (auto& path : description.groups)
        if (!GroupByPath(path, true)) Log::Warning("mixer '{0}': empty group path ignored", name_);

    for (auto& p : description.parameters) {
        auto group = GroupByPath(p.group, false);
        if (!group) {
            Log::Warning("mixer '{0}': parameter '{1}' names no group '{2}'; ignored", name_, p.name, p.group);
            continue;
        }
        // Parameters bound to the same group share its one volume, so the last finite starting
        // value wins.
        if (std::isfinite(p.value)) group->volumeDb_ = p.value;
        parameters_.push_back({p.name, group});
    }

    for (auto& s : description.snapshots) {
        auto snapshot = std::make_unique<AudioMixerSnapshot>();
        snapshot->mixer_ = this;
        snapshot->name_ = s.name;
        // One slot per group in list order, with 0 dB for those the snapshot does not list.
        snapshot->targets_.assign(groups_.size(), 0.0f);
        for (auto& [path, db] : s.attenuations) {
            auto group = GroupByPath(path, false);
            if (!group) {
                Log::Warning("mixer '{0}': snapshot '{1}' names no group '{2}'; ignored", name_, s.name, path);
                continue;
            }
            auto index = std::find(groups_.begin(), groups_.end(), group) - groups_.begin();
            snapshot->targets_[static_cast<size_t>(index)] = std::isfinite(db) ? db : 0.0f;
        }
        snapshots_.push_back(std::move(snapshot));
    }

    const AudioMixerSnapshot* start = nullptr;
    // A start snapshot that is named but not found leaves all attenuations at 0 dB; the first
    // snapshot is used only when no name is given.
    if (!description.startSnapshot.empty()) {
        start = FindSnapshot(description.startSnapshot);
        if (!start)
            Log::Warning("mixer '{0}': start snapshot '{1}' does not exist", name_, description.startSnapshot);
    } else if (!snapshots_.empty()) {
        start = snapshots_.front().get();
    }
    if (start) {
        for (size_t i = 0; i < groups_.size(); ++i) {
            groups_[i]->attenuationDb_ = start->targets_[i];
            groups_[i]->fromDb_ = groups_[i]->toDb_ = start->targets_[i];
        }
        targetSnapshot_ = start->name_;
    }

    // Registered last, so the render cannot meet a half-built mixer. Until here no other thread
    // knows the groups, which is why they were filled without the lock.
    std::lock_guard lock(core_->mutex);
    core_->mixers.push_back(this);
}

AudioMixer::~AudioMixer()
{
    // Waits for a render in progress, after which the core no longer holds this raw pointer.
    std::lock_guard lock(core_->mutex);
    std::erase(core_->mixers, this);
}

AudioMixerGroupPtr AudioMixer::GroupByPath(std::string_view path, bool create)
{
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    AudioMixerGroupPtr parent;
    std::string full;
    for (auto part : parts) {
        // "Master/Music/Menu" is looked up as "Master", then "Master/Music", then the full path,
        // and each group found or made becomes the parent of the next.
        if (!full.empty()) full += '/';
        full += part;
        auto it = std::find_if(groups_.begin(), groups_.end(), [&](auto& g) { return g->path_ == full; });
        if (it != groups_.end()) {
            parent = *it;
            continue;
        }
        if (!create) return nullptr;
        auto group = std::make_shared<AudioMixerGroup>();
        group->name_ = std::string(part);
        group->path_ = full;
        // Children own their parents, so a group still held by a source keeps its whole chain
        // alive for GainLocked after the mixer is gone.
        group->parent_ = parent;
        group->core_ = core_;
        groups_.push_back(group);
        parent = group;
    }
    return parent;
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(std::string_view subPath) const
{
    std::vector<AudioMixerGroupPtr> out;
    auto query = SplitPath(subPath);
    if (query.empty()) return out;
    for (auto& group : groups_) {
        auto parts = SplitPath(group->path_);
        // A longer query cannot match, and the iterator arithmetic below would start before the
        // first name.
        if (parts.size() < query.size()) continue;
        if (std::equal(query.begin(), query.end(), parts.end() - static_cast<ptrdiff_t>(query.size())))
            out.push_back(group);
    }
    return out;
}

bool AudioMixer::SetFloat(std::string_view name, float value)
{
    if (!std::isfinite(value)) return false;
    // The parameter list is fixed after construction and needs no lock; only the volume is shared
    // with the render. With duplicate names the first one is used.
    for (auto& p : parameters_) {
        if (p.name != name) continue;
        std::lock_guard lock(core_->mutex);
        p.group->volumeDb_ = value;
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const
{
    // `value` is left untouched when the name is unknown.
    for (auto& p : parameters_) {
        if (p.name != name) continue;
        std::lock_guard lock(core_->mutex);
        value = p.group->volumeDb_;
        return true;
    }
    return false;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name)
{
    for (auto& s : snapshots_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

std::string AudioMixer::TargetSnapshot() const
{
    std::lock_guard lock(core_->mutex);
    return targetSnapshot_;
}

bool AudioMixer::IsTransitioning() const
{
    std::lock_guard lock(core_->mutex);
    return transitioning_;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds)
{
    std::lock_guard lock(core_->mutex);
    targetSnapshot_ = snapshot.name_;
    for (size_t i = 0; i < groups_.size(); ++i) {
        // Starts from the current attenuation, so replacing a fade causes no jump: a move from 0
        // to -40 dB interrupted halfway continues from -20.
        groups_[i]->fromDb_ = groups_[i]->attenuationDb_;
        groups_[i]->toDb_ = snapshot.targets_[i];
    }
    transitionLength_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
    transitionElapsed_ = 0;
    transitioning_ = true;
    core_->RecordSnapshotLocked(name_, snapshot.name_, transitionLength_);
    // An immediate change is finished under the same lock, so no buffer is mixed with the old
    // attenuation in between.
    if (transitionLength_ <= 0) AdvanceLocked(0);
}

void AudioMixer::AdvanceLocked(double seconds)
{
    if (!transitioning_) return;
    transitionElapsed_ += seconds;
    // Buffer lengths summed in floating point: within a nanosecond is there.
    double t = transitionLength_ > 0 && transitionElapsed_ + 1e-9 < transitionLength_
                   ? transitionElapsed_ / transitionLength_
                   : 1.0;
    // Going from 0 to -40 dB over 2 seconds, t is 0.25 after half a second and the attenuation is
    // -10 dB.
    for (auto& g : groups_) g->attenuationDb_ = static_cast<float>(g->fromDb_ + (g->toDb_ - g->fromDb_) * t);
    if (t >= 1.0) transitioning_ = false;
}

}  // namespace engine::audio
