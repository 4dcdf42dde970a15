// The gift object's animation: the cat's animation root rides the gift's
// pivot for the cat's own state and is handed back when the animator is back
// in "Reset"; a cancelled animation hands it back at once and ends normally.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Cancellation.h"
#include "shop/GiftItemController.h"
#include "support/EngineFixture.h"

namespace {

// "Reset" → "Play"+i by the trigger and the cat's index, 0.5 s, back to "Reset".
std::shared_ptr<const engine::AnimatorController> GiftController()
{
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddInt("CharaIndex");
    c->AddTrigger("Play");
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Reset", 1.0, true);
    for (int i = 0; i < 5; ++i) {
        const std::string play = "Play" + std::to_string(i);
        base.AddState(play, 0.5);
        base.AddTransition("Reset", play).When("Play").When("CharaIndex", engine::AnimatorCondition::Mode::Equals, i);
        base.AddTransition(play, "Reset").AtExitTime();
    }
    return c;
}

class GiftItemControllerTest : public tn_test::EngineTest {
protected:
    GiftItemControllerTest()
    {
        auto* root = NewObject("Gift");
        gift = root->AddComponent<GiftItemController>();
        animator = root->AddComponent<engine::Animator>();
        animator->SetController(GiftController());
        animator->SetEnabled(false);
        gift->animator = engine::Ref<engine::Animator>(animator);
        pivot = root->CreateChild("ActionPivot");
        pivot->GetTransform().localPosition = {0.9f, 0, 0};
        gift->actionPivot = engine::Ref<engine::SceneObject>(pivot);
        cat = NewObject("Cat");
        animRoot = cat->CreateChild("AnimRoot");
        animRoot->GetTransform().localPosition = {0, 0.5f, 0};
        Frames(1);
    }
    std::string State() const
    {
        auto info = animator->GetCurrentAnimatorStateInfo(0);
        for (int i = 0; i < 5; ++i)
            if (info.IsName("Play" + std::to_string(i))) return "Play" + std::to_string(i);
        return info.IsName("Reset") ? "Reset" : "?";
    }
    // The root is the cat's again, at its origin, and the gift's animator rests.
    void ExpectHandedBack()
    {
        EXPECT_EQ(animRoot->Parent(), cat);
        EXPECT_EQ(animRoot->GetTransform().localPosition, (engine::Vec3{0, 0, 0}));
        EXPECT_FALSE(animator->IsEnabled());
    }

    GiftItemController* gift = nullptr;
    engine::Animator* animator = nullptr;
    engine::SceneObject* pivot = nullptr;
    engine::SceneObject* cat = nullptr;
    engine::SceneObject* animRoot = nullptr;
};

}  // namespace

TEST_F(GiftItemControllerTest, EachCatPlaysItsOwnStateOnThePivotAndGetsItsRootBack)
{
    for (int index : {0, 3}) {
        auto play = gift->PlayAnimation(engine::Ref<engine::SceneObject>(animRoot), {}, index);
        ASSERT_TRUE(RunUntil([&] { return State() == "Play" + std::to_string(index); }, 120)) << index;
        EXPECT_EQ(animRoot->Parent(), pivot);
        EXPECT_TRUE(animator->IsEnabled());
        ASSERT_TRUE(RunUntil([&] { return play.IsDone(); }, 300)) << index;
        ExpectHandedBack();
    }
}

TEST_F(GiftItemControllerTest, ACancelledAnimationHandsTheRootBackAtOnceAndEndsNormally)
{
    engine::CancellationSource source;
    auto play = gift->PlayAnimation(engine::Ref<engine::SceneObject>(animRoot), source.Token(), 2);
    ASSERT_TRUE(RunUntil([&] { return State() == "Play2"; }, 120));
    source.Cancel();
    ASSERT_TRUE(RunUntil([&] { return play.IsDone(); }, 5));
    EXPECT_FALSE(play.IsFaulted());
    ExpectHandedBack();
}
