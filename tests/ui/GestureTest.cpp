/*
 * Feeds a TouchGestureRecognizer with queued touches, mouse buttons and window events and checks
 * the exact order of the events it raises. Input is queued first and handled when Frames runs;
 * Take then returns the log as text and empties it, so an expectation covers only what came since
 * the last Take. A sequence is judged against the UI when it begins, and that judgement holds
 * until the last finger is up. Losing focus, pausing or removing the device forces the held
 * fingers to be released.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/WindowInput.h"

#include "GestureFixture.h"

using engine::Vec2;
using engine::Vec3;

namespace tn_test {
namespace {

// Down and up are both queued before the single frame runs. LongPress has no minimum duration: it
// comes in the same frame as the press, and even before the release of a tap this short.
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
    // The size is asserted first because the lines below index the log: one press and one hold.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, 'P');
    EXPECT_DOUBLE_EQ(log[0].time, now);  // the touch record's own time
    EXPECT_EQ(log[0].pos.x, 100);
    EXPECT_EQ(log[0].pos.z, 0);
    Take();
    Frames(2);
    EXPECT_EQ(Take(), "L0 L0");
    // Half a pixel is enough for a drag; there is no threshold of a whole pixel.
    In().QueueTouchMove(0, {100.5f, 100});
    Frames(1);
    // Two records now hold (Began, Moved): two LongPress in one frame.
    EXPECT_EQ(Take(), "L0 L0 D0");
    // Both records remain, so the hold is still raised twice, but without new movement no drag
    // follows.
    Frames(1);
    EXPECT_EQ(Take(), "L0 L0");
    In().QueueTouchUp(0, {100.5f, 100});
    Frames(1);
    EXPECT_EQ(Take(), "L0 L0 R0");
    EXPECT_FALSE(r->InputFlag());
    EXPECT_EQ(r->TouchId()[0], -1);
    // The count is still 1 though slot 0 is back at -1, so it does not tell how many fingers are
    // down.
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
    // Finger 0, whose press muted the sequence, has lifted by now; finger 1 alone keeps the flag
    // up.
    EXPECT_TRUE(r->UiJudgmentFlag());
    In().QueueTouchUp(1, {150, 150});
    Frames(1);
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(r->UiJudgmentFlag());
    EXPECT_FALSE(r->InputFlag());
    // The next press is judged afresh.
    In().QueueTap(kOffUi, 0);
    // The tap spans both frames: press and hold in the first, a last hold and the release in the
    // second. Inside one frame it would read "P0 L0 R0".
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
    // Queued first, finger 1 leads the list in spite of its higher id. The log follows that order
    // and gives one finger's press and hold before the next finger's.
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
    // The sequence began off the UI and is not judged again while finger 0 is held, so this press
    // on the block counts.
    In().QueueTouchDown(1, kOnUi);
    Frames(1);
    EXPECT_EQ(Take(), "L0 P1 L1");
}

// A quick tap pressed and released inside one frame is pressed at the time
// the finger came down, released at the time it lifted.
TEST_F(GestureTest, ATapInsideOneFrameIsPressedAtItsDownTimeAndReleasedAtItsUpTime)
{
    MakeRecognizer();
    Frames(10);
    const double now = Eng().GetTime().RealtimeSinceStartup();
    // The times lie 2 ms and 10 ms past now, so the log has to carry each record's own time and
    // not one time for the whole frame.
    In().QueueTouchDown(0, kOffUi, now + 0.002);
    In().QueueTouchUp(0, kOffUi, now + 0.010);
    Frames(1);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, 'P');
    EXPECT_DOUBLE_EQ(log[0].time, now + 0.002);
    EXPECT_EQ(log[2].kind, 'R');
    EXPECT_DOUBLE_EQ(log[2].time, now + 0.010);
}

// A finger slot lifted and taken again inside one frame, by the same finger
// id or by another finger of the window that gets the freed slot: the new
// press reaches Pressed, after the release, at its own time.
TEST_F(GestureTest, ASlotLiftedAndTakenAgainInOneFrameLosesNoPress)
{
    // Pump hands the queued SDL events to the input system, so it has to run before Frames for
    // that frame to see them.
    engine::input::WindowInput window(In(), &Eng().GetClock());
    // Window events at the lower left, as SDL queues them.
    auto add = [](SDL_Event e) {
        // SDL gives a finger's place as fractions of the window and a mouse button's in window
        // units, both with y growing downwards, hence the two ways of writing the lower left.
        if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP) {
            e.tfinger.x = 0.1f;
            e.tfinger.y = 0.9f;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 100;
            e.button.y = 1800;
        }
        // SDL_PeepEvents queues the event as it is; SDL_PushEvent would overwrite the timestamp
        // with the current ticks.
        ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1) << SDL_GetError();
    };
    auto sdl = [&](Uint32 type, SDL_FingerID id, Uint32 timestamp) {
        SDL_Event e{};
        e.type = type;
        e.common.timestamp = timestamp;
        e.tfinger.fingerId = id;
        add(e);
    };
    // SDL_Event is a union, so a mouse event cannot go through the helper above: the finger id
    // would overlay fields of the button event.
    auto click = [&](Uint32 type, Uint32 timestamp) {
        SDL_Event e{};
        e.type = type;
        e.common.timestamp = timestamp;
        add(e);
    };
    struct Case {
        const char* name;
        std::function<void()> first;   // puts the first finger down
        std::function<void()> second;  // lifts it and presses the slot again, in one frame
        const char* events;            // of the second frame
    };
    // All window events share this timestamp, so only their place in the queue tells that a lift
    // came before the next press.
    const Uint32 t = SDL_GetTicks();
    const std::vector<Case> cases{
        {"one finger id",
         [&] { In().QueueTouchDown(0, kOffUi); },
         [&] {
             In().QueueTouchUp(0, kOffUi);
             In().QueueTouchDown(0, kOffUi);
         },
         "L0 R0 P0 L0"},
        {"a tap and a press of one finger id",
         [] {},
         [&] {
             In().QueueTouchDown(0, kOffUi);
             In().QueueTouchUp(0, kOffUi);
             In().QueueTouchDown(0, kOffUi);
         },
         "P0 L0 R0 P0 L0"},
        {"two window fingers",
         [&] {
             sdl(SDL_FINGERDOWN, 77, t);
             sdl(SDL_FINGERDOWN, 88, t);
         },
         [&] {
             // Finger 77 holds slot 0 and 88 slot 1. 99 takes slot 0 once 77 has lifted, and its
             // P0 is reported after R1 although its event was queued before 88's lift.
             sdl(SDL_FINGERUP, 77, t);
             sdl(SDL_FINGERDOWN, 99, t);  // the lowest free slot: 77's
             sdl(SDL_FINGERUP, 88, t);
         },
         "L0 R0 L1 R1 P0 L0"},
        {"the window's left button clicked again",
         [&] { click(SDL_MOUSEBUTTONDOWN, t); },
         [&] {
             click(SDL_MOUSEBUTTONUP, t);
             click(SDL_MOUSEBUTTONDOWN, t);
         },
         "L0 R0 P0 L0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = MakeRecognizer();
        c.first();
        window.Pump();
        Frames(1);
        Take();
        c.second();
        window.Pump();
        Frames(1);
        EXPECT_EQ(Take(), c.events);
        // The fingers up again for the next case.
        r->Owner()->SetActive(false);
        // Swapping the touchscreen out and in drops touches still held on it; the recognizer is
        // off by then and logs nothing of this.
        In().RemoveDevice(In().Touchscreen());
        In().AddDevice(In().Touchscreen());
        // Finger 99 and the left button may still be down from the window cases, so they are
        // lifted by the way they were pressed. The other cases get these events too.
        sdl(SDL_FINGERUP, 99, t);
        click(SDL_MOUSEBUTTONUP, t);
        window.Pump();
        Frames(1);
        log.clear();
    }
}

TEST_F(GestureTest, FingersBeyondTheSlotCountAreIgnored)
{
    MakeRecognizer(2);
    // With two slots only ids 0 and 1 fit. Finger 2 comes first in the queue and still does not
    // keep finger 1 from being reported.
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
        // No frame runs between the loss and this check: the releases are raised from within the
        // call, in slot order.
        ASSERT_EQ(Take(), "R0 R4");
        EXPECT_EQ(log.size(), 0u);
        c.regain();
        // Again without a frame in between, all slots are free and both flags down once the lost
        // thing is back.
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

// A listener must not take a forced release for the end point of a gesture: it reports (0, 0), not
// (10, 20) where the finger was.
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

// Handheld is switched off before a test makes its recognizer, which then reads the mouse instead
// of touches.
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
    // Button 0 comes first, reports the move and brings the shared position up to date, so button
    // 1 finds no difference and raises no drag.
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
    // The button goes up while the recognizer is still disabled, so the press after enabling is a
    // new one.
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
    // The recognizer was made without a mouse, and one that arrives later gives it no histories:
    // even a press stays silent.
    In().AddDevice(In().Mouse());
    In().QueueMouseButton(0, true);
    Frames(2);
    EXPECT_EQ(Take(), "");
}

TEST(InputControlFormat, ThreeLinesWithOneDecimal)
{
    // 20.25 is exact in binary and so a true tie between 20.2 and 20.3; it goes to the even digit.
    EXPECT_EQ(InputControl::Format(2, 1.5, {10, 20.25f, 0}), "FingerIndex = 2\nTime = 1.5\nPos = (10.0, 20.2, 0.0)");
}

}  // namespace
}  // namespace tn_test
