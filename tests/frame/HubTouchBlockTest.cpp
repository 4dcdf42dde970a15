#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/anim/Animator.h"
#include "support/game/GameFixture.h"
#include "ui/TopScreenLayer.h"

using tn_test::GameTest;

// A tap on a screen's button reaches it only while the hub's touch block is down.
TEST_F(GameTest, TouchBlockOfTheHubSwallowsTapsOnTheScreen)
{
    Boot(false);
    auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Screen", 0);
    auto* button = engine::ui::CreateButton(*canvas->Owner(), "Button");
    button->GetComponent<engine::ui::RectTransform>()->Stretch();
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    Frames(1);
    auto center = engine::ui::Screen::Size() / 2;

    {
        Common::TouchBlockRegion block;
        Eng().GetInput().QueueTap(center);
        Frames(3);
        EXPECT_EQ(clicks, 0);
    }
    Eng().GetInput().QueueTap(center);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

// The top layer's fade as the persistent scene builds it: a second cover
// and an uncover of a clear screen do nothing; the loading indicator shows on
// a covered screen until the uncovering starts.
TEST_F(GameTest, TheFadeIgnoresRepeatsAndShowsTheLoadingIndicatorOnlyWhileCovered)
{
    Boot(false);
    auto* fade = Hub().TopScreenLayer()->FadeInAndOut();
    auto* animator = fade->fadeAnimator.Get();
    auto* loading = fade->loading.Get();
    ASSERT_TRUE(animator && loading);
    using State = FadeInAndOut::FadeState;
    auto stateName = [&] { return animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Clear"); };

    // Clear: uncovering does nothing at all.
    ASSERT_EQ(fade->State(), State::None);
    auto none = fade->FadeIn();
    EXPECT_TRUE(none.IsDone());
    EXPECT_FALSE(animator->IsTriggerSet("FadeIn"));
    Frames(5);
    EXPECT_TRUE(stateName());
    EXPECT_FALSE(fade->IsFading());

    auto cover = fade->FadeOut(true);
    EXPECT_TRUE(fade->IsFading());
    Frames(2);
    auto again = fade->FadeOut(false);  // already covering: at once, no second trigger
    EXPECT_TRUE(again.IsDone());
    EXPECT_FALSE(animator->IsTriggerSet("FadeOut"));
    EXPECT_FALSE(loading->IsActiveSelf());  // shown once covered, not before
    ASSERT_TRUE(RunUntil([&] { return cover.IsDone(); }));
    EXPECT_EQ(fade->State(), State::Loop);
    EXPECT_TRUE(loading->IsActiveSelf());

    auto uncover = fade->FadeIn();
    EXPECT_FALSE(loading->IsActiveSelf());  // hidden first thing
    EXPECT_TRUE(fade->IsFading());
    ASSERT_TRUE(RunUntil([&] { return uncover.IsDone(); }));
    EXPECT_EQ(fade->State(), State::None);
    EXPECT_FALSE(fade->IsFading());
}
