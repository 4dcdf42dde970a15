/*
 * Steps particles through time and raises Stopped when emission has ended and the last particle is
 * gone. Update and Simulate both lead to Advance, which ages and removes particles before it emits
 * new ones through Emit and NewParticle, so a newborn is first moved on the next step. Play, Stop
 * and Emit share the emitting_ and resting_ flags with CheckStopped, which decides from them
 * whether the event is due.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine::media {

void ParticleSystem::Awake()
{
    if (playOnAwake) Play();
}

void ParticleSystem::Play()
{
    ++playCount_;
    emitting_ = true;
    // Cleared here as well as in Emit, which returns early when burstCount is 0; such a run must
    // still end in Stopped.
    resting_ = false;
    elapsed_ = 0;
    pending_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop()
{
    ++stopCount_;
    emitting_ = false;
    CheckStopped();
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) particles_.push_back(NewParticle());
    emitted_ += count;
    resting_ = false;
}

Vec3 ParticleSystem::EmitterPosition() const
{
    if (simulationSpace == SimulationSpace::Local || !Owner()) return {};
    return Owner()->WorldPosition();
}

Particle ParticleSystem::NewParticle()
{
    // Seeding waits for the first particle, so randomSeed counts as it stands then; a later Play
    // continues the sequence.
    if (!seeded_) {
        random_.seed(randomSeed);
        seeded_ = true;
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    constexpr float kTau = 6.28318530718f;
    Particle p;
    const float where = unit(random_) * kTau;
    // The root makes up for area growing with the square of the radius: a draw of 0.25 gives half
    // of shapeRadius, which encloses a quarter of the disc.
    const float distance = shapeRadius * std::sqrt(unit(random_));  // even over the disc
    const float heading = unit(random_) * kTau;
    p.position = EmitterPosition() + Vec3{std::cos(where) * distance, std::sin(where) * distance, 0};
    p.velocity = Vec3{std::cos(heading) * startSpeed, std::sin(heading) * startSpeed, 0};
    p.size = startSize;
    p.color = startColor;
    p.lifetime = startLifetime;
    return p;
}

void ParticleSystem::Age(Particle& p, float dt) const
{
    p.age += dt;
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    p.size = startSize * (1 + (endSizeScale - 1) * t);
    p.color.a = startColor.a * (1 + (endAlpha - 1) * t);
}

void ParticleSystem::Update()
{
    auto* e = Engine::Current();
    if (!e) return;
    auto& time = e->GetTime();
    Advance(static_cast<float>(useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime()));
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart)
{
    std::vector<ParticleSystem*> systems;
    if (withChildren && Owner()) Owner()->GetComponentsInChildren<ParticleSystem>(systems, true);
    else systems.push_back(this);
    for (auto* system : systems) {
        if (restart) system->Play();
        if (seconds > 0) system->Advance(seconds);
    }
}

void ParticleSystem::Advance(float seconds)
{
    float dt = seconds * simulationSpeed;
    if (!(dt > 0)) {
        CheckStopped();
        return;
    }
    for (auto& p : particles_) Age(p, dt);
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        elapsed_ += dt;
        if (!loop && elapsed_ >= duration) {
            emitting_ = false;
        } else if (rate > 0) {
            // The fraction carries over: at rate 10 and steps of 0.25, 2.5 emits 2 and keeps 0.5,
            // so the next step emits 3.
            pending_ += rate * dt;
            int n = static_cast<int>(pending_);
            pending_ -= static_cast<float>(n);
            Emit(n);
        }
    }
    CheckStopped();
}

void ParticleSystem::CheckStopped()
{
    if (resting_ || !IsStopped()) return;
    // Set before the event, so a handler that calls Play does not have its new run marked as
    // resting.
    resting_ = true;
    Stopped.Invoke();
}

}  // namespace engine::media
