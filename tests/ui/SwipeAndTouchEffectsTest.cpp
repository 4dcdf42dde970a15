// Swipes from real touches and their sectors, the touch-effect canvas's
// edges, and the two small particle and icon helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GestureFixture.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/media/ParticleSystem.h"
#include "ui/HideFinishedParticles.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TouchEffectCanvas.h"
#include "ui/TouchIconAlphaFixer.h"

namespace tn_test {
namespace {

// Swipe starts each drag here, so a test has to give only the offset.
constexpr engine::Vec2 kCentre{540, 960};

// Collects what the recognizers raise: an angle for each swipe and a count of releases. Both add
// up over a test unless it clears them.
class SwipeTest : public GestureTest {
protected:
    SwipeGestureRecognizer* MakeSwipe(bool useMinTime = false)
    {
        auto* o = NewObject("Swipes");
        // Kept inactive while it is built, so that the recognizer first wakes with the touch
        // recognizer beside it, its time setting made and both listeners attached.
        o->SetActive(false);
        o->AddComponent<TouchGestureRecognizer>();
        auto* swipe = o->AddComponent<SwipeGestureRecognizer>();
        swipe->useMinTime = useMinTime;
        // The listeners write to the fixture, so two recognizers made in one test share the same
        // list and count.
        swipe->Swiped.Add([this](float angle) { angles.push_back(angle); });
        swipe->Released.Add([this] { ++releases; });
        o->SetActive(true);
        Frames(1);  // started: subscribed, distance worked out
        return swipe;
    }
    // A finger down at the centre, moved by `offset` `afterFrames` frames later, then lifted.
    void Swipe(engine::Vec2 offset, int afterFrames = 1)
    {
        In().QueueTouchDown(0, kCentre);
        // This wait sets the time between press and movement. At 60 frames a second, 9 frames are
        // 0.15 s and 3 frames are 0.05 s.
        Frames(afterFrames);
        In().QueueTouchMove(0, kCentre + offset);
        // The movement gets a frame of its own, so the distance is reached while the finger is
        // still down.
        Frames(1);
        In().QueueTouchUp(0, kCentre + offset);
        Frames(2);
    }

    std::vector<float> angles;
    int releases = 0;
};

}  // namespace

TEST_F(SwipeTest, ASwipeGivesItsDirectionClockwiseFromUp)
{
    auto* swipe = MakeSwipe();
    // One centimetre at the screen's density.
    EXPECT_NEAR(swipe->PxPerCm(), engine::ui::Screen::Dpi() / 2.54f, 1e-3);
    const float d = swipe->PxPerCm() * 2;
    // Positive y points up, so {0, d} is 0 degrees and {d, 0}, to the right, is 90. Up and to the
    // left comes out as 315, not -45.
    struct Case {
        engine::Vec2 offset;
        float angle;
    } cases[] = {{{0, d}, 0}, {{d, 0}, 90}, {{0, -d}, 180}, {{-d, 0}, 270}, {{-d, d}, 315}, {{d, d}, 45}};
    for (const auto& c : cases) {
        angles.clear();
        Swipe(c.offset);
        // Asserted because angles[0] is read next. Exactly one also means that a swipe is not
        // raised again in the frames before and after the lift.
        ASSERT_EQ(angles.size(), 1u) << c.angle;
        EXPECT_NEAR(angles[0], c.angle, 1e-3);
    }
    // Unlike angles, releases is not cleared in the loop, so it ends at one for each case.
    EXPECT_EQ(releases, static_cast<int>(std::size(cases)));
}

TEST_F(SwipeTest, ShortDragsAreNoSwipesAndTheTimeLimitHoldsOnlyWhenAsked)
{
    auto* swipe = MakeSwipe();
    // Half a centimetre, where the test above used two.
    Swipe({swipe->PxPerCm() * 0.5f, 0});
    EXPECT_TRUE(angles.empty());
    EXPECT_EQ(releases, 1);  // a release all the same

    // The distance reached 0.15 s after the press: too late with the limit of 0.1 s.
    auto* timed = MakeSwipe(true);
    // Switched off because it has no time limit: it would add its own angle for the late drag and
    // hide that the timed recognizer stayed silent.
    swipe->Owner()->SetActive(false);
    Swipe({0, timed->PxPerCm() * 2}, 9);
    EXPECT_TRUE(angles.empty());
    // Now the distance is reached after 0.05 s, inside the limit.
    Swipe({0, timed->PxPerCm() * 2}, 3);
    EXPECT_EQ(angles.size(), 1u);
    // The flag is read again for each drag, so changing it on a running recognizer is enough: the
    // same nine frames that were too late before now give a swipe.
    timed->useMinTime = false;
    Swipe({0, timed->PxPerCm() * 2}, 9);
    EXPECT_EQ(angles.size(), 2u);
}

TEST_F(SwipeTest, AScreenWithoutADensityMakesEveryDragASwipe)
{
    // Has to come before MakeSwipe, because the recognizer works out its distance when it starts.
    engine::ui::Screen::SetDpi(0);
    auto* swipe = MakeSwipe();
    EXPECT_EQ(swipe->PxPerCm(), 0);
    // With 0 pixels to the centimetre the distance needed is 0 as well, so a single pixel is
    // enough.
    Swipe({1, 0});
    EXPECT_EQ(angles.size(), 1u);
}

TEST(SwipeRecognizerHelper, TheFirstSectorThatHoldsTheAngleWins)
{
    using A = SwipeRecognizerHelper::AngleProperty;
    // A takes the reach to each side and then the middle: A(45, 90) covers 45 to 135. A hit gives
    // the sector's middle and its place in the list. A miss gives angle 0 and the length of the
    // list as index, so 1 for one sector and 0 for none. For 200, A(10, 90) ends at 100, so the
    // second sector, 135 to 225, takes it with index 1.
    struct Case {
        std::vector<A> sectors;
        float swipe;
        bool inRange;
        float angle;
        int index;
    } cases[] = {
        {{A(45, 0)}, 350, true, 0, 0},  // low 315, high 45: through 0
        {{A(45, 0)}, 10, true, 0, 0},
        {{A(45, 0)}, 180, false, 0, 1},
        {{A(45, 350)}, 30, true, 350, 0},  // high 35 after wrapping, low 305
        {{A(45, 350)}, 305, true, 350, 0},
        {{A(45, 350)}, 40, false, 0, 1},
        {{A(45, 90), A(45, 120)}, 100, true, 90, 0},  // both hold it: the first
        {{A(10, 90), A(45, 180)}, 200, true, 180, 1},
        {{}, 90, false, 0, 0},
    };
    for (const auto& c : cases) {
        SwipeRecognizerHelper helper;
        helper.anglePropertys = c.sectors;
        // No case expects -1, so an output that the call leaves unwritten is caught.
        float angle = -1;
        int index = -1;
        EXPECT_EQ(helper.IsAngleInRange(c.swipe, angle, index), c.inRange) << c.swipe;
        EXPECT_EQ(angle, c.angle) << c.swipe;
        EXPECT_EQ(index, c.index) << c.swipe;
    }
}

namespace {

// Sets up a touch-effect canvas beside its recognizer, with particles from a template made for the
// test.
class TouchEffectCanvasTest : public GestureTest {
protected:
    TouchEffectCanvasTest()
    {
        auto& templates = engine::assets::ObjectTemplates::Shared();
        // The particles loop, so they do not run out by themselves: when IsPlaying turns false,
        // the canvas has stopped them.
        templates.Register("Test/Particle", [](engine::SceneObject& root) {
            root.AddComponent<engine::media::ParticleSystem>()->loop = true;
        });
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Effects");
        auto* o = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "TouchEffectCanvas")->Owner();
        // Inactive until both particle keys are set, so the canvas never wakes without them.
        o->SetActive(false);
        recognizer = o->AddComponent<TouchGestureRecognizer>();
        effects = o->AddComponent<TouchEffectCanvas>();
        effects->holdParticle.key = "Test/Particle";
        effects->touchParticle.key = "Test/Particle";
        o->SetActive(true);
        Frames(1);
    }
    // The shared templates outlive the fixture, so the test's own entry is taken out again.
    ~TouchEffectCanvasTest() override { engine::assets::ObjectTemplates::Shared().Unregister("Test/Particle"); }

    TouchGestureRecognizer* recognizer = nullptr;
    TouchEffectCanvas* effects = nullptr;
};

}  // namespace

TEST_F(TouchEffectCanvasTest, AForcedReleaseStopsTheTrailAtTheLowerLeftCorner)
{
    In().QueueTouchDown(1, {300, 400});
    Frames(2);
    auto* trail = effects->Hold(1);
    ASSERT_TRUE(trail->IsPlaying());
    In().SetApplicationFocus(false);  // a forced release, at (0, 0)
    EXPECT_FALSE(trail->IsPlaying());
    const auto size = effects->CanvasSize();
    // Local positions count from the middle of the canvas, so screen point (0, 0) is minus half
    // its size: on a canvas of 1080 by 1920 that would be (-540, -960).
    EXPECT_EQ(trail->Owner()->GetTransform().localPosition, (engine::Vec3{-size.x / 2, -size.y / 2, 0}));
    In().SetApplicationFocus(true);
}

TEST_F(TouchEffectCanvasTest, SwitchingOffTwiceChangesNothingAndOnAgainListensOnce)
{
    // Later counts are compared with this one, so other listeners on Pressed do not matter.
    const size_t listening = recognizer->Pressed.Count();
    In().QueueTouchDown(0, {300, 400});
    Frames(1);
    ASSERT_TRUE(effects->Hold(0)->IsPlaying());
    effects->SetEffectEnable(false);
    EXPECT_FALSE(effects->Hold(0)->IsPlaying());  // off stops the trails
    EXPECT_FALSE(effects->IsEnabled());
    // A second switch-off must not remove anything more: the count stays one below the start.
    effects->SetEffectEnable(false);
    EXPECT_EQ(recognizer->Pressed.Count(), listening - 1);
    In().QueueTouchUp(0, {300, 400});
    Frames(1);
    // The count is compared rather than IsPlaying, because the first press already played this
    // effect and its particles loop.
    const int plays = effects->TouchAt(0)->PlayCount();
    In().QueueTouchDown(0, {500, 600});
    Frames(1);
    EXPECT_EQ(effects->TouchAt(0)->PlayCount(), plays);  // off: a press shows nothing
    In().QueueTouchUp(0, {500, 600});
    Frames(1);
    effects->SetEffectEnable(true);
    // Subscribing a second time here would answer each press twice; the count back at its first
    // value rules that out.
    effects->SetEffectEnable(true);
    EXPECT_EQ(recognizer->Pressed.Count(), listening);
    EXPECT_TRUE(effects->IsEnabled());
}

TEST_F(GestureTest, AnIconTurnsClearWhenItsObjectIsSwitchedOff)
{
    auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Icons");
    auto* icon = engine::ui::CreateImage(*canvas->Owner(), "Icon");
    icon->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
    icon->Owner()->AddComponent<TouchIconAlphaFixer>()->image = engine::Ref<engine::ui::Image>(icon);
    Frames(1);
    EXPECT_EQ(icon->GetColor().a, 0.8f);
    icon->Owner()->SetActive(false);
    // Only the alpha goes to 0. Red, green and blue keep their values.
    EXPECT_EQ(icon->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(GestureTest, AFinishedParticleSystemHidesItsParentUntilTheHelperIsGone)
{
    auto* parent = NewObject("Effect");
    auto* child = parent->CreateChild("Burst");
    auto* system = child->AddComponent<engine::media::ParticleSystem>();
    // Emission of 0.1 s and a lifetime of 0.2 s let the system run for about 0.3 s. Five frames,
    // about 0.08 s, fall inside that, and the limit of 60 frames leaves ample room for the end.
    system->duration = 0.1f;
    system->startLifetime = 0.2f;
    auto* hider = child->AddComponent<HideFinishedParticles>();
    hider->parent = engine::Ref<engine::SceneObject>(parent);
    Frames(1);
    system->Play();
    Frames(5);
    EXPECT_TRUE(parent->IsActiveSelf());  // still playing
    ASSERT_TRUE(RunUntil([&] { return !parent->IsActiveSelf(); }, 60));

    parent->SetActive(true);
    // Only the helper goes. The system plays once more and has stopped after 0.5 s, but now
    // nothing hides the parent.
    engine::Destroy(hider);
    Frames(1);
    system->Play();
    Eng().RunFor(0.5);
    EXPECT_TRUE(system->IsStopped());
    EXPECT_TRUE(parent->IsActiveSelf());
}

}  // namespace tn_test
