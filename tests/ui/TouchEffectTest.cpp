#include <gtest/gtest.h>

#include "GestureFixture.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/media/ParticleSystem.h"
#include "ui/TouchEffects.h"

using engine::Vec2;
using engine::Vec3;
using engine::media::ParticleSystem;

namespace tn_test {
namespace {

class TouchEffectTest : public GestureTest {
protected:
    TouchEffectTest()
    {
        auto& t = engine::assets::ObjectTemplates::Shared();
        t.Register("Effects/Hold", [](engine::SceneObject& o) { o.AddComponent<ParticleSystem>()->loop = true; });
        t.Register("Effects/Touch", [](engine::SceneObject& o) { o.AddComponent<ParticleSystem>(); });
    }
    ~TouchEffectTest() override { engine::assets::ObjectTemplates::Shared().Clear(); }

    // A canvas object of 1920 × 1080 units with its recognizer and effects.
    TouchEffectCanvas* MakeCanvas()
    {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "TouchEffectCanvas");
        auto* o = canvas->Owner();
        o->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({1920, 1080});
        o->AddComponent<TouchGestureRecognizer>();
        auto* fx = o->AddComponent<TouchEffectCanvas>();
        fx->holdParticle.key = "Effects/Hold";
        fx->touchParticle.key = "Effects/Touch";
        Frames(1);
        return fx;
    }
};

TEST_F(TouchEffectTest, PressPlaysBothEffectsAndTheHoldFollowsTheFinger)
{
    auto* fx = MakeCanvas();
    ASSERT_TRUE(fx->IsEnabled());
    ASSERT_NE(fx->Hold(2), nullptr);
    ASSERT_NE(fx->TouchAt(2), nullptr);
    In().QueueTouchDown(2, {540, 960});  // the screen's centre
    Frames(1);
    EXPECT_TRUE(fx->TouchAt(2)->IsPlaying());
    EXPECT_TRUE(fx->Hold(2)->IsPlaying());
    EXPECT_EQ(fx->Hold(2)->Owner()->GetTransform().localPosition.x, 0);
    In().QueueTouchMove(2, {1080, 1920});
    Frames(1);
    Vec3 at = fx->Hold(2)->Owner()->GetTransform().localPosition;
    EXPECT_FLOAT_EQ(at.x, fx->CanvasSize().x / 2);
    EXPECT_FLOAT_EQ(at.y, fx->CanvasSize().y / 2);
    // A forced release stops the hold in the canvas's lower left corner.
    In().SetApplicationFocus(false);
    at = fx->Hold(2)->Owner()->GetTransform().localPosition;
    EXPECT_FLOAT_EQ(at.x, -fx->CanvasSize().x / 2);
    EXPECT_FLOAT_EQ(at.y, -fx->CanvasSize().y / 2);
    EXPECT_FALSE(fx->Hold(2)->IsPlaying());
    In().SetApplicationFocus(true);
}

TEST_F(TouchEffectTest, FourthFingerShowsNothingAndSwitchingOffTwiceChangesNothing)
{
    auto* fx = MakeCanvas();
    In().QueueTouchDown(3, {100, 100});
    Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fx->TouchAt(i)->PlayCount(), 0);
    fx->SetEffectEnable(false);
    fx->SetEffectEnable(false);
    EXPECT_FALSE(fx->IsEnabled());
    EXPECT_EQ(fx->Hold(0)->StopCount(), 1);  // one stop, from the first call
    In().QueueTouchDown(0, {100, 100});
    Frames(1);
    EXPECT_EQ(fx->TouchAt(0)->PlayCount(), 0);
    fx->SetEffectEnable(true);
    In().QueueTouchUp(0, {100, 100});
    Frames(2);
    In().QueueTouchDown(1, {100, 100});
    Frames(1);
    EXPECT_EQ(fx->TouchAt(1)->PlayCount(), 1);  // subscribed once
}

TEST(ConvertPosition, MapsTheScreenOntoTheCanvasAroundItsCentre)
{
    engine::ui::Screen::Reset();  // 1080 × 1920
    Vec3 p = TouchEffectCanvas::ConvertPosition({270, 1440}, {1080, 1920});
    EXPECT_FLOAT_EQ(p.x, -270);
    EXPECT_FLOAT_EQ(p.y, 480);
    EXPECT_EQ(p.z, 0);
}

class SwipeTest : public GestureTest {
protected:
    SwipeGestureRecognizer* MakeSwipe(bool useMinTime)
    {
        auto* o = NewObject("Swipe");
        o->SetActive(false);
        o->AddComponent<TouchGestureRecognizer>();
        auto* s = o->AddComponent<SwipeGestureRecognizer>();
        s->useMinTime = useMinTime;
        o->SetActive(true);
        s->Swiped.Add([this](float a) { angles.push_back(a); });
        s->Released.Add([this] { ++releases; });
        Frames(1);
        return s;
    }
    std::vector<float> angles;
    int releases = 0;
};

TEST_F(SwipeTest, AngleIsClockwiseFromUp)
{
    auto* s = MakeSwipe(false);
    In().QueueTouchDown(0, {500, 500});
    Frames(1);
    struct Case {
        Vec3 to;
        float angle;
    };
    for (auto c : {Case{{500, 600, 0}, 0}, Case{{600, 500, 0}, 90}, Case{{500, 400, 0}, 180},
                   Case{{400, 500, 0}, 270}, Case{{400, 600, 0}, 315}})
        EXPECT_NEAR(s->GetSwipeAngle(c.to), c.angle, 1e-3) << c.to.x << "," << c.to.y;
}

TEST_F(SwipeTest, DragPastTheDistanceSwipesEachTimeAndReleaseIsPassedOn)
{
    auto* s = MakeSwipe(false);
    EXPECT_NEAR(s->PxPerCm(), 420 / 2.54, 1e-3);
    In().QueueTouchDown(0, {500, 500});
    Frames(1);
    In().QueueTouchMove(0, {500, 550});  // under 1 cm
    Frames(1);
    EXPECT_TRUE(angles.empty());
    In().QueueTouchMove(0, {700, 500});
    Frames(1);
    In().QueueTouchMove(0, {750, 500});
    Frames(1);
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_NEAR(angles[0], 90, 1e-3);
    In().QueueTouchUp(0, {750, 500});
    Frames(1);
    EXPECT_EQ(releases, 1);
}

TEST_F(SwipeTest, WithMinTimeALateDragDoesNotSwipe)
{
    for (bool useMinTime : {true, false}) {
        SCOPED_TRACE(useMinTime);
        angles.clear();
        auto* s = MakeSwipe(useMinTime);
        In().QueueTouchDown(0, {500, 500});
        Frames(1);
        Frames(8);  // 0.15 s at 60 frames a second
        In().QueueTouchMove(0, {500, 900});
        Frames(1);
        EXPECT_EQ(angles.size(), useMinTime ? 0u : 1u);
        In().QueueTouchUp(0, {500, 900});
        Frames(1);
        s->Owner()->SetActive(false);  // the next round has a fresh pair
    }
}

TEST(SwipeRecognizerHelper, FirstSectorHoldingTheAngleWins)
{
    SwipeRecognizerHelper h;
    h.anglePropertys = {{45, 0}, {45, 350}, {45, 180}};
    struct Case {
        float in;
        bool found;
        float angle;
        int index;
    };
    for (auto c : {Case{350, true, 0, 0}, Case{10, true, 0, 0}, Case{180, true, 180, 2}, Case{306, true, 350, 1},
                   Case{90, false, 0, 3}}) {
        float angle = -1;
        int index = -1;
        EXPECT_EQ(h.IsAngleInRange(c.in, angle, index), c.found) << c.in;
        EXPECT_EQ(angle, c.angle) << c.in;
        EXPECT_EQ(index, c.index) << c.in;
    }
    SwipeRecognizerHelper empty;
    float angle = -1;
    int index = -1;
    EXPECT_FALSE(empty.IsAngleInRange(10, angle, index));
    EXPECT_EQ(index, 0);
}

TEST_F(GestureTest, ParticlesLiveTheirTimeAndTheHelperHidesTheParentWhenDone)
{
    auto* parent = NewObject("Effect");
    auto* child = parent->CreateChild("Particles");
    auto* ps = child->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->startLifetime = 0.25f;
    ps->burstCount = 3;
    auto* hide = child->AddComponent<HideFinishedParticles>();
    hide->parent = engine::Ref<engine::SceneObject>(parent);
    Frames(1);
    ps->Play();
    EXPECT_EQ(ps->AliveCount(), 3);
    Frames(18);  // 0.3 s: the burst is gone, the emission goes on
    EXPECT_EQ(ps->AliveCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(parent->IsActiveSelf());
    Frames(15);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_FALSE(parent->IsActiveSelf());
}

TEST_F(GestureTest, AlphaFixerClearsOnlyTheAlpha)
{
    auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas");
    auto* img = engine::ui::CreateImage(*canvas->Owner(), "Icon");
    img->SetColor({0.2f, 0.4f, 0.6f, 1});
    img->Owner()->AddComponent<TouchIconAlphaFixer>()->image = engine::Ref<engine::ui::Image>(img);
    img->Owner()->SetActive(false);
    EXPECT_FLOAT_EQ(img->GetColor().a, 0);
    EXPECT_FLOAT_EQ(img->GetColor().g, 0.4f);
}

}  // namespace
}  // namespace tn_test
