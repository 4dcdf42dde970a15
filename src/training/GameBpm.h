#pragma once
// GameBpm: the beat clock of the mini-games. It follows the playback position
// of the game's music (not the rhythm clock): each frame it makes at most one
// tempo record current (ChangedBpm) and raises at most one beat of the
// current record (BeatTiming).
//
//   auto* clock = object->AddComponent<GameBpm>();
//   clock->BeatTiming.Add([](GameBpm::Bpm bpm) { ... });
//   clock->Initialize(records, musicSource, musicClip);   // once per scene
//   clock->ResetData();                                   // at every run start
//
// Phases: idle (no records, no clip, or the music position is exactly 0 —
// not started, stopped, or at its very start), waiting for the first record
// (nextBpmIndex 0), beating (nextBpmIndex >= 1). A paused source stands still
// and passes no new beat; a source moved back waits until its position passes
// the next boundary again; a destroyed source reads as position 0 and the
// clock stands idle.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class GameBpm : public engine::Component {
public:
    // One tempo record as the clock keeps it.
    struct Bpm {
        int Time = 0;          // ms from the start of the music at which this tempo holds
        double BpmValue = 0;   // beats per minute
        int BeatValue = 0;     // beats per bar (carried)
        int DenomValue = 0;    // time-signature denominator (carried)
        bool operator==(const Bpm&) const = default;
    };

    /* EVENTS */
    engine::Event<Bpm> BeatTiming;  // one beat of the current record
    engine::Event<Bpm> ChangedBpm;  // a record became current

    /* SET-UP */
    // Stores the records (in time order), the music's source and clip, and
    // rewinds the clock.
    void Initialize(std::shared_ptr<const std::vector<Bpm>> bpm, engine::Ref<engine::audio::AudioSource> audioSource,
                    engine::audio::AudioClipPtr clip);
    // Back to waiting for the first record; the records, source and clip stay.
    void ResetData();

    /* STATE */
    // The music position in seconds: the source's position in samples over
    // the clip's length in samples, times the clip's length in seconds. 0
    // without a source or clip.
    float GetBgmTime() const;
    int BeatCount() const { return beatCount_; }
    int NextBpmIndex() const { return nextBpmIndex_; }

    // Advances the clock from the music position (the frame does this).
    void Step();

protected:
    void Update() override { Step(); }

private:
    int beatCount_ = 0;
    int nextBpmIndex_ = 0;
    std::shared_ptr<const std::vector<Bpm>> bpm_;
    engine::Ref<engine::audio::AudioSource> audioSource_;
    engine::audio::AudioClipPtr audioClip_;
};
