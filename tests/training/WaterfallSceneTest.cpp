// The waterfall training's scene: its judgement of one obstacle on the clock,
// the lane rectangles, auto-play to the result, and a damaged level refused.

#include <gtest/gtest.h>

#include <cmath>
#include <list>

#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "live/GameTime.h"
#include "training/MiniGameManager.h"
#include "training/TrainingFixture.h"
#if TN_DEBUG_TOOLS
#include "training/debug/MiniGameDebug.h"
#endif
#include "training/waterfall/WaterfallGame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "support/game/Screenshots.h"

namespace {

using Cat = WaterfallCharacter::CatStatus;

// Plays the waterfall scene against the game clock and reads the obstacle lists, the cats' states
// and the score at chosen moments. Tap turns a lane number into a screen point and passes it to
// the character as a press, so the lane lookup takes part in the dodge tests. The tests that play
// wait for the game to be running before they touch its objects. The last test never plays: it
// swaps in broken levels and expects each to be refused.
class WaterfallSceneTest : public tn_test::MiniGameSceneTest {
protected:
    WaterfallTrainingGame* Game() { return Find<WaterfallTrainingGame>(); }
    // A press at the lower-left corner of a lane.
    void Tap(int lane)
    {
        // The lane indexes the rectangles unchecked, so it must be 0 to 4. The corner is the
        // tightest point to press, as it lies right on two edges of the lane.
        const auto& rect = Game()->Character()->waterfallLaneRange->LaneRange()[static_cast<size_t>(lane)];
        Game()->Character()->OnPressed(0, 0, {rect.x, rect.y, 0});
    }
};

TEST_F(WaterfallSceneTest, AnObstacleAppearsFallsWarnsAndIsDodgedOnItsBeats)
{
    // Note 0: 3 s, lane 2, four beats ahead, large; 120 BPM (half a second a beat).
    ASSERT_TRUE(StartGame("TrainingWaterfall", 1));
    ASSERT_TRUE(Playing());
    auto* game = Game();
    auto* cats = game->Character();
    // Looks for the 3 s obstacle by its note time, within 10 ms, so other obstacles in the same
    // list do not count. Empty references are skipped.
    auto find = [&](const std::list<engine::Ref<FallingObject>>& list) {
        for (const auto& o : list)
            if (o && std::abs(o->NoteTime() - 3.0f) < 0.01f) return true;
        return false;
    };
    // Four beats at 0.5 s are 2 s, so the obstacle appears at 3 - 2 = 1 s. It falls from two beats
    // before its time, at 2 s, and the warning joins one beat before, at 2.5 s. The clocks lie
    // just before the first change and just after each one. An obstacle is in one list at a time:
    // it leaves the idle list when it starts to fall.
    struct Step {
        double clock;
        bool idle, falling, warning;
    } steps[] = {{0.95, false, false, false}, {1.02, true, false, false}, {2.02, false, true, false}, {2.52, false, true, true}};
    for (const auto& s : steps) {
        ASSERT_TRUE(RunToClock(s.clock));
        // One more frame lets the game act on the clock just reached before its lists are read.
        Frames(1);
        EXPECT_EQ(find(game->IdleNoteList()), s.idle) << s.clock;
        EXPECT_EQ(find(game->MovingNoteList()), s.falling) << s.clock;
        EXPECT_EQ(cats->warningImages[2]->IsActiveSelf(), s.warning) << s.clock;
    }
    // Late enough for the warning to be up, early enough that the half second of dodging, until
    // 3.2 s, still covers the hit at 3 s.
    ASSERT_TRUE(RunToClock(2.7));
    Tap(2);
    EXPECT_EQ(cats->Status(2), Cat::Avoid);
    EXPECT_FALSE(cats->warningImages[2]->IsActiveSelf());
    Tap(2);  // a dodging cat takes no second dodge
    ASSERT_TRUE(RunToClock(3.05));
    // The obstacle's time has passed without a hit. The good mark may come some frames later, so
    // it is waited for and not read at once.
    EXPECT_EQ(Manager()->ScoreManager()->BadCount(), 0);
    ASSERT_TRUE(RunUntil([&] { return Manager()->ScoreManager()->GoodCount() == 1; }, 120));
    ASSERT_TRUE(RunToClock(3.25));
    EXPECT_EQ(cats->Status(2), Cat::Idele);  // half a second of dodging is over

    // Note 1 (4 s, lane 0) without a tap hits its cat.
    ASSERT_TRUE(RunToClock(4.02));
    Frames(1);
    EXPECT_EQ(Manager()->ScoreManager()->BadCount(), 1);
    EXPECT_EQ(cats->Status(0), Cat::Failed);
}

TEST_F(WaterfallSceneTest, ALanesLowerLeftCornerIsInThatLane)
{
    ASSERT_TRUE(StartGame("TrainingWaterfall", 1));
    ASSERT_TRUE(Playing());
    const auto& lanes = *Game()->Character()->waterfallLaneRange;
    for (int lane = 0; lane < 5; ++lane) {
        const auto& rect = lanes.LaneRange()[static_cast<size_t>(lane)];
        // Starts at -1, which is no lane, so a lookup that fails to set it cannot pass for lane 0.
        int found = -1;
        EXPECT_TRUE(lanes.GetInRangeLane({rect.x, rect.y, 0}, found));
        EXPECT_EQ(found, lane);
        EXPECT_TRUE(lanes.GetInRangeLane({rect.x + rect.width - 0.01f, rect.y + 5, 0}, found));
        EXPECT_EQ(found, lane);
    }
    int found = -1;
    // The right edge no longer belongs to the lane, while the left edge does. Lane 4 is used
    // because no lane follows it that could claim the point.
    EXPECT_FALSE(lanes.GetInRangeLane({lanes.LaneRange()[4].XMax(), 10, 0}, found));
}

#if TN_DEBUG_TOOLS  // played by the debug overlay's auto input
TEST_F(WaterfallSceneTest, AutoPlayDodgesEveryObstacle)
{
    ASSERT_TRUE(StartGame("TrainingWaterfall", 3));
    ASSERT_TRUE(Playing());
    Find<MiniGameDebug>()->AutoToggle()->SetIsOn(true);
    auto result = RunToResult();
    ASSERT_TRUE(result);
    // The manager may be gone once the result is there, and then the fixed count of 20 is
    // expected. Either way the score is one point for each obstacle.
    EXPECT_EQ(result->score, Manager() ? Manager()->GetMaxNoteCount() : 20);
    EXPECT_FLOAT_EQ(result->scorePercentage, 100.0f);
}

// The debug overlay outlines each lane where its taps count, on a screen the
// canvas scales (the desktop window's size).
TEST_F(WaterfallSceneTest, TheDebugOverlayOutlinesEveryLane)
{
    engine::ui::Screen::SetSize(540, 960);
    ASSERT_TRUE(StartGame("TrainingWaterfall", 1));
    ASSERT_TRUE(Playing());
    auto* outlines = Find<WaterfallDebug>()->InputRangeImagesParent();
    ASSERT_NE(outlines, nullptr);
    EXPECT_TRUE(outlines->IsActiveInHierarchy());
    const auto& lanes = Game()->Character()->waterfallLaneRange->LaneRange();
    // Must hold before the loop, which uses one index for both the outlines and the lanes.
    ASSERT_EQ(outlines->ChildCount(), lanes.size());
    for (size_t i = 0; i < lanes.size(); ++i) {
        const auto drawn = outlines->Child(i)->GetComponent<engine::ui::RectTransform>()->WorldRect();
        // Compared in world coordinates with a tolerance of 1, which leaves room for rounding by
        // the canvas scale.
        EXPECT_NEAR(drawn.x, lanes[i].x, 1) << i;
        EXPECT_NEAR(drawn.y, lanes[i].y, 1) << i;
        EXPECT_NEAR(drawn.width, lanes[i].width, 1) << i;
        EXPECT_NEAR(drawn.height, lanes[i].height, 1) << i;
    }
    tn_test::Screenshots(tn_test::Screenshots::FolderFrom("TN_TRAINING_SCREENSHOTS")).Shot("WaterfallLaneOutlines");
    // The screen size is shared static state, so it is put back for the tests that run after this
    // one.
    engine::ui::Screen::Reset();
}
#endif

TEST_F(WaterfallSceneTest, ADamagedLevelIsRefused)
{
    // Each broken level is a copy of this one with a single change, so nothing else in it can be
    // the cause of the refusal.
    auto good = levelgen::MakeWaterfallLevel(120, 4, 3000);
    auto badSize = good;
    badSize.notes[1].Param2 = 5;
    auto badLane = good;
    // Lanes run from 0 to 4, so 7 would point past the lane rectangles and the cats.
    badLane.notes[2].Lane = 7;
    auto noZone = good;
    noZone.zones.clear();
    for (const auto* level : {&badSize, &badLane, &noZone}) {
        auto bytes = levelgen::WriteLevel(*level);
        UseDamagedLevel("TrainingWaterfall", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ExpectRefusedWithTheHeartsBack("TrainingWaterfall");
    }
}

}  // namespace
