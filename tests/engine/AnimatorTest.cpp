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

// An event is called once each time its state passes its moment: on the frame
// that reaches it, once when a long frame steps over it, not again while a
// state that does not loop holds its end, and on every pass of a loop (also
// several passes in one frame). The animator is advanced by hand here, so the
// frames' lengths are exact.
TEST_F(AnimatorTest, AnEventIsCalledOncePerPassOnTheFrameThatReachesIt)
{
    struct Case {
        const char* name;
        bool loop;
        float at;                    // the event's normalized time in a 1-second state
        std::vector<double> frames;  // seconds each
        std::vector<int> calls;      // after each frame
    };
    const Case cases[] = {
        {"the frame that passes it", false, 0.5f, {0.2, 0.2, 0.2, 0.2}, {0, 0, 1, 1}},
        {"a frame that ends on it", false, 0.5f, {0.25, 0.25, 0.25}, {0, 1, 1}},
        {"a frame that steps over it", false, 0.5f, {0.1, 0.7, 0.5}, {0, 1, 1}},
        {"the start, on the frame the state is entered", false, 0, {0.1, 0.1}, {1, 1}},
        {"the end of a state that holds it", false, 1, {0.5, 0.5, 0.5}, {0, 1, 1}},
        {"each pass of a loop", true, 0.5f, {0.4, 0.4, 0.4, 0.4}, {0, 1, 1, 2}},
        {"two passes in one long frame", true, 0.5f, {0.4, 2.0}, {0, 2}},
        {"the seam of a loop", true, 0, {0.5, 0.5, 0.5, 0.5}, {1, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        auto ctrl = std::make_shared<AnimatorController>();
        auto& base = ctrl->AddLayer("Base Layer");
        base.AddState("Idle", 1.0, true);
        base.AddState("Play", 1.0, c.loop).Event(c.at, "Count", [&calls](Animator&) { ++calls; });
        auto* a = NewObject()->AddComponent<Animator>();
        a->SetController(ctrl);
        ASSERT_TRUE(a->Play("Play"));
        for (size_t i = 0; i < c.frames.size(); ++i) {
            a->Advance(c.frames[i]);
            EXPECT_EQ(calls, c.calls[i]) << "after frame " << i + 1;
        }
    }

    // A state left at its exit time by frames that add up to a hair short of
    // its length still calls its event at the end.
    int ends = 0;
    auto ctrl = std::make_shared<AnimatorController>();
    auto& base = ctrl->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true);
    base.AddState("Play", 1.0).Event(1, "End", [&ends](Animator&) { ++ends; });
    base.AddTransition("Play", "Idle").AtExitTime();
    auto* a = NewObject()->AddComponent<Animator>();
    a->SetController(ctrl);
    a->Play("Play");
    for (int frame = 0; frame < 60 && a->GetCurrentAnimatorStateInfo().IsName("Play"); ++frame) a->Advance(1.0 / 60);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(ends, 1);
}

// Events of a state left and of the state entered in the same frame are
// called in that order, after the frame's curves; a handler may play a state,
// whose start counts from then on, and Rebind makes the default state's start
// due again.
TEST_F(AnimatorTest, EventsRunInTheOrderPassedAndAHandlerMayPlayAState)
{
    std::vector<std::string> calls;
    auto* object = NewObject("Panel");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddTrigger("Go");
    auto& base = ctrl->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true).Event(0, "IdleStart", [&](Animator&) { calls.push_back("IdleStart"); });
    base.AddState("Out", 1.0)
        .Curve(AnimatedProperty::PositionX, {{0, 0}, {1, 10}})
        .Event(0.5f, "OutHalf", [&](Animator& a) {
            calls.push_back("OutHalf at x " + std::to_string(static_cast<int>(a.Owner()->GetTransform().localPosition.x)));
        })
        .Event(1, "OutEnd", [&](Animator&) { calls.push_back("OutEnd"); });
    base.AddState("Back", 0.5).Event(0, "BackStart", [&](Animator& a) {
        calls.push_back("BackStart");
        a.Play("Idle");
    });
    base.AddTransition("Idle", "Out").When("Go");
    base.AddTransition("Out", "Back").AtExitTime();
    auto* a = object->AddComponent<Animator>();
    a->SetController(ctrl);
    a->Advance(0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"IdleStart"});
    a->SetTrigger("Go");
    a->Advance(0.1);  // into Out
    calls.clear();
    a->Advance(0.6);
    EXPECT_EQ(calls, std::vector<std::string>{"OutHalf at x 6"});  // the frame's curves are written first
    calls.clear();
    a->Advance(0.6);  // past Out's end and into Back: Back's start plays Idle
    EXPECT_EQ(calls, (std::vector<std::string>{"OutEnd", "BackStart"}));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Idle"));
    a->Advance(0.1);
    EXPECT_EQ(calls.back(), "IdleStart");
    calls.clear();
    a->Rebind();
    a->Advance(0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"IdleStart"});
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
