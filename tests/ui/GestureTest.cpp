#include <gtest/gtest.h>

#include "GestureFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace tn_test {
namespace {

TEST_F(GestureTest, TapWithinOneFrameRaisesPressHoldAndReleaseForThatFinger)
{
    MakeRecognizer();
    In().QueueTouchDown(3, {100, 200});
    In().QueueTouchUp(3, {100, 200});
    Frames(1);
    EXPECT_EQ(Take(), "P3 L3 R3");
    Frames(2);
    EXPECT_EQ(Take(), "");
}

TEST_F(GestureTest, HeldFingerRaisesLongPressEveryFrameAndDragOnlyWhenItMoves)
{
    auto* r = MakeRecognizer();
    In().QueueTouchDown(0, {100, 100});
    Frames(1);
    double now = Eng().GetTime().RealtimeSinceStartup();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, 'P');
    EXPECT_DOUBLE_EQ(log[0].time, now);  // the touch record's own time
    EXPECT_EQ(log[0].pos.x, 100);
    EXPECT_EQ(log[0].pos.z, 0);
    Take();
    Frames(2);
    EXPECT_EQ(Take(), "L0 L0");
    In().QueueTouchMove(0, {100.5f, 100});
    Frames(1);
    // Two records now hold (Began, Moved): two LongPress in one frame.
    EXPECT_EQ(Take(), "L0 L0 D0");
    Frames(1);
    EXPECT_EQ(Take(), "L0 L0");
    In().QueueTouchUp(0, {100.5f, 100});
    Frames(1);
    EXPECT_EQ(Take(), "L0 L0 R0");
    EXPECT_FALSE(r->InputFlag());
    EXPECT_EQ(r->TouchId()[0], -1);
    EXPECT_EQ(r->TouchIdCount(), 1);
}

TEST_F(GestureTest, SequenceStartedOnUiIsSilentUntilEveryFingerIsUp)
{
    PlaceUiBlock();
    auto* r = MakeRecognizer();
    In().QueueTouchDown(0, kOnUi);
    Frames(1);
    In().QueueTouchDown(1, kOffUi);  // off the UI, but the sequence is muted
    Frames(1);
    In().QueueTouchMove(1, {150, 150});
    In().QueueTouchUp(0, kOnUi);
    Frames(1);
    EXPECT_TRUE(r->UiJudgmentFlag());
    In().QueueTouchUp(1, {150, 150});
    Frames(1);
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(r->UiJudgmentFlag());
    EXPECT_FALSE(r->InputFlag());
    // The next press is judged afresh.
    In().QueueTap(kOffUi, 0);
    Frames(2);
    EXPECT_EQ(Take(), "P0 L0 L0 R0");
}

TEST_F(GestureTest, UiJudgementUsesTheFirstFingerOfTheFrame)
{
    PlaceUiBlock();
    MakeRecognizer();
    // First in the list on the UI: both are muted.
    In().QueueTouchDown(0, kOnUi);
    In().QueueTouchDown(1, kOffUi);
    Frames(1);
    EXPECT_EQ(Take(), "");
    In().QueueTouchUp(0, kOnUi);
    In().QueueTouchUp(1, kOffUi);
    Frames(2);
    Take();
    // First off the UI: both are reported.
    In().QueueTouchDown(1, kOffUi);
    In().QueueTouchDown(0, kOnUi);
    Frames(1);
    EXPECT_EQ(Take(), "P1 L1 P0 L0");
}

TEST_F(GestureTest, FingerOnUiDuringGamePressIsReported)
{
    PlaceUiBlock();
    MakeRecognizer();
    In().QueueTouchDown(0, kOffUi);
    Frames(1);
    Take();
    In().QueueTouchDown(1, kOnUi);
    Frames(1);
    EXPECT_EQ(Take(), "L0 P1 L1");
}

TEST_F(GestureTest, FingersBeyondTheSlotCountAreIgnored)
{
    MakeRecognizer(2);
    In().QueueTouchDown(2, kOffUi);
    In().QueueTouchDown(1, kOffUi);
    Frames(1);
    EXPECT_EQ(Take(), "P1 L1");
}

TEST_F(GestureTest, LosingFocusPauseOrTheDeviceReleasesHeldFingers)
{
    struct Case {
        const char* name;
        std::function<void()> lose;
        std::function<void()> regain;
    };
    std::vector<Case> cases{
        {"focus", [this] { In().SetApplicationFocus(false); },
         [this] { In().SetApplicationFocus(true); }},
        {"pause", [this] { Eng().SetApplicationPause(true); },
         [this] { Eng().SetApplicationPause(false); }},
        {"device", [this] { In().RemoveDevice(In().Touchscreen()); },
         [this] { In().AddDevice(In().Touchscreen()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = MakeRecognizer();
        In().QueueTouchDown(0, {10, 20});
        In().QueueTouchDown(4, {30, 40});
        Frames(1);
        Take();
        c.lose();
        ASSERT_EQ(Take(), "R0 R4");
        EXPECT_EQ(log.size(), 0u);
        c.regain();
        for (int id : r->TouchId()) EXPECT_EQ(id, -1);
        EXPECT_FALSE(r->InputFlag());
        EXPECT_FALSE(r->UiJudgmentFlag());
        r->Owner()->SetActive(false);
        In().RemoveDevice(In().Touchscreen());  // lifts the fingers for the next case
        In().AddDevice(In().Touchscreen());
        Frames(1);
        log.clear();
    }
}

TEST_F(GestureTest, ForcedReleaseCarriesOriginAndRealTime)
{
    auto* r = MakeRecognizer();
    In().QueueTouchDown(2, {10, 20});
    Frames(3);
    Take();
    In().SetApplicationFocus(false);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_DOUBLE_EQ(log[0].time, Eng().GetTime().RealtimeSinceStartup());
    EXPECT_EQ(log[0].pos.x, 0);
    EXPECT_EQ(log[0].pos.y, 0);
    // The slot stays taken until the reset.
    EXPECT_NE(r->TouchId()[2], -1);
}

class MouseGestureTest : public GestureTest {
protected:
    MouseGestureTest() { In().SetHandheld(false); }
};

TEST_F(MouseGestureTest, ButtonsAreFingersAndShareOneDragPosition)
{
    auto* r = MakeRecognizer();
    ASSERT_TRUE(r->UseMouse());
    ASSERT_FALSE(r->UseTouch());
    In().QueueMouseMove({300, 400});
    In().QueueMouseButton(0, true);
    In().QueueMouseButton(1, true);
    Frames(1);
    EXPECT_EQ(Take(), "P0 L0 P1 L1");
    Frames(1);
    EXPECT_EQ(Take(), "L0 L1");
    In().QueueMouseMove({310, 400});
    Frames(1);
    EXPECT_EQ(Take(), "L0 D0 L1");
    In().QueueMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Take(), "L0 R0 L1");  // the hold test runs before the release test
    EXPECT_TRUE(r->InputFlag());
    In().QueueMouseButton(1, false);
    Frames(1);
    EXPECT_EQ(Take(), "L1 R1");
    EXPECT_FALSE(r->InputFlag());
    ASSERT_EQ(log.size(), 0u);
}

TEST_F(MouseGestureTest, MousePressOnUiIsSilentAndDisablingStopsTheHistories)
{
    PlaceUiBlock();
    auto* r = MakeRecognizer();
    In().QueueMouseMove(kOnUi);
    In().QueueMouseButton(2, true);
    Frames(1);
    In().QueueMouseButton(2, false);
    Frames(1);
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(r->UiJudgmentFlag());
    r->SetEnabled(false);
    In().QueueMouseMove(kOffUi);
    In().QueueMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(Take(), "");
    In().QueueMouseButton(0, false);
    Frames(1);
    // Enabled again, the recording resumes.
    r->SetEnabled(true);
    In().QueueMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(Take(), "P0 L0");
}

TEST_F(MouseGestureTest, WithoutAMouseNoHistoriesExist)
{
    In().RemoveDevice(In().Mouse());
    auto* r = MakeRecognizer();
    EXPECT_TRUE(r->UseMouse());
    EXPECT_FALSE(r->HasMouseRecords());
    In().AddDevice(In().Mouse());
    In().QueueMouseButton(0, true);
    Frames(2);
    EXPECT_EQ(Take(), "");
}

TEST(InputControlFormat, ThreeLinesWithOneDecimal)
{
    EXPECT_EQ(InputControl::Format(2, 1.5, {10, 20.25f, 0}), "FingerIndex = 2\nTime = 1.5\nPos = (10.0, 20.2, 0.0)");
}

}  // namespace
}  // namespace tn_test
