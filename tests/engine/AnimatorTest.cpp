#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AnimatorTest : public tn_test::EngineTest {
protected:
    Animator* MakeWindow()
    {
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddTrigger("Open");
        ctrl->AddBool("Flag");
        auto& base = ctrl->AddLayer("Base Layer");
        base.AddState("Closed", 1.0, true);
        base.AddState("Opening", 0.5);
        base.AddState("Opened", 1.0, true);
        base.AddState("Busy", 1.0, true);
        base.AddTransition("Closed", "Opening").When("Open");
        base.AddTransition("Opening", "Opened").AtExitTime(1.0);
        base.AddTransition("", "Busy").When("Flag");
        auto* animator = NewObject()->AddComponent<Animator>();
        animator->SetController(ctrl);
        return animator;
    }
};

}  // namespace

TEST_F(AnimatorTest, TriggerStartsAStateThatEndsAtItsExitTime)
{
    auto* a = MakeWindow();
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Base Layer.Closed"));
    a->SetTrigger("Open");
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Opening"));
    EXPECT_FALSE(a->IsTriggerSet("Open"));  // used up
    Frames(29);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Opening"));
    Frames(1);
    auto info = a->GetCurrentAnimatorStateInfo();
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Opened"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Opened"));
}

TEST_F(AnimatorTest, AnyStateTransitionOnABool)
{
    auto* a = MakeWindow();
    a->SetBool("Flag", true);
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Busy"));
    Frames(3);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Busy"));  // no re-entry
    EXPECT_GT(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0);
}

TEST_F(AnimatorTest, WaitForAStateThatNeverComesEndsAtItsBoundAndLogs)
{
    auto* a = MakeWindow();
    auto wait = WaitForState(Ref<Animator>(a), Animator::StringToHash("Base Layer.Nowhere"), 0.5, "test fade");
    Frames(29);
    EXPECT_FALSE(wait.IsDone());
    Frames(2);
    ASSERT_TRUE(wait.IsDone());
    EXPECT_FALSE(wait.Result());
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "test fade"));
}

TEST_F(AnimatorTest, WaitForStateByNameEndsWhenReachedOrWithOperationCanceled)
{
    auto* a = MakeWindow();
    auto opened = WaitForState(Ref<Animator>(a), std::string("Opened"), 5, "test window");
    CancellationSource source;
    auto busy = WaitForState(Ref<Animator>(a), std::string("Busy"), 5, "test window", 0, source.Token());
    a->SetTrigger("Open");
    Frames(32);
    ASSERT_TRUE(opened.IsDone());
    EXPECT_TRUE(opened.Result());
    EXPECT_FALSE(busy.IsDone());
    source.Cancel();
    Frames(1);
    ASSERT_TRUE(busy.IsDone());
    EXPECT_THROW(busy.Result(), OperationCanceled);
}

TEST_F(AnimatorTest, ScaledAnimatorStopsAtTimeScaleZeroUnscaledDoesNot)
{
    auto* scaled = MakeWindow();
    auto* unscaled = MakeWindow();
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    scaled->SetTrigger("Open");
    unscaled->SetTrigger("Open");
    Frames(1);
    Eng().GetTime().SetTimeScale(0);
    Frames(40);
    EXPECT_TRUE(scaled->GetCurrentAnimatorStateInfo().IsName("Opening"));
    EXPECT_TRUE(unscaled->GetCurrentAnimatorStateInfo().IsName("Opened"));
}

namespace {

// An image under a panel: the panel scales open over one second and then
// holds; a looping state turns it and blinks the child.
struct CurvedPanel {
    SceneObject* panel;
    ui::Image* image;
    Animator* animator;
};

CurvedPanel MakeCurvedPanel(SceneObject* object)
{
    auto* child = object->CreateChild("Picture");
    child->AddComponent<ui::RectTransform>();
    auto* image = child->AddComponent<ui::Image>();
    object->AddComponent<ui::CanvasGroup>();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddTrigger("Spin");
    ctrl->AddFloat("Speed", 1);
    auto& base = ctrl->AddLayer("Base Layer");
    base.AddState("Open", 1.0)
        .Curve(AnimatedProperty::Scale, {{0, 0.5f}, {0.5, 0.9f}, {1, 1}})
        .Curve(AnimatedProperty::ColorA, {{0, 0}, {1, 1}}, "Picture")
        .Curve(AnimatedProperty::FillAmount, {{0, 0}, {1, 1}}, "Picture")
        .Curve(AnimatedProperty::PositionY, {{0, -100}, {1, 0}}, "Picture")  // a RectTransform: its anchored position
        .Curve(AnimatedProperty::GroupAlpha, {{0, 0}, {1, 1}});
    base.AddState("Spin", 1.0, true)
        .SetSpeedParameter("Speed")
        .Curve(AnimatedProperty::RotationZ, {{0, 0}, {1, 360}})
        .Curve(AnimatedProperty::Active, {{0, 1}, {0.5, 0}}, "Picture");
    base.AddTransition("", "Spin").When("Spin");
    auto* animator = object->AddComponent<Animator>();
    animator->SetController(ctrl);
    return {object, image, animator};
}

}  // namespace

TEST_F(AnimatorTest, CurvesSetTheirPropertiesAsTheStateAdvancesAndHoldAtTheEnd)
{
    auto p = MakeCurvedPanel(NewObject("Panel"));
    p.image->SetType(ui::Image::Type::Filled);
    struct Case {
        int frames;  // since the start, at 60 a second
        float scale, alpha;
    };
    int done = 0;
    for (Case c : {Case{15, 0.7f, 0.25f}, Case{30, 0.9f, 0.5f}, Case{60, 1.0f, 1.0f}, Case{120, 1.0f, 1.0f}}) {
        Frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(p.panel->GetTransform().localScale.x, c.scale, 1e-3) << c.frames;
        EXPECT_NEAR(p.panel->GetTransform().localScale.y, c.scale, 1e-3) << c.frames;
        EXPECT_NEAR(p.image->GetColor().a, c.alpha, 1e-3) << c.frames;
        EXPECT_NEAR(p.image->FillAmount(), c.alpha, 1e-3) << c.frames;
        EXPECT_NEAR(p.panel->GetComponent<ui::CanvasGroup>()->Alpha(), c.alpha, 1e-3) << c.frames;
        EXPECT_NEAR(p.image->GetComponent<ui::RectTransform>()->AnchoredPosition().y, -100 + 100 * c.alpha, 1e-2)
            << c.frames;
    }
    EXPECT_EQ(p.image->GetColor().r, 1.0f);  // an alpha curve leaves the other channels alone
}

TEST_F(AnimatorTest, LoopingCurvesRepeatAndTheSpeedParameterScalesTheState)
{
    auto p = MakeCurvedPanel(NewObject("Panel"));
    p.animator->SetTrigger("Spin");
    Frames(1);  // enters Spin at time 0
    auto angle = [&] {
        float z = p.panel->GetTransform().localRotation.EulerAngles().z;
        return z < 0 ? z + 360 : z;
    };
    Frames(15);
    EXPECT_NEAR(angle(), 90, 0.5);
    EXPECT_TRUE(p.image->Owner()->IsActiveSelf());
    Frames(30);  // 0.75 of the turn: the child is off for the second half
    EXPECT_NEAR(angle(), 270, 0.5);
    EXPECT_FALSE(p.image->Owner()->IsActiveSelf());
    Frames(30);  // wrapped to 0.25
    EXPECT_NEAR(angle(), 90, 0.5);
    EXPECT_TRUE(p.image->Owner()->IsActiveSelf());

    p.animator->SetFloat("Speed", 2);
    Frames(15);  // a quarter second at twice the speed: half a turn
    EXPECT_NEAR(angle(), 270, 0.5);
    p.animator->SetFloat("Speed", 0);
    Frames(30);
    EXPECT_NEAR(angle(), 270, 0.5);
    EXPECT_NEAR(p.animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.75, 1e-6);
}

TEST_F(AnimatorTest, ASpeedParameterGatesTheExitTime)
{
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddFloat("Speed");  // 0 until a script sets it
    auto& base = ctrl->AddLayer("Base Layer");
    base.AddState("Play", 1.0).SetSpeedParameter("Speed");
    base.AddState("Done", 1.0, true);
    base.AddTransition("Play", "Done").AtExitTime();
    auto* a = NewObject()->AddComponent<Animator>();
    a->SetController(ctrl);
    Frames(90);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Play"));
    a->SetFloat("Speed", 4);
    Frames(14);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Play"));
    Frames(2);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Done"));
}

TEST_F(AnimatorTest, AnAnimatorMaySwitchItsOwnObjectOff)
{
    auto ctrl = std::make_shared<AnimatorController>();
    auto& base = ctrl->AddLayer("Base Layer");
    base.AddState("WalkOff", 0.5).Curve(AnimatedProperty::Active, {{0, 1}, {1, 0}});
    auto* object = NewObject("Figure");
    object->AddComponent<Animator>()->SetController(ctrl);
    Frames(29);
    EXPECT_TRUE(object->IsActiveSelf());
    Frames(2);
    EXPECT_FALSE(object->IsActiveSelf());
}

TEST_F(AnimatorTest, PlayOnLayerMinusOneTakesTheFirstLayerWithTheState)
{
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddLayer("Base Layer").AddState("Idle", 1.0, true);
    auto& face = ctrl->AddLayer("Face");
    face.AddState("Still", 1.0, true);
    face.AddState("Smile", 2.0, true);
    auto* a = NewObject()->AddComponent<Animator>();
    a->SetController(ctrl);
    EXPECT_FALSE(a->Play("Smile", 0)) << "layer 0 has no such state";
    EXPECT_TRUE(a->Play("Smile", -1, 0.5));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Face.Smile"));
    EXPECT_DOUBLE_EQ(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "the other layers stay";
    EXPECT_FALSE(a->Play("Nowhere", -1));
    EXPECT_FALSE(a->Play("Smile", 2)) << "no third layer";
}
