// The musical scale training: the samples of each note and the easier band
// after a close note, a still finger collecting samples, a press again
// sampled at once, a note too short to sample, auto-play to the result, and damaged levels refused.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiFactory.h"
#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "live/GameTime.h"
#include "training/MiniGameManager.h"
#include "training/TrainingFixture.h"
#if TN_DEBUG_TOOLS
#include "training/debug/MiniGameDebug.h"
#endif
#include "training/musicalscale/MusicalScaleGame.h"
#include "ui/TouchGestureRecognizer.h"
#include "engine/ui/Selectable.h"

namespace {

class MusicalScaleSceneTest : public tn_test::MiniGameSceneTest {
protected:
    MusicalScaleManager* Game() { return Find<MusicalScaleManager>(); }
    NotesInformation* Info() { return Game()->notesInformation.Get(); }
    NotesJudgment* Judgment() { return Game()->notesJudgment.Get(); }
    const NotesInfo& Note(int i) { return Info()->NotesInfoList()[static_cast<size_t>(i)]; }
    bool RunPastNote(int i) { return RunToClock(Note(i).startTime + Note(i).actualTapTime + 0.02); }
    // Where a lane is drawn on the screen: the middle of its guide line.
    engine::Vec2 DrawnLane(int lane)
    {
        auto* guide = Find<MusicalScaleManager>()->Owner()->GetScene()->FindDeep("Guide" + std::to_string(lane - 1));
        return guide->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
    }
    // Puts finger 0 down on the drawn lane and leaves it there.
    void PressOnLane(int lane)
    {
        Eng().GetInput().QueueTouchDown(0, DrawnLane(lane));
        Frames(1);
    }
    void Lift()
    {
        Eng().GetInput().QueueTouchUp(0, DrawnLane(5));
        Frames(1);
    }
    float CursorY() { return Game()->cursorObj->GetComponent<engine::ui::RectTransform>()->AnchoredPosition().y; }
};

// A finger on a drawn lane puts the cursor on that lane whatever the screen's
// size: the touch's height is taken through the canvas's scale.
TEST_F(MusicalScaleSceneTest, AFingerOnADrawnLanePutsTheCursorOnItOnEveryScreen)
{
    const engine::Vec2 screens[] = {{1080, 1920}, {540, 960}, {720, 1280}, {1440, 2560}, {1080, 2340}, {1536, 2048}};
    for (auto size : screens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        engine::ui::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_TRUE(StartGame("TrainingMusicalScale", 1));
        ASSERT_TRUE(Playing());
        for (int lane : {1, 3, 9}) {
            PressOnLane(lane);
            Frames(1);
            EXPECT_NEAR(CursorY(), Info()->EachLanePos()[static_cast<size_t>(lane - 1)], 1.0f) << lane;
            Lift();
        }
    }
    engine::ui::Screen::Reset();
}

TEST_F(MusicalScaleSceneTest, EachNoteIsSampledForItsLengthAndACloseNoteHasTheWiderBand)
{
    // 110 BPM: one- and two-beat notes, the fifth only a tenth of a beat after the fourth.
    ASSERT_TRUE(StartGame("TrainingMusicalScale", 1));
    ASSERT_TRUE(Playing());
    struct Case {
        int note;
        float samples;
        bool close;
    } cases[] = {{0, 5, false}, {2, 10, false}, {3, 5, false}, {4, 5, true}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Info()->JudgmentFrequency()[static_cast<size_t>(c.note)], c.samples) << c.note;
        EXPECT_FLOAT_EQ(Note(c.note).actualTapTime, c.samples * Game()->judgmentInterval) << c.note;
        EXPECT_EQ(Note(c.note).flag, c.close) << c.note;
    }
    ASSERT_TRUE(RunToClock(Note(0).startTime + 0.1));
    EXPECT_FLOAT_EQ(Game()->Judgment_Min_Max(), Game()->judgment_normal);
    ASSERT_TRUE(RunToClock(Note(4).startTime + 0.1));
    EXPECT_FLOAT_EQ(Game()->Judgment_Min_Max(), Game()->judgment_eazy);
}

TEST_F(MusicalScaleSceneTest, AStillFingerOnTheLaneCollectsItsSamples)
{
    ASSERT_TRUE(StartGame("TrainingMusicalScale", 1));
    ASSERT_TRUE(Playing());
    // Note 0 untouched, note 1 (lane 3) held by a finger that never moves, note 2 (lane 7) missed by it.
    ASSERT_TRUE(RunPastNote(0));
    EXPECT_EQ(Bad(), 1);
    PressOnLane(Note(1).lane);
    ASSERT_TRUE(RunPastNote(1));
    EXPECT_EQ(Good(), 1);
    EXPECT_GE(Judgment()->SuccessCount()[1], 4);
    ASSERT_TRUE(RunPastNote(2));
    EXPECT_EQ(Judgment()->SuccessCount()[2], 0);
    EXPECT_EQ(Good(), 1);
    EXPECT_EQ(Bad(), 2);
}

TEST_F(MusicalScaleSceneTest, APressAgainTakesASampleAtOnce)
{
    ASSERT_TRUE(StartGame("TrainingMusicalScale", 1));
    ASSERT_TRUE(Playing());
    // Note 2: two beats on lane 7, ten samples of which six make it good.
    ASSERT_TRUE(RunToClock(Note(2).startTime));
    PressOnLane(Note(2).lane);
    // Lifted just after its fourth sample and put down again at once.
    ASSERT_TRUE(RunUntil([&] { return Judgment()->SuccessCount()[2] == 4; }, 60));
    Lift();
    const int before = Judgment()->SuccessCount()[2];
    // Well before the next tenth of a second: the new press is sampled as
    // soon as the cursor is on the lane (the frame after it is put down).
    PressOnLane(Note(2).lane);
    Frames(2);
    EXPECT_EQ(Judgment()->SuccessCount()[2], before + 1);
    ASSERT_TRUE(RunPastNote(2));
    EXPECT_EQ(Good(), 1);
}

TEST_F(MusicalScaleSceneTest, ANoteShorterThanOneSampleIsAlwaysGood)
{
    auto level = levelgen::MakeMusicalScaleLevel(110, 2, 2000);
    level.notes[1].Time = level.notes[0].Time + 80;  // under the 0.1 s sampling interval
    auto bytes = levelgen::WriteLevel(level);
    UseDamagedLevel("TrainingMusicalScale", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(StartGame("TrainingMusicalScale", 1));
    ASSERT_TRUE(Playing());
    EXPECT_FLOAT_EQ(Info()->JudgmentFrequency()[0], 0);
    ASSERT_TRUE(RunPastNote(1));
    EXPECT_EQ(Good(), 1);  // nothing to sample, nothing missed
    EXPECT_EQ(Bad(), 1);
}

TEST(MusicalScaleTexts, TheProportionReadsAsWholeNumbersWhereTheyAreWhole)
{
    struct Case {
        float line, share;
        int count;
        float frequency;
        const char* text;
    } cases[] = {
        {3, 0.6f, 5, 5, "成功ライン3回 (6割)：5回 /5回"},  // 0.6 x 10 is not exactly 6 in float
        {2, 0.55f, 1, 4, "成功ライン2回 (5.5割)：1回 /4回"},
        {0, 0.5f, 0, 0, "成功ライン0回 (5割)：0回 /0回"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProportionText(c.line, c.share, c.count, c.frequency), c.text);
}

TEST_F(MusicalScaleSceneTest, TheScoreTextsFollowTheCountsAndTheChosenNote)
{
    ASSERT_TRUE(StartGame("TrainingMusicalScale", 1));
    ASSERT_TRUE(Playing());
    auto* object = NewObject("Scores");
    auto* scores = object->AddComponent<MusicalScaleScoreManager>();
    scores->msManager = engine::Ref<MusicalScaleManager>(Game());
    scores->notesInfo = engine::Ref<NotesInformation>(Info());
    auto text = [&](const char* name) { return engine::Ref<engine::ui::Text>(engine::ui::CreateText(*object, name)); };
    scores->goodText = text("Good");
    scores->badText = text("Bad");
    scores->proportionText = text("Proportion");
    Game()->SetSuccessPercentage(0.6f);
    scores->SetGoodCount(4);
    scores->Initialize();
    EXPECT_EQ(scores->goodText->GetText(), "成功回数：0回");
    EXPECT_EQ(scores->badText->GetText(), "失敗回数：0回");
    EXPECT_EQ(scores->proportionText->GetText(), "成功ライン0回 (6割)：0回 /0回");
    scores->SetNotesArray(2);  // ten samples
    scores->SetNotesCount(7);
    scores->SetSuccessLine(6);
    scores->SetGoodCount(2);
    scores->SetBadCount(1);
    scores->SetGoodCount(1);
    EXPECT_EQ(scores->goodText->GetText(), "成功回数：3回");
    EXPECT_EQ(scores->badText->GetText(), "失敗回数：1回");
    EXPECT_EQ(scores->proportionText->GetText(), "成功ライン6回 (6割)：7回 /10回");
    scores->ScoreTextDisplay(9, 2);
    EXPECT_EQ(scores->GoodCount(), 9);
    EXPECT_EQ(scores->badText->GetText(), "失敗回数：2回");
}

#if TN_DEBUG_TOOLS  // played by the debug overlay's auto input
TEST_F(MusicalScaleSceneTest, AutoPlayHoldsEveryNote)
{
    ASSERT_TRUE(StartGame("TrainingMusicalScale", 2));
    ASSERT_TRUE(Playing());
    Auto(true);
    // After each booking the overlay tells the note's samples: the first, a
    // short note, needs half of its five.
    ASSERT_TRUE(RunUntil([&] { return Good() + Bad() == 1; }, 3000));
    EXPECT_EQ(Find<MusicalScaleDebug>()->proportionText->GetText(),
              "成功ライン2回 (5割)：" + std::to_string(Judgment()->SuccessCount()[0]) + "回 /5回");
    EXPECT_GE(Judgment()->SuccessCount()[0], 5);
    auto seen = RunToResult();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->score, 12);
    EXPECT_FLOAT_EQ(seen->scorePercentage, 100.0f);
}
#endif

TEST_F(MusicalScaleSceneTest, ADamagedLevelIsRefused)
{
    auto good = levelgen::MakeMusicalScaleLevel(110, 3, 2000);
    auto badLane = good;
    badLane.notes[2].Lane = 10;
    auto backwards = good;
    backwards.notes[2].Next = 1;
    auto loneCloser = good;
    loneCloser.notes[2].Next = -1;  // an opener without its closer
    for (const auto* level : {&badLane, &backwards, &loneCloser}) {
        auto bytes = levelgen::WriteLevel(*level);
        UseDamagedLevel("TrainingMusicalScale", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ExpectRefusedWithTheHeartsBack("TrainingMusicalScale");
    }
}

}  // namespace
