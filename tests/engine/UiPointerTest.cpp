/*
 * Checks which control a touch reaches and when a press becomes a click. Each test builds canvases
 * with buttons that count their clicks, then queues touches that the input system, the hit test
 * and the event system handle over the following frames. A tap needs two frames, one for the press
 * and one for the release, so tests that look between them queue the touch and step the frames
 * themselves. The counters run on through a test, so later expectations include the earlier
 * clicks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/tasks/Cancellation.h"

using namespace engine;
using namespace engine::ui;

namespace {

class UiPointerTest : public tn_test::UiTest {
protected:
    // The middle of the 1080 × 1920 screen, where a button placed at {0, 0} has its centre.
    static constexpr Vec2 kCentre{540, 960};
};

}  // namespace

TEST_F(UiPointerTest, ATapReachesTheTopmostTargetInDrawingOrder)
{
    int high = 0, low = 0, first = 0, second = 0;
    // Created first but sorted above the other canvas.
    auto* top = CreateRootCanvas(TestScene(), "Top", 10);
    auto* highButton = PlaceButton(*top->Owner(), "High", {0, 0}, {200, 200}, &high);
    auto* bottom = CreateRootCanvas(TestScene(), "Bottom", 0);
    PlaceButton(*bottom->Owner(), "Low", {0, 0}, {200, 200}, &low);

    Tap(kCentre);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);

    // A graphic that is not a raycast target lets the tap through.
    highButton->TargetGraphic()->SetRaycastTarget(false);
    Tap(kCentre);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 1);

    // Inside one canvas the later sibling covers the earlier one.
    auto* b1 = PlaceButton(*bottom->Owner(), "First", {300, 0}, {100, 100}, &first);
    PlaceButton(*bottom->Owner(), "Second", {300, 0}, {100, 100}, &second);
    // An offset of 300 from the centre is x 840. The pair spans 790 to 890, clear of Low, which
    // ends at 640.
    Tap({840, 960});
    EXPECT_EQ(second, 1);
    // Only the sibling order changes here, and with it the button that gets the tap.
    b1->GetComponent<RectTransform>()->SetAsLastSibling();
    Tap({840, 960});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // A nested canvas with its own sorting order draws above a higher root canvas.
    auto* nested = CreateNestedCanvas(*bottom->Owner(), "Popup", 20);
    int popup = 0;
    PlaceButton(*nested->Owner(), "Popup", {0, 0}, {100, 100}, &popup);
    // High must be hittable again, or the popup would have no higher root canvas to beat: its own
    // root sorts at 0, High's at 10.
    highButton->TargetGraphic()->SetRaycastTarget(true);
    Tap(kCentre);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(high, 1);

    // A full-screen image above everything swallows the tap.
    auto* blocker = CreateRootCanvas(TestScene(), "Block", 100);
    CreateStretchedUiObject(*blocker->Owner(), "Image")->Owner()->AddComponent<Image>();
    Tap(kCentre);
    // One click each from before, so the blocked tap added none.
    EXPECT_EQ(popup + high + low, 3);
    EXPECT_EQ(RaycastTop(kCentre)->Name(), "Image");
}

TEST_F(UiPointerTest, WhatLetsATapThroughAndWhatSwallowsIt)
{
    // Both buttons lie under the tap. Counts of 1 and 0 mean the cover let it through, 0 and 1
    // that the cover was clicked, and 0 and 0 that the cover took the tap without a click, as a
    // control that is not interactable does.
    struct Case {
        const char* name;
        std::function<void(SceneObject& coverCanvas, Button& cover)> change;
        int beneathClicks;
        int coverClicks;
    };
    const Case cases[] = {
        {"nothing changed", [](SceneObject&, Button&) {}, 0, 1},
        {"canvas switched off", [](SceneObject& c, Button&) { c.GetComponent<Canvas>()->SetEnabled(false); }, 1, 0},
        {"raycaster switched off",
         [](SceneObject& c, Button&) { c.GetComponent<GraphicRaycaster>()->SetEnabled(false); }, 1, 0},
        {"group lets raycasts pass",
         [](SceneObject& c, Button&) { c.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, 1, 0},
        {"object inactive", [](SceneObject&, Button& b) { b.Owner()->SetActive(false); }, 1, 0},
        {"clipped by a mask elsewhere",
         [](SceneObject& c, Button& b) {
             // The mask's centre is moved to y 1460. The button becomes its child before it is
             // positioned, since the position counts from the parent: 1460 - 500 puts it back at
             // 960, under the tap but outside the mask.
             auto* mask = CreateUiObject(c, "Mask");
             mask->Owner()->AddComponent<RectMask2D>();
             mask->SetAnchoredPosition({0, 500});
             b.Owner()->SetParent(mask->Owner());
             b.GetComponent<RectTransform>()->SetAnchoredPosition({0, -500});  // still over the tap
         },
         1, 0},
        {"transparent image", [](SceneObject&, Button& b) { b.TargetGraphic()->SetColor(Color::Clear()); }, 0, 1},
        {"not interactable", [](SceneObject&, Button& b) { b.SetInteractable(false); }, 0, 0},
        {"group not interactable",
         [](SceneObject& c, Button&) { c.AddComponent<CanvasGroup>()->SetInteractable(false); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int beneath = 0, cover = 0;
        auto* lower = CreateRootCanvas(TestScene(), "Lower", 0);
        PlaceButton(*lower->Owner(), "Beneath", {0, 0}, {300, 300}, &beneath);
        auto* upper = CreateRootCanvas(TestScene(), "Upper", 1);
        auto* coverButton = PlaceButton(*upper->Owner(), "Cover", {0, 0}, {300, 300}, &cover);
        c.change(*upper->Owner(), *coverButton);
        Tap(kCentre);
        EXPECT_EQ(beneath, c.beneathClicks);
        EXPECT_EQ(cover, c.coverClicks);
        // Both canvases go before the next case, or their buttons would lie under its tap as well.
        Destroy(lower->Owner());
        Destroy(upper->Owner());
        Frames(1);
    }
}

TEST_F(UiPointerTest, AClickIsAReleaseOverThePressedControl)
{
    int a = 0, b = 0;
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    // A covers x 240 to 440 and B 640 to 840, so a finger can leave one and be released over the
    // other.
    auto* buttonA = PlaceButton(*canvas->Owner(), "A", {-200, 0}, {200, 200}, &a);
    PlaceButton(*canvas->Owner(), "B", {200, 0}, {200, 200}, &b);
    auto* label = CreateText(*buttonA->Owner(), "Label", "A");
    label->SetRaycastTarget(true);  // the caption is hit; its button handles the tap

    Tap({340, 960});
    EXPECT_EQ(a, 1);

    Down({340, 960});
    EXPECT_TRUE(buttonA->IsPressed());
    // The press belongs to the button, although the caption on top of it was hit.
    EXPECT_EQ(events_->PressedObject(0), buttonA->Owner());
    MoveTo({740, 960});
    Up({740, 960});
    EXPECT_EQ(a, 1);
    // B was under the release but never pressed, so neither button is clicked.
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(buttonA->IsPressed());

    // A touch block that comes up while the finger is down takes the release.
    Down({340, 960});
    auto* block = CreateRootCanvas(TestScene(), "Block", 50);
    auto* blockImage = CreateStretchedUiObject(*block->Owner(), "TouchBlock")->Owner()->AddComponent<Image>();
    Up({340, 960});
    EXPECT_EQ(a, 1);
    // Switching the image off is enough to open the way again; its canvas stays.
    blockImage->SetEnabled(false);
    Tap({340, 960});
    EXPECT_EQ(a, 2);

    // Two fingers at once: each release counts for its own press.
    Eng().GetInput().QueueTap({340, 960}, 1);
    Eng().GetInput().QueueTap({740, 960}, 2);
    Frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
}

TEST_F(UiPointerTest, WaitForClickEndsAtTheNextClickOrItsCancellation)
{
    auto* canvas = CreateRootCanvas(TestScene(), "Canvas");
    // With no counter, PlaceButton adds no listener, so the counts of 0 below show that each wait
    // removed its own.
    auto* button = PlaceButton(*canvas->Owner(), "Button", {0, 0}, {200, 200}, nullptr);

    auto clicked = button->WaitForClick();
    Frames(3);
    EXPECT_FALSE(clicked.IsDone());
    // Queued by hand instead of with Tap, to look between the press and the release.
    Eng().GetInput().QueueTap(kCentre);
    Frames(1);
    EXPECT_FALSE(clicked.IsDone());  // pressed, not yet released
    Frames(1);
    ASSERT_TRUE(clicked.IsDone());
    EXPECT_NO_THROW(clicked.Result());
    EXPECT_EQ(button->OnClick().Count(), 0u);

    CancellationSource source;
    auto canceled = button->WaitForClick(source.Token());
    source.Cancel();
    Frames(1);
    ASSERT_TRUE(canceled.IsDone());
    // The wait ends, but as canceled: reading its result throws.
    EXPECT_THROW(canceled.Result(), OperationCanceled);
    EXPECT_EQ(button->OnClick().Count(), 0u);

    // A button destroyed while someone waits for it must end the wait as canceled, or the waiter
    // would never go on.
    auto orphaned = button->WaitForClick();
    Destroy(button->Owner());
    Frames(2);
    ASSERT_TRUE(orphaned.IsDone());
    EXPECT_THROW(orphaned.Result(), OperationCanceled);
}
