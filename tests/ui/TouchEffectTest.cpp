/*
 * Tests TouchEffect alone, with a camera and a small pool of particle systems built by the fixture
 * instead of the whole game. A simulated left click should move a free system to the world point
 * under the pointer and play it, until the pool has none left. The last test checks the camera's
 * two conversions between world and screen against each other.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"
#include "ui/TouchEffect.h"

namespace {

class TouchEffectTest : public tn_test::EngineTest {
protected:
    TouchEffectTest()
    {
        // The screen is static state shared by all tests, so each one starts by resetting it.
        engine::ui::Screen::Reset();
        auto* cameraObject = NewObject("GameCamera");
        // Ten units in front of the effect object at the origin, which is why a click at the
        // screen's centre is expected at world (0, 0, 0).
        cameraObject->GetTransform().localPosition = {0, 0, -10};
        camera_ = cameraObject->AddComponent<engine::Camera>();
        auto* effectObject = NewObject("TouchEffect");
        effect_ = effectObject->AddComponent<TouchEffect>();
        effect_->gameCamera = engine::Ref<engine::Camera>(camera_);
        // Two systems make the whole pool, so the third click of the test below finds none free.
        for (int i = 0; i < 2; ++i) {
            auto* p = effectObject->CreateChild("Burst")->AddComponent<engine::media::ParticleSystem>();
            p->burstCount = 3;
            effect_->touchEffects.emplace_back(p);
        }
    }
    void Click(engine::Vec2 at)
    {
        auto& input = Eng().GetInput();
        // The pointer moves before the button goes down, so the press already has its position.
        // Press and release get a frame each, so that the press is seen as held for one.
        input.QueueMouseMove(at);
        input.QueueMouseButton(0, true);
        Frames(1);
        input.QueueMouseButton(0, false);
        Frames(1);
    }
    engine::Camera* camera_;
    TouchEffect* effect_;
};

}  // namespace

TEST_F(TouchEffectTest, ALeftClickPlaysAFreeInstanceWhereThePointerIs)
{
    Frames(1);
    Click({540, 960});  // the screen's centre: straight ahead of the camera, at the effect's distance
    auto* first = effect_->touchEffects[0].Get();
    EXPECT_TRUE(first->IsPlaying());
    auto at = first->Owner()->WorldPosition();
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_NEAR(at.y, 0, 1e-3);
    EXPECT_NEAR(at.z, 0, 1e-3);
    auto screen = camera_->WorldToScreenPoint(at);
    EXPECT_NEAR(screen.x, 540, 1e-2);
    EXPECT_NEAR(screen.y, 960, 1e-2);

    Click({100, 200});
    // The first system is still busy, so the second click has to take the next one.
    EXPECT_TRUE(effect_->touchEffects[1]->IsPlaying());
    EXPECT_EQ(effect_->GetTouchEffect(), nullptr);  // the pool is used up
    Click({300, 300});                              // nothing is free: nothing happens
}

TEST_F(TouchEffectTest, ScreenToWorldUndoesWorldToScreen)
{
    // Turned about two axes, so a conversion that ignored the camera's rotation would fail.
    camera_->Owner()->GetTransform().localRotation = engine::Quat::Euler({10, 30, 0});
    for (engine::Vec3 world : {engine::Vec3{1, 2, 3}, engine::Vec3{-4, 0.5f, 8}}) {
        // The screen point has to carry the depth as well, or the way back could not recover the
        // distance from the camera.
        auto screen = camera_->WorldToScreenPoint(world);
        auto back = camera_->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-3);
        EXPECT_NEAR(back.y, world.y, 1e-3);
        EXPECT_NEAR(back.z, world.z, 1e-3);
    }
}
