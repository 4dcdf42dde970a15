// The "+N" fan-rank-point pop: one begin and one end event for any run of
// overlapping pops, the newest points shown, and an animator that never
// reaches its states does not keep the pop up for ever.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "shop/FrpAdditionPop.h"
#include "ui/MenuRoot.h"
#include "support/EngineFixture.h"

namespace {

// The header's pop as the game ships it (hidden in "Reset"; "Enter" takes
// 0.25 s to "Loop", "Exit" 0.25 s back), or one whose opening never reaches
// "Loop" (an animation that does not end as its code expects).
std::shared_ptr<const engine::AnimatorController> PopController(bool reachesLoop = true)
{
    if (reachesLoop) return MenuPopAnimation();
    auto broken = std::make_shared<engine::AnimatorController>(*MenuPopAnimation());
    auto& transitions = broken->layers.front().transitions;
    std::erase_if(transitions, [](const engine::AnimatorTransition& t) { return t.from == "Enter" && t.to == "Loop"; });
    return broken;
}

class FrpAdditionPopTest : public tn_test::EngineTest {
protected:
    FrpAdditionPop* MakePop(bool reachesLoop = true)
    {
        auto* object = NewObject("FrpAdditionPop");
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetController(PopController(reachesLoop));
        auto* pop = object->AddComponent<FrpAdditionPop>();
        pop->animator = engine::Ref<engine::Animator>(animator);
        pop->pointText = engine::Ref<engine::ui::Text>(object->CreateChild("PointText")->AddComponent<engine::ui::Text>());
        pop->OnBeginAnimation().Add([this] { ++begins; });
        pop->OnEndAnimation().Add([this] { ++ends; });
        Frames(1);
        return pop;
    }
    double Now() { return Eng().GetTime().UnscaledTimeSinceStart(); }

    int begins = 0;
    int ends = 0;
};

}  // namespace

TEST_F(FrpAdditionPopTest, OverlappingPopsBeginOnceAndEndOnceAfterTheLast)
{
    auto* pop = MakePop();
    pop->AddFanrankPoint(100);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(pop->pointText->GetText(), "+100");
    Eng().RunFor(1.0);
    double second = Now();
    pop->AddFanrankPoint(40);
    Frames(1);
    EXPECT_EQ(pop->pointText->GetText(), "+40");
    Frames(1);
    EXPECT_EQ(pop->animator->GetCurrentAnimatorStateInfo().name, "Enter");  // started over from "Reset"
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 1000));
    // 5 s up plus coming in and going out, counted from the second call.
    EXPECT_NEAR(Now() - second, 5.5, 0.1);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(pop->IsShowing());
}

TEST_F(FrpAdditionPopTest, CallsInOneFrameShowTheNewest)
{
    auto* pop = MakePop();
    pop->AddFanrankPoint(100);
    Frames(10);
    pop->AddFanrankPoint(1);
    pop->AddFanrankPoint(2);
    pop->AddFanrankPoint(3);
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 1000));
    EXPECT_EQ(pop->pointText->GetText(), "+3");
    Frames(600);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);

    // A new pop after the last ended begins again.
    pop->AddFanrankPoint(5);
    EXPECT_EQ(begins, 2);
}

TEST_F(FrpAdditionPopTest, AnimatorThatNeverReachesLoopEndsThePopWithinItsBound)
{
    auto* pop = MakePop(false);
    double start = Now();
    pop->AddFanrankPoint(7);
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 60 * 20));
    EXPECT_LT(Now() - start, engine::kStateWaitSeconds + pop->loopTime + engine::kStateWaitSeconds + 0.1);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "\"Loop\""));
}

TEST_F(FrpAdditionPopTest, DestroyedWhileShowingRaisesNoEnd)
{
    auto* pop = MakePop();
    pop->AddFanrankPoint(9);
    Frames(30);
    engine::Destroy(pop->Owner());
    Frames(600);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
}
