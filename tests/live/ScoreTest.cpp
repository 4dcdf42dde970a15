// Score, combo and clear gauge; the play-setting steppers and the speed table.

#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "live/LiveScore.h"
#include "live/NoteSpeed.h"
#include "support/EngineFixture.h"

namespace {

using JudgeLevel = LiveNoteJudge::JudgeLevel;

Cats::LiveNote Tap() { return {}; }
// The first half of a hold: Next links it to an end still to come, which a miss here also costs.
Cats::LiveNote HoldStart()
{
    Cats::LiveNote n;
    n.Type = Cats::LiveNoteType::Hold;
    n.Next = 1;
    return n;
}
// The second half of a hold, linked back through Prev; a miss here counts for itself alone.
Cats::LiveNote HoldEnd()
{
    Cats::LiveNote n;
    n.Type = Cats::LiveNoteType::Hold;
    n.Prev = 0;
    return n;
}

// Records the gauge reports of a score. The callback keeps this object's address, so a Steps must
// stay in place and not be copied while the score can still report.
struct Steps {
    std::vector<std::pair<int, bool>> reported;  // (segments, cleared)
    explicit Steps(LiveScore& score)
    {
        score.UpGaugeCount.Add([this](int n, bool clear) { reported.push_back({n, clear}); });
    }
};

// A perfect is worth 1 point and a good 0.5, and 70% of the note count clears. One gauge step is a
// sixth of that line.
TEST(LiveScoreTest, TheClearLineIsSeventyPercentAndTheGaugeSixStepsOfIt)
{
    struct Case {
        const char* what;
        int notes;
        int headStart;
        JudgeLevel level;
        int judged;
        float score;
        int gauge;
        bool clear;
    };
    // With 100 notes the line is 70 and a step 11.67. A head start of 2 gives two steps, 23.33
    // points, so 47 perfects reach 70.33 and clear while 46 stop at 69.33. All good gives 50
    // points, which is 4 full steps.
    const Case cases[] = {
        {"all perfect", 100, 0, JudgeLevel::Perfect, 100, 100, 6, true},
        {"all good", 100, 0, JudgeLevel::Good, 100, 50, 4, false},
        {"head start, 47 perfect", 100, 2, JudgeLevel::Perfect, 47, 70.333336f, 6, true},
        {"head start, 46 perfect", 100, 2, JudgeLevel::Perfect, 46, 69.333336f, 5, false},
        {"exactly the line", 10, 0, JudgeLevel::Perfect, 7, 7, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveScore score;
        score.Initialize(c.headStart, c.notes);
        for (int i = 0; i < c.judged; ++i) score.AddScore(c.level, Tap());
        EXPECT_FLOAT_EQ(score.GetScore(), c.score);
        // Capped because the raw count is not: 100 points at 11.67 a step would be 8.
        EXPECT_EQ(std::min(score.GetCurrentGaugeCount(), 6), c.gauge);
        EXPECT_EQ(score.IsClear(), c.clear);
    }
}

TEST(LiveScoreTest, GaugeStepsComeAtEachSixthOfTheLineAndStopAtSix)
{
    LiveScore score;
    score.Initialize(0, 100);
    Steps steps(score);
    std::vector<int> at;  // the note that reached each step
    for (int i = 1; i <= 100; ++i) {
        const size_t before = steps.reported.size();
        score.AddScore(JudgeLevel::Perfect, Tap());
        if (steps.reported.size() != before) at.push_back(i);
    }
    // The first whole note at or past each multiple of 11.67: 11.67 gives 12, 23.33 gives 24, 35
    // is met exactly, and so on to 70. The remaining 30 notes report nothing.
    EXPECT_EQ(at, (std::vector<int>{12, 24, 35, 47, 59, 70}));
    ASSERT_EQ(steps.reported.size(), 6u);
    EXPECT_EQ(steps.reported.back(), (std::pair{6, true}));
    // The fifth step, at note 59, is still below the line, so its report is not yet a clear.
    EXPECT_FALSE(steps.reported[4].second);
}

TEST(LiveScoreTest, MissesCountHoldsWithTheirEndAndBreakTheCombo)
{
    LiveScore score;
    score.Initialize(0, 100);
    score.AddScore(JudgeLevel::Bad, HoldStart());
    // Missing the start loses the end as well, so one call adds 2.
    EXPECT_EQ(score.badCount, 2);
    score.AddScore(JudgeLevel::Bad, HoldEnd());
    EXPECT_EQ(score.badCount, 3);

    for (int i = 0; i < 30; ++i) score.AddScore(JudgeLevel::Good, Tap());
    score.AddScore(JudgeLevel::Bad, Tap());
    EXPECT_EQ(score.maxCombo, 30);
    EXPECT_EQ(score.currentCombo, 0);
    for (int i = 0; i < 40; ++i) score.AddScore(JudgeLevel::Perfect, Tap());
    EXPECT_EQ(score.maxCombo, 30);  // the running combo counts at the song's end
    score.UpdateMaxCombo();
    EXPECT_EQ(score.maxCombo, 40);
    // A None judgement neither extends nor breaks the combo.
    score.AddScore(JudgeLevel::None, Tap());
    EXPECT_EQ(score.currentCombo, 40);
    score.Initialize(0, 100);  // a retry keeps the best combo
    EXPECT_EQ(score.maxCombo, 40);
    EXPECT_EQ(score.perfectCount + score.goodCount + score.badCount, 0);
}

// With no notes the line would be 0 and any score would reach it, so this case has to be ruled out
// explicitly, even with a head start.
TEST(LiveScoreTest, AChartWithoutNotesHasNoGaugeAndIsNeverCleared)
{
    LiveScore score;
    score.Initialize(2, 0);
    EXPECT_EQ(score.GetCurrentGaugeCount(), 0);
    EXPECT_FALSE(score.IsClear());
}

class StepperTest : public tn_test::EngineTest {
protected:
    engine::ui::Button* NewButton() { return engine::ui::CreateButton(*NewObject(), "Button"); }
};

// The value runs from -49 to 50. A large step is 10 and a small one 1, and a step past a bound
// lands on it.
TEST_F(StepperTest, TimingStepsStopAtTheirBoundsAndReopenTheOtherDirection)
{
    struct Case {
        int start;
        void (TimingAdjustment::*press)();
        int value;
        bool plusOn;
        bool minusOn;
    };
    // 45 plus 10 stops at 50 and turns plus off. -38 minus 10 is -48, one short of the bound, so
    // both directions stay on; -39 reaches -49 and turns minus off.
    const Case cases[] = {
        {45, &TimingAdjustment::LargeValuePlusButton, 50, false, true},
        {-38, &TimingAdjustment::LargeValueMinusButton, -48, true, true},
        {-39, &TimingAdjustment::LargeValueMinusButton, -49, true, false},
        {49, &TimingAdjustment::SmallValuePlusButton, 50, false, true},
        {0, &TimingAdjustment::SmallValueMinusButton, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto* widget = NewObject()->AddComponent<TimingAdjustment>();
        widget->plusButton = {engine::Ref(NewButton()), engine::Ref(NewButton())};
        widget->minusButton = {engine::Ref(NewButton()), engine::Ref(NewButton())};
        widget->valueText = engine::Ref(engine::ui::CreateText(*NewObject(), "Value"));
        int updates = 0;
        widget->ValueUpdate.Add([&] { ++updates; });
        widget->CurrentValue = c.start;
        // Applies the value set just before it, so it must follow both the wiring and
        // CurrentValue.
        widget->Initialize();
        (widget->*c.press)();
        EXPECT_EQ(widget->CurrentValue, c.value);
        EXPECT_EQ(widget->valueText->GetText(), std::to_string(c.value));
        for (auto& b : widget->plusButton) EXPECT_EQ(b->Interactable(), c.plusOn);
        for (auto& b : widget->minusButton) EXPECT_EQ(b->Interactable(), c.minusOn);
        // One report in total for the setup and the press together.
        EXPECT_EQ(updates, 1);
    }
    // 50 then one step down enables plus again.
    auto* widget = NewObject()->AddComponent<TimingAdjustment>();
    widget->plusButton = {engine::Ref(NewButton()), engine::Ref(NewButton())};
    widget->minusButton = {engine::Ref(NewButton()), engine::Ref(NewButton())};
    widget->CurrentValue = 80;  // out of range: shown as the bound
    widget->Initialize();
    EXPECT_EQ(widget->CurrentValue, 50);
    EXPECT_FALSE(widget->plusButton[0]->Interactable());
    // Goes through the button itself, so this also covers the click wiring that Initialize makes.
    widget->minusButton[0]->Click();
    EXPECT_EQ(widget->CurrentValue, 49);
    EXPECT_TRUE(widget->plusButton[0]->Interactable() && widget->plusButton[1]->Interactable());
    widget->CurrentValue = -60;
    widget->Initialize();
    EXPECT_EQ(widget->CurrentValue, -49);
}

// Here the bounds come from the widget's fields, so they have to be set before Initialize.
TEST_F(StepperTest, NoteSpeedStopsAtTheOwnersBounds)
{
    auto* widget = NewObject()->AddComponent<NotesSpeedAdjustment>();
    widget->plusButton = engine::Ref(NewButton());
    widget->minusButton = engine::Ref(NewButton());
    widget->MinValue = 1;
    widget->MaxValue = 9;
    widget->CurrentValue = 9;
    widget->Initialize();
    EXPECT_FALSE(widget->plusButton->Interactable());
    EXPECT_TRUE(widget->minusButton->Interactable());
    widget->minusButton->Click();
    EXPECT_EQ(widget->CurrentValue, 8);
    EXPECT_TRUE(widget->plusButton->Interactable());
}

// Each row reads as slope, first setting, percent at that setting. Setting 3 gives 60 + 2 * 10 =
// 80 and setting 9 gives 100 + 4 * 20 = 180, where the first row would give 140. Below the first
// threshold its line is carried on downwards: 0 gives 50.
TEST(NoteSpeedTest, EachRowStartsALineAtItsThreshold)
{
    NoteSpeed speed;
    speed.noteSpeedConfingPropertis = {{10, 1, 60}, {20, 5, 100}};
    const std::pair<int, float> cases[] = {{3, 80}, {5, 100}, {9, 180}, {1, 60}, {0, 50}};
    for (auto [setting, percent] : cases) EXPECT_FLOAT_EQ(speed.GetNoteSpeedPercnet(setting), percent) << setting;
}

}  // namespace
