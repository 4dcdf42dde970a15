#include "engine/media/ParticleSystem.h"

#include <algorithm>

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
    ages_.insert(ages_.end(), static_cast<size_t>(count), 0.0f);
    emitted_ += count;
    resting_ = false;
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
    for (auto& a : ages_) a += dt;
    ages_.erase(std::remove_if(ages_.begin(), ages_.end(), [this](float a) { return a >= startLifetime; }),
                ages_.end());
    if (emitting_) {
        elapsed_ += dt;
        if (!loop && elapsed_ >= duration) {
            emitting_ = false;
        } else if (rate > 0) {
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
    resting_ = true;
    Stopped.Invoke();
}

}  // namespace engine::media
