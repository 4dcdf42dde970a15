/*
 * Listens for the stop of the particle system on its own object and then deactivates parent.
 */
#include "ui/HideFinishedParticles.h"

#include "engine/core/SceneObject.h"
#include "engine/media/ParticleSystem.h"

using engine::media::ParticleSystem;

void HideFinishedParticles::Start()
{
    if (auto* ps = GetComponent<ParticleSystem>())
        stoppedId_ = ps->Stopped.Add([this] {
            if (auto* p = parent.Get()) p->SetActive(false);
        });
}

void HideFinishedParticles::OnDestroy()
{
    // The handler captures this, so it must not outlive the component.
    if (auto* ps = GetComponent<ParticleSystem>()) ps->Stopped.Remove(stoppedId_);
}
