/*
 * Drives the touch effects of the top screen layer through the booted game. Each test boots, runs
 * two frames and fetches the TouchEffectCanvas from the hub's layer. The touch tests then queue
 * input by finger number and run frames so that it takes effect. What is checked is the state of
 * the particle systems behind TouchAt (bursts) and Hold (trails), with expected places converted
 * from screen to canvas units first.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Screen.h"
#include "support/game/GameFixture.h"
#include "ui/TopScreenLayer.h"
#include "ui/TouchEffectCanvas.h"
#include "ui/TouchGestureRecognizer.h"

namespace tn_test {
namespace {

class TouchEffectHubTest : public GameTest {};

TEST_F(TouchEffectHubTest, TopLayerCanvasCarriesItsRecognizerAndCanBeSwitchedOff)
{
    Boot();
    Frames(2);
    auto* canvasObject = Hub().TopScreenLayer()->TouchEffectCanvas();
    ASSERT_NE(canvasObject, nullptr);
    auto* recognizer = canvasObject->GetComponent<TouchGestureRecognizer>();
    auto* effects = canvasObject->GetComponent<TouchEffectCanvas>();
    ASSERT_NE(recognizer, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->IsEnabled());
    // Only the difference in the count is checked, so other listeners on Pressed do not matter:
    // switching the effects off must drop exactly one, and switching them on must add one, not
    // two.
    size_t before = recognizer->Pressed.Count();
    effects->SetEffectEnable(false);
    EXPECT_EQ(recognizer->Pressed.Count(), before - 1);
    effects->SetEffectEnable(true);
    EXPECT_EQ(recognizer->Pressed.Count(), before);
}

TEST_F(TouchEffectHubTest, AFingerBurstsWhereItLandsAndItsTrailFollowsUntilItLifts)
{
    Boot(false);
    Frames(2);
    auto* effects = Hub().TopScreenLayer()->TouchEffectCanvas()->GetComponent<TouchEffectCanvas>();
    ASSERT_NE(effects, nullptr);
    // Every slot is checked before use, because the steps below dereference slot 0 without another
    // check.
    for (int i = 0; i < TouchEffectCanvas::maxParticleCount; ++i) {
        ASSERT_NE(effects->TouchAt(i), nullptr) << i;
        ASSERT_NE(effects->Hold(i), nullptr) << i;
    }
    auto& input = Eng().GetInput();
    const auto screen = engine::ui::Screen::Size();
    // Off centre on both axes, so a swapped or mirrored axis in the conversion would put the burst
    // elsewhere.
    const engine::Vec2 landing{screen.x * 0.25f, screen.y * 0.75f};
    const auto canvasAt = [&](engine::Vec2 p) { return TouchEffectCanvas::ConvertPosition(p, effects->CanvasSize()); };

    input.QueueTouchDown(0, landing);
    Frames(1);
    auto* burst = effects->TouchAt(0);
    auto* trail = effects->Hold(0);
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_TRUE(trail->IsPlaying());
    ASSERT_GT(burst->AliveCount(), 1);
    // Particles start where the finger landed (at most one frame's flight
    // away by now) and spread from there, each drawable.
    const auto at = canvasAt(landing);
    // The distance covered in a sixtieth of a second at startSpeed, plus a little for rounding: a
    // speed of 300 would allow 5.001 units.
    const float oneFrame = burst->startSpeed / 60 + 1e-3f;
    for (const auto& p : burst->Particles()) {
        EXPECT_LE(std::hypot(p.position.x - at.x, p.position.y - at.y), oneFrame);
        EXPECT_GT(p.size, 0);
        EXPECT_GT(p.color.a, 0);
    }
    Frames(6);
    // Fetched again after the frames have run, since the particle list changes as the system
    // updates.
    const auto& spread = burst->Particles().front();
    EXPECT_GT(std::hypot(spread.position.x - at.x, spread.position.y - at.y), 5);
    EXPECT_LT(spread.color.a, burst->startColor.a);  // fading as it ages

    // The held finger moves: the trail's new particles are born where it is now.
    const engine::Vec2 moved{screen.x * 0.75f, screen.y * 0.25f};
    input.QueueTouchMove(0, moved);
    Frames(10);
    const auto now = canvasAt(moved);
    EXPECT_NEAR(trail->Owner()->WorldPosition().x, now.x, 1e-3);
    const auto& newest = trail->Particles().back();
    // The bound leaves room for the particle's own flight since its birth, while a particle born
    // at the landing point would be much further away.
    EXPECT_LT(std::hypot(newest.position.x - now.x, newest.position.y - now.y), 60);

    input.QueueTouchUp(0, moved);
    Frames(2);
    EXPECT_FALSE(trail->IsPlaying());
    // Both come to rest once their particles have lived out their time.
    ASSERT_TRUE(RunUntil([&] { return burst->IsStopped() && trail->IsStopped(); }, 120));
}

TEST_F(TouchEffectHubTest, AFourthFingerShowsNothing)
{
    Boot(false);
    Frames(2);
    auto* effects = Hub().TopScreenLayer()->TouchEffectCanvas()->GetComponent<TouchEffectCanvas>();
    auto& input = Eng().GetInput();
    // Four fingers in a row at x = 100, 300, 500 and 700, all landing before the same frame.
    for (int finger = 0; finger < 4; ++finger) input.QueueTouchDown(finger, {100.0f + 200 * finger, 400});
    Frames(1);
    int playing = 0;
    for (int i = 0; i < TouchEffectCanvas::maxParticleCount; ++i) playing += effects->TouchAt(i)->IsPlaying();
    // This 3 and the 6 below are written out, so they must change together with maxParticleCount.
    EXPECT_EQ(playing, 3);
    int particles = 0;
    // Counts all systems below the canvas object, so one playing outside the slots would show up
    // too.
    for (auto* p : Hub().TopScreenLayer()->TouchEffectCanvas()->GetComponentsInChildren<engine::media::ParticleSystem>())
        particles += p->IsPlaying();
    EXPECT_EQ(particles, 6);  // three bursts and three trails, none for the fourth finger
}

}  // namespace
}  // namespace tn_test
