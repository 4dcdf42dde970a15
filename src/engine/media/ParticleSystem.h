#pragma once
// ParticleSystem: a state model of a particle emitter on the frame clock.
//
// Play starts emitting: a burst of `burstCount` at once, then `rate` a
// second, for `duration` seconds (or until Stop when it loops). Each particle
// lives `startLifetime` seconds of scaled time. Stop ends the emission; the
// particles alive live out their time. The system has stopped when it no
// longer emits and no particle is alive; `Stopped` is raised once then.
//
// Each frame advances the system by the frame time (scaled, or unscaled with
// `useUnscaledTime`) times `simulationSpeed`. Simulate advances it by hand,
// for a system that must move while the game's time scale is 0:
//
//   system->Simulate(unscaledDelta);   // this system and the ones below it

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::media {

class ParticleSystem : public Component {
public:
    /* SETTINGS */
    float duration = 1.0f;       // seconds of emission
    bool loop = false;           // emit until stopped
    float startLifetime = 1.0f;  // seconds each particle lives
    int burstCount = 1;          // particles at Play
    float rate = 0.0f;           // particles a second while emitting
    bool playOnAwake = false;
    float simulationSpeed = 1.0f;  // multiplies every advance
    bool useUnscaledTime = false;  // frames advance it by unscaled time

    /* CONTROL */
    void Play();
    void Stop();
    // Particles now, whether or not it plays; counts as emitted.
    void Emit(int count);
    void Clear() { ages_.clear(); }
    // Advances by `seconds` (times simulationSpeed) at once, this system and,
    // with `withChildren`, every system below its object. With `restart` the
    // systems play afresh first. Negative times do nothing.
    void Simulate(float seconds, bool withChildren = true, bool restart = false);

    /* STATE */
    bool IsPlaying() const { return emitting_; }
    bool IsStopped() const { return !emitting_ && ages_.empty(); }
    int AliveCount() const { return static_cast<int>(ages_.size()); }
    int PlayCount() const { return playCount_; }
    int StopCount() const { return stopCount_; }
    int EmittedCount() const { return emitted_; }
    // Raised when the system comes to rest after playing.
    Event<> Stopped;

protected:
    void Awake() override;
    void Update() override;

private:
    void Advance(float seconds);
    void CheckStopped();

    bool emitting_ = false;
    bool resting_ = true;
    float elapsed_ = 0;
    float pending_ = 0;
    std::vector<float> ages_;
    int playCount_ = 0;
    int stopCount_ = 0;
    int emitted_ = 0;
};

}  // namespace engine::media
