#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "engine/anim/Animator.h"
#include "engine/render/Renderer.h"
#include "frame/ModalLayer.h"
#include "server/Network.h"
#include "support/game/GameFixture.h"
#include "support/game/Legibility.h"
#include "support/game/ScreenPlayer.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"

#include <filesystem>

using tn_test::GameTest;

namespace {

std::unique_ptr<engine::render::Renderer> Renderer()
{
    std::string error;
    auto renderer = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
    EXPECT_TRUE(renderer) << error;
    return renderer;
}

// A screen that is one button over the whole screen; its clicks are counted.
void AddScreenButton(engine::Scene& scene, int& clicks)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "Screen", 0);
    auto* button = engine::ui::CreateButton(*canvas->Owner(), "Button");
    button->GetComponent<engine::ui::RectTransform>()->Stretch();
    button->OnClick().Add([&clicks] { ++clicks; });
}

}  // namespace

// A tap on a screen's button reaches it only while the hub's touch block is down.
TEST_F(GameTest, TouchBlockOfTheHubSwallowsTapsOnTheScreen)
{
    Boot(false);
    int clicks = 0;
    AddScreenButton(TestScene(), clicks);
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

// The error window of a request made while a screen holds its touch block
// and has not faded in yet (a start routine's first request): it is drawn
// over the covered screen and takes the player's taps through the hit test,
// while the screen under it takes none. Half-shown, it takes none either.
TEST_F(GameTest, AnErrorWindowTakesTapsWhateverBlockAScreenHolds)
{
    Boot(false);
    int clicks = 0;
    AddScreenButton(TestScene(), clicks);
    auto* fade = Hub().TopScreenLayer()->FadeInAndOut();
    auto cover = fade->FadeOut(true);
    ASSERT_TRUE(RunUntil([&] { return cover.IsDone(); }));

    Common::TouchBlockRegion screensBlock;
    tn_test::ScreenPlayer player(Eng());
    auto choice = Network::OpenErrorWindow(Network::WindowButtons::RebootRetry, Network::ErrorTitle, Network::Error_0000);
    bool tappableTooEarly = false;
    auto* error = Hub().MenuLayerRoot()->ErrorModalLayer();
    ASSERT_TRUE(RunUntil([&] {
        auto retry = player.Find("リトライ");
        const bool opening = error->PeekContent() && Hub().IsEnableTouchBlock() && Hub().TouchBlockCount() > 1;
        if (retry && retry->reachable && opening) tappableTooEarly = true;
        return retry && retry->reachable;
    }));
    EXPECT_FALSE(tappableTooEarly) << "a tap reached the window while it opened";
    EXPECT_TRUE(player.Shows(Network::Error_0000));

    auto renderer = Renderer();
    auto* window = error->PeekContent()->Owner();
    EXPECT_EQ(tn_test::IllegibleTexts(*renderer, *window), "");
    std::string saveError;
    std::filesystem::create_directories(TN_BINARY_DIR "/test-output/frame");
    EXPECT_TRUE(renderer->SavePng(TN_BINARY_DIR "/test-output/frame/ErrorWindowOverACoveredScreen.png", &saveError))
        << saveError;

    player.TapAt({5, 5});  // beside the window: the stack's background takes it
    Frames(30);
    EXPECT_FALSE(choice.IsDone());
    ASSERT_TRUE(player.Tap("リトライ")) << player.Describe();
    ASSERT_TRUE(RunUntil([&] { return choice.IsDone(); }));
    EXPECT_EQ(choice.Result(), SystemWindowDialogResult::Retry);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Hub().TouchBlockCount(), 1) << "the screen's block was never lifted";
}
