// The rope jump training: the turn durations, the jump window with the
// special jump, the character standing still through a pause, auto-play to
// the result, and a damaged level refused.

#include <gtest/gtest.h>

#include <climits>

#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "live/GameTime.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/TrainingFixture.h"
#if TN_DEBUG_TOOLS
#include "training/debug/MiniGameDebug.h"
#endif
#include "training/ropejump/RopeJumpGame.h"
#include "engine/ui/Selectable.h"

namespace {

TEST(NoteSpan, EachTurnEndsAtItsNote)
{
    struct Case {
        std::vector<int> times;
        float wait;
        std::vector<float> spans;
    } cases[] = {
        {{2000, 2500, 3000}, 0, {0.5f, 0.5f, 0.5f}},  // the first turn is one gap long: the rope starts at 1.5 s
        {{300, 800}, 0, {0.3f, 0.5f}},                // too early for a whole gap: the rope starts at once
        {{300, 800}, 0.3f, {0.5f, 0.5f}},             // with a wait the first turn is the gap again
        {{1000, 1000, 1400}, 0, {0.4f, 0.0f, 0.4f}},  // the first different time gives the gap
        {{INT_MIN, INT_MAX}, 0, {-2147483.648f, 4294967.295f}},  // gaps wider than an int: no overflow
    };
    for (const auto& c : cases) {
        NoteSpan span(c.wait);
        span.Create(c.times);
        ASSERT_EQ(span.Spans().size(), c.spans.size());
        for (size_t k = 0; k < c.spans.size(); ++k) EXPECT_FLOAT_EQ(span.Spans()[k], c.spans[k]) << c.times[0] << " " << k;
    }
}

class RopeJumpSceneTest : public tn_test::MiniGameSceneTest {
protected:
    LargeRopeJumpGame* Game() { return Find<LargeRopeJumpGame>(); }
};

TEST_F(RopeJumpSceneTest, AJumpIsGoodOnlyWhenTheRopePassesInItsMiddle)
{
    // 130 BPM, a pass every two beats from 2 s; a 0.6 s jump, not good in its first or last 20 %.
    ASSERT_TRUE(StartGame("TrainingRopeJump", 1));
    ASSERT_TRUE(Playing());
    auto* game = Game();
    auto* character = game->character.Get();
    EXPECT_FLOAT_EQ(character->JumpTime(), 0.6f);
    character->coolTime = 0;  // back on the ground as soon as a jump or a miss is over
    struct Case {
        int note;
        double before;  // seconds before the pass the tap comes
        bool good;
    } cases[] = {{0, 0.3, true}, {1, 0.5, false}, {2, 0.05, false}, {3, 0.42, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(RunUntil([&] { return character->GetStatus() == LargeRopeCharacter::Status::Idle; }, 120));
        ASSERT_TRUE(RunToClock(NoteTime(c.note) - c.before));
        game->OnPressed(0, 0, {});
        EXPECT_EQ(game->IsJumpSuccess(), c.good) << c.note;
        EXPECT_EQ(character->GetStatus(), LargeRopeCharacter::Status::Jump);
        int good = Good();
        ASSERT_TRUE(RunToClock(NoteTime(c.note) + 0.01));
        Frames(1);
        EXPECT_EQ(Good(), good + (c.good ? 1 : 0)) << c.note;
        EXPECT_EQ(Good() + Bad(), c.note + 1);
    }
    // Note 4 is a Perform note: a good jump on it is the special one.
    ASSERT_TRUE(RunUntil([&] { return character->GetStatus() == LargeRopeCharacter::Status::Idle; }, 120));
    ASSERT_TRUE(RunToClock(NoteTime(4) - 0.3));
    game->OnPressed(0, 0, {});
    EXPECT_TRUE(character->characterAnimator->IsTriggerSet("Jump_SP"));

    // From the tempo change (150 BPM) the jump lasts 0.5 s: a tap 0.45 s
    // ahead, good with the first jump, now comes too early.
    const Case faster[] = {{15, 0.45, false}, {16, 0.3, true}};
    for (const auto& c : faster) {
        ASSERT_TRUE(RunUntil([&] { return character->GetStatus() == LargeRopeCharacter::Status::Idle; }, 120));
        ASSERT_LT(Clock(), NoteTime(c.note) - c.before);
        ASSERT_TRUE(RunToClock(NoteTime(c.note) - c.before));
        EXPECT_FLOAT_EQ(character->JumpTime(), 0.5f);
        game->OnPressed(0, 0, {});
        EXPECT_EQ(game->IsJumpSuccess(), c.good) << c.note;
    }
}

TEST_F(RopeJumpSceneTest, AJumpStandsStillThroughAPauseAndEndsAfterTheResume)
{
    ASSERT_TRUE(StartGame("TrainingRopeJump", 1));
    ASSERT_TRUE(Playing());
    auto* game = Game();
    auto* character = game->character.Get();
    ASSERT_TRUE(RunToClock(NoteTime(0) - 0.3));
    game->OnPressed(0, 0, {});
    Frames(6);
    Manager()->MiniGameUIPart()->pauseButton->Click();
    Frames(240);  // four seconds paused
    Manager()->MiniGameUIPart()->restartButton->Click();
    ASSERT_TRUE(RunUntil([&] { return !Manager()->IsPause(); }, 600));
    // The game clock ran on through the pause; the jump did not.
    EXPECT_EQ(character->GetStatus(), LargeRopeCharacter::Status::Jump);
    // The rest of the jump and the cool time: well under a second of play.
    ASSERT_TRUE(RunUntil([&] { return character->GetStatus() == LargeRopeCharacter::Status::Idle; }, 45));
}

#if TN_DEBUG_TOOLS  // played by the debug overlay's auto input
TEST_F(RopeJumpSceneTest, AutoPlayJumpsEveryPassAcrossTheTempoChange)
{
    ASSERT_TRUE(StartGame("TrainingRopeJump", 3));
    ASSERT_TRUE(Playing());
    Auto(true);
    ASSERT_TRUE(RunUntil([&] { return Game() && Game()->character->JumpTime() < 0.55f; }, 3000));  // zone 1 after the change
    auto seen = RunToResult();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->score, 24);
    EXPECT_FLOAT_EQ(seen->scorePercentage, 100.0f);
}
#endif

TEST_F(RopeJumpSceneTest, ADamagedLevelIsRefused)
{
    auto good = levelgen::MakeRopeJumpLevel(130, 150, 6, 2000);
    auto sameTime = good;
    sameTime.notes[2].Time = sameTime.notes[1].Time;
    auto fewZones = good;
    fewZones.zones.resize(1);
    for (const auto* level : {&sameTime, &fewZones}) {
        auto bytes = levelgen::WriteLevel(*level);
        UseDamagedLevel("TrainingRopeJump", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ExpectRefusedWithTheHeartsBack("TrainingRopeJump");
    }
}

}  // namespace
