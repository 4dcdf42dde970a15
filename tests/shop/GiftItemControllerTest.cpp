// The gift object's animation, with the animation the game ships: the cat's
// animation root rides the gift's pivot for the cat's own state, moving with
// it, while a heart follows the cat, and is handed back when the animator is
// back in "Reset"; a cancelled animation hands it back at once and ends
// normally.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Cancellation.h"
#include "home/HomeAnimations.h"
#include "shop/GiftItemController.h"
#include "ui/TraceTargetTransform.h"
#include "support/EngineFixture.h"

namespace {

class GiftItemControllerTest : public tn_test::EngineTest {
protected:
    GiftItemControllerTest()
    {
        auto* root = NewObject("Gift");
        gift = root->AddComponent<GiftItemController>();
        animator = root->AddComponent<engine::Animator>();
        animator->SetController(Interior::GiftAnimation());
        animator->SetEnabled(false);
        gift->animator = engine::Ref<engine::Animator>(animator);
        pivot = root->CreateChild("ActionPivot");
        pivot->GetTransform().localPosition = {0.9f, 0, 0};
        gift->actionPivot = engine::Ref<engine::SceneObject>(pivot);
        root->CreateChild("Model");
        heart = Interior::AddCatFollower(*root, "Heart0", *root);
        gift->traceTargetTransforms.emplace_back(heart);
        cat = NewObject("Cat");
        animRoot = cat->CreateChild("AnimRoot");
        animRoot->GetTransform().localPosition = {0, 0.5f, 0};
        animRoot->CreateChild("Body");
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
    TraceTargetTransform* heart = nullptr;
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

// The gift's animation moves the cat on the pivot (its body animator is off
// meanwhile) and its events point the heart at the cat and let it go again.
TEST_F(GiftItemControllerTest, TheCatMovesWithTheGiftWhileAHeartFollowsIt)
{
    auto play = gift->PlayAnimation(engine::Ref<engine::SceneObject>(animRoot), {}, 1);
    ASSERT_TRUE(RunUntil([&] { return State() == "Play1"; }, 120));
    float highest = 0;
    bool targeted = false, followed = true;
    while (!play.IsDone() && State() == "Play1") {
        Frames(1);
        highest = std::max(highest, animRoot->GetTransform().localPosition.y);
        targeted = targeted || heart->TargetTransform() == animRoot;
        if (heart->Owner()->IsActiveSelf()) {
            engine::Vec3 over = animRoot->WorldPosition() + engine::Vec3{0, 1.7f, 0};
            followed = followed && engine::Vec3::Distance(heart->Owner()->WorldPosition(), over) < 0.35f;  // a frame behind at most
        }
    }
    EXPECT_GT(highest, 0.5f);  // the cat jumps for joy
    EXPECT_TRUE(targeted);
    EXPECT_TRUE(followed);
    ASSERT_TRUE(RunUntil([&] { return play.IsDone(); }, 300));
    EXPECT_EQ(heart->TargetTransform(), nullptr);  // let go at the end of the state
    EXPECT_FALSE(heart->Owner()->IsActiveSelf());
}
