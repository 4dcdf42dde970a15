/*
 * Opens tutorial windows with three, one and no pages and works them with taps sent through the
 * engine's input. The fixture logs a player in on the hub and registers one page template for each
 * count, which the test then opens by reference. Each test waits until the window can be tapped,
 * turns or closes it and waits for the task to end. Closing sends tutorial/update, and the outcome
 * of that call decides whether the step is marked in the hub's user data, which in turn decides
 * whether the window opens again.
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "frame/ModalLayer.h"
#include "frame/TutorialWindow.h"
#include "savedata/UserData.h"
#include "ui/MenuRoot.h"
#include "ui/TabButtons.h"

using namespace tn_test;
using TN::Data::TutorialStepType;

namespace {

class TutorialWindowTest : public ServerTest {
protected:
    TutorialWindowTest()
    {
        Hub().SetNetwork(NewPlayer());
        // Just the introduction is marked, so Home and Shop are still open and their windows are
        // shown.
        Hub().UserData()->StateInfo.TutorialStep = TutorialStepType::IntroductionAdv;
        for (int count : {0, 1, 3}) {
            // The count is captured by value because the template is built later, when the loop
            // variable no longer exists.
            engine::assets::ObjectTemplates::Shared().Register("Pages" + std::to_string(count), [count](engine::SceneObject& root) {
                root.AddComponent<engine::ui::RectTransform>();
                auto* info = root.AddComponent<TutorialInfo>();
                info->tutorialName = "ホーム";
                // With a count of 0 the list stays empty, which is the case of a window without
                // pages.
                for (int i = 0; i < count; ++i) info->pages.emplace_back(root.CreateChild("Page" + std::to_string(i)));
            });
        }
    }
    ~TutorialWindowTest() override
    {
        // The templates are registered in a shared store and would outlive the test.
        for (int count : {0, 1, 3}) engine::assets::ObjectTemplates::Shared().Unregister("Pages" + std::to_string(count));
    }
    engine::assets::TemplateReference Pages(int count) { return {"Pages" + std::to_string(count)}; }
    TutorialWindow* Window() { return TestWindowOf(*Hub().MenuLayerRoot()->ModalLayer()); }
    static TutorialWindow* TestWindowOf(ModalLayer& layer) { return layer.Owner()->GetComponentInChildren<TutorialWindow>(); }
    // Three things have to hold before a tap: the window exists, the modal layer contains it and
    // the hub has lifted its touch block.
    bool Ready() { return Window() && Hub().MenuLayerRoot()->ModalLayer()->Contains(Window()) && !Hub().IsEnableTouchBlock(); }
    void TapButton(engine::ui::Button* b)
    {
        // A tap at the button's centre goes through the input queue, unlike a direct Click(). The
        // frames after it give the input time to arrive.
        Eng().GetInput().QueueTap(b->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
        Frames(3);
    }
    std::string PageText() { return Window()->pageText->GetText(); }
    bool Shown(engine::ui::Button* b) { return b->Owner()->IsActiveSelf(); }
};

}  // namespace

TEST_F(TutorialWindowTest, ThreePagesAreTurnedAndClosingReportsTheStep)
{
    auto tutorial = TutorialWindowManager::OpenTutorialWindow(Pages(3), TutorialStepType::Home);
    ASSERT_TRUE(RunUntil([&] { return Ready(); }));
    auto* w = Window();
    EXPECT_EQ(w->titleText->GetText(), "ホーム");
    EXPECT_EQ(PageText(), "1/3");
    EXPECT_FALSE(w->backButton->IsInteractable());  // gray on the first page
    // Two taps lead from 1/3 over 2/3 to 3/3, where the next button gives way to the close button.
    // Going back swaps them again.
    TapButton(w->nextButton.Get());
    TapButton(w->nextButton.Get());
    EXPECT_EQ(PageText(), "3/3");
    EXPECT_FALSE(Shown(w->nextButton.Get()));
    EXPECT_TRUE(Shown(w->closeButton.Get()));
    TapButton(w->backButton.Get());
    EXPECT_EQ(PageText(), "2/3");
    EXPECT_TRUE(Shown(w->nextButton.Get()));
    EXPECT_FALSE(Shown(w->closeButton.Get()));
    TapButton(w->nextButton.Get());
    // Cleared just before closing, so the list of calls holds the report of the step and nothing
    // from the login.
    server.Clear();
    TapButton(w->closeButton.Get());
    ASSERT_TRUE(RunUntil([&] { return tutorial.IsDone(); }, 1200));
    EXPECT_TRUE(TN::Data::HasFlag(Hub().UserData()->StateInfo.TutorialStep, TutorialStepType::Home));
    EXPECT_EQ(CallPaths(), std::vector<std::string>{"tutorial/update"});
    Frames(1);
    EXPECT_EQ(Window(), nullptr);  // the copy is gone

    // Done: the next call shows nothing and ends at once.
    auto again = TutorialWindowManager::OpenTutorialWindow(Pages(3), TutorialStepType::Home);
    // No frame is stepped in between: the task has to be finished when the call returns.
    EXPECT_TRUE(again.IsDone());
}

TEST_F(TutorialWindowTest, OnePageAndNoPageCanBeClosed)
{
    // Both rounds use the Shop step. That works because the report fails and leaves the step
    // unmarked; after a success the second window would not open.
    for (int count : {1, 0}) {
        auto tutorial = TutorialWindowManager::OpenTutorialWindow(Pages(count), TutorialStepType::Shop);
        ASSERT_TRUE(RunUntil([&] { return Ready(); }));
        auto* w = Window();
        EXPECT_FALSE(Shown(w->nextButton.Get()));
        EXPECT_TRUE(Shown(w->closeButton.Get()));
        EXPECT_TRUE(w->closeButton->IsInteractable());
        if (count == 1) {
            EXPECT_EQ(PageText(), "1/1");
        }
        server.Fault(R"({"path":"tutorial/update","kind":"code","code":400,"message":"x"})");  // a failed report
        TapButton(w->closeButton.Get());
        // The failed report does not hold the player up: the task still ends, and merely the mark
        // is missing.
        ASSERT_TRUE(RunUntil([&] { return tutorial.IsDone(); }, 1200));
        EXPECT_FALSE(TN::Data::HasFlag(Hub().UserData()->StateInfo.TutorialStep, TutorialStepType::Shop));
        // Lets the closed copy go, so that Window() in the next round does not find the old one.
        Frames(2);
    }
}
