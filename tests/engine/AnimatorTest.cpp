#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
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
