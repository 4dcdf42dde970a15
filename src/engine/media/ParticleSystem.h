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
//
// Every particle is plain data a renderer draws (Particles()): its position,
// size, colour and age. A particle is born at the system's object within
// `shapeRadius`, flies off in a random direction of the x-y plane at
// `startSpeed`, pulled by `gravity`; its size goes from `startSize` to
// `startSize` × `endSizeScale` and its alpha from the start colour's to
// `endAlpha` × that over its life. With SimulationSpace::World the positions
// are world positions (a moving emitter leaves its particles behind: a
// trail); with Local they are relative to the object and move with it. In a
// canvas, world positions are canvas units with the canvas centre at 0.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine::media {

struct Particle {
    Vec3 position;      // in the system's simulation space
    Vec3 velocity;      // units a second
    float size = 1;     // diameter, in the units of the position
    Color color;        // the colour now
    float age = 0;      // seconds lived
    float lifetime = 1; // seconds it lives in all
};

enum class SimulationSpace {
    Local,  // relative to the system's object
    World,  // where they were born, whatever the object does after
};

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
    SimulationSpace simulationSpace = SimulationSpace::World;
    float startSpeed = 0;          // units a second
    float startSize = 10;          // units
    float endSizeScale = 1;        // the size at the end of a life, times startSize
    Color startColor = Color::White();
    float endAlpha = 1;            // the alpha at the end of a life, times the start's
    float shapeRadius = 0;         // particles are born within this distance of the object
    Vec3 gravity;                  // units a second, a second
    uint32_t randomSeed = 1;       // the same seed gives the same particles

    /* CONTROL */
    void Play();
    void Stop();
    // Particles now, whether or not it plays; counts as emitted.
    void Emit(int count);
    void Clear() { particles_.clear(); }
    // Advances by `seconds` (times simulationSpeed) at once, this system and,
    // with `withChildren`, every system below its object. With `restart` the
    // systems play afresh first. Negative times do nothing.
    void Simulate(float seconds, bool withChildren = true, bool restart = false);

    /* STATE */
    bool IsPlaying() const { return emitting_; }
    bool IsStopped() const { return !emitting_ && particles_.empty(); }
    int AliveCount() const { return static_cast<int>(particles_.size()); }
    // The particles alive, oldest first.
    const std::vector<Particle>& Particles() const { return particles_; }
    // Where a particle born now would start, in the simulation space.
    Vec3 EmitterPosition() const;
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
    Particle NewParticle();
    void Age(Particle& p, float dt) const;

    bool emitting_ = false;
    bool resting_ = true;
    float elapsed_ = 0;
    float pending_ = 0;
    std::vector<Particle> particles_;
    std::mt19937 random_{1};
    bool seeded_ = false;
    int playCount_ = 0;
    int stopCount_ = 0;
    int emitted_ = 0;
};

}  // namespace engine::media
