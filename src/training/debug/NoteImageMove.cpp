/*
 * Shifts the object by speed times the frame's game time and adds up that time; the count restarts
 * at zero on hiding, so a reactivated object gets a full span.
 */
#include "training/debug/NoteImageMove.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void NoteImageMove::Update()
{
    auto* e = engine::Engine::Current();
    if (!e) return;
    const auto dt = static_cast<float>(e->GetTime().DeltaTime());
    auto position = Owner()->WorldPosition();
    position.x -= speed * dt;
    Owner()->SetWorldPosition(position);
    currentCount += dt;
    if (currentCount >= span) {
        currentCount = 0;
        Deactivate();
    }
}

void NoteImageMove::Deactivate() { Owner()->SetActive(false); }
