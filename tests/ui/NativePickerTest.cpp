/*
 * Checks the picker's shared static state: Open starts a dialog, and game code then polls Closed
 * and PickerViewResult while the dialog's actions change what they return. The result follows the
 * wheel before anything is confirmed; OK closes the picker, while back and outside touches do not.
 * Each test begins with its own Open, which resets that state and cuts off the previous dialog.
 * The last test repeats the polling across two threads.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/EngineFixture.h"
#include "ui/NativePicker.h"

namespace tn_test {
namespace {

const std::vector<std::string> kMonths{"1月", "2月", "3月", "4月", "5月", "6月"};

TEST(NativePicker, OkWithoutScrollingKeepsTheInitialIndex)
{
    NativePicker::Open("生まれた月", kMonths, 3);
    EXPECT_FALSE(NativePicker::Closed());
    EXPECT_EQ(NativePicker::PickerViewResult(), 3);
    auto d = NativePicker::CurrentDialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Message(), "生まれた月");
    EXPECT_EQ(d->DisplayedValues(), kMonths);
    EXPECT_EQ(d->MaxValue(), 5);
    EXPECT_FALSE(d->Cancelable());
    d->PressOk();
    EXPECT_TRUE(NativePicker::Closed());
    EXPECT_EQ(NativePicker::PickerViewResult(), 3);
}

TEST(NativePicker, ScrollingFollowsTheWheelWhichDoesNotWrap)
{
    NativePicker::Open("t", kMonths, 2);
    auto d = NativePicker::CurrentDialog();
    d->SetValue(5);
    d->SetValue(4);
    EXPECT_EQ(NativePicker::PickerViewResult(), 4);
    d->Scroll(3);  // past the last entry: stays on it
    EXPECT_EQ(NativePicker::PickerViewResult(), 5);
    d->PressBack();
    d->TouchOutside();
    EXPECT_FALSE(NativePicker::Closed());
    EXPECT_TRUE(d->IsShowing());
    d->PressOk();
    EXPECT_EQ(NativePicker::PickerViewResult(), 5);
}

TEST(NativePicker, EmptyListClosesAtOnceAndAnOutsideIndexIsClamped)
{
    // With no entries there is no valid index, so the result is -1 and a polling caller is not
    // left waiting.
    NativePicker::Open("t", {}, 0);
    EXPECT_TRUE(NativePicker::Closed());
    EXPECT_EQ(NativePicker::PickerViewResult(), -1);
    NativePicker::Open("t", kMonths, 17);
    EXPECT_EQ(NativePicker::PickerViewResult(), 5);
    NativePicker::Open("t", kMonths, -2);
    EXPECT_EQ(NativePicker::PickerViewResult(), 0);
}

TEST(NativePicker, ASecondOpenResetsAndTheOldDialogNoLongerReports)
{
    NativePicker::Open("a", kMonths, 1);
    // Held so that it can still be operated after the second Open; its late 4 and OK must not
    // replace the new picker's 2.
    auto first = NativePicker::CurrentDialog();
    NativePicker::Open("b", kMonths, 2);
    first->SetValue(4);
    first->PressOk();
    EXPECT_FALSE(NativePicker::Closed());
    EXPECT_EQ(NativePicker::PickerViewResult(), 2);
}

class NativePickerPolling : public EngineTest {};

TEST_F(NativePickerPolling, MainThreadPollsWhatThePlatformThreadWrites)
{
    NativePicker::Open("住まい", kMonths, 0);
    auto d = NativePicker::CurrentDialog();
    std::atomic<bool> go{false};
    std::thread ui([&] {
        while (!go.load()) std::this_thread::yield();
        d->SetValue(2);
        d->SetValue(3);
        d->PressOk();
    });
    go = true;
    // Bounded: the frames are not a measure of time, only a guard.
    bool closed = false;
    for (int i = 0; i < 100000 && !closed; ++i) {
        Frames(1);
        closed = NativePicker::Closed();
    }
    // The thread uses d and go by reference, so it must end before they go out of scope.
    ui.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(NativePicker::PickerViewResult(), 3);
}

}  // namespace
}  // namespace tn_test
