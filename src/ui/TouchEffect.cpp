/*
 * Plays one idle particle system from a pool where the left mouse button goes down. Update picks
 * the instance first, then places and starts it, so a press that finds the whole pool playing
 * shows nothing.
 */
#include "ui/TouchEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Camera.h"

engine::media::ParticleSystem* TouchEffect::GetTouchEffect() const
{
    for (auto& ref : touchEffects)
        if (auto* p = ref.Get(); p && !p->IsPlaying()) return p;
    return nullptr;
}

void TouchEffect::Update()
{
    auto* engine = engine::Engine::Current();
    auto* camera = gameCamera.Get();
    if (!engine || !camera) return;
    auto& input = engine->GetInput();
    if (!input.IsMousePresent() || !input.WasMouseButtonPressedThisFrame(0)) return;
    auto* effect = GetTouchEffect();
    if (!effect) return;
    engine::Vec3 cameraPosition = camera->Owner()->WorldPosition();
    // The owner's distance from the camera sets the depth: with the camera facing (0, 0, 1) and
    // the owner 10 away, a mouse at (300, 200) gives the point (300, 200, 10).
    float distance = engine::Vec3::Distance(cameraPosition, Owner()->WorldPosition());
    engine::Vec2 mouse = input.MousePosition();
    engine::Vec3 screenPoint = engine::Vec3{mouse.x, mouse.y, 0} + camera->Forward() * distance;
    effect->Owner()->SetWorldPosition(camera->ScreenToWorldPoint(screenPoint));
    effect->Play();
}
