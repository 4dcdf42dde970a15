// The etiquette training's scene: its swipe judgement on the visitor's
// window, the visitor standing where its walk would have brought it before the
// music, auto-play to the result, and a damaged level refused.

#include <gtest/gtest.h>

#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "live/GameTime.h"
#include "training/MiniGameManager.h"
#include "training/TrainingFixture.h"
#if TN_DEBUG_TOOLS
#include "training/debug/MiniGameDebug.h"
#endif
#include "training/etiquette/EtiquetteGame.h"
#include "engine/ui/Selectable.h"

namespace {

class EtiquetteSceneTest : public tn_test::MiniGameSceneTest {
protected:
    EtiquetteGame* Game() { return Find<EtiquetteGame>(); }
    // A swipe as the recognizer gives it: the angle, then the finger lifted.
    void Swipe(float angle)
    {
        Game()->OnSwiped(angle);
        Game()->OnReleased();
    }
};

TEST_F(EtiquetteSceneTest, TheFirstVisitorStandsWhereItsWalkWouldHaveBroughtItBeforeTheMusic)
{
    // Note 0 at 0.6 s, walking 1.2 s (two beats at 100 BPM): half-way at the start.
    ASSERT_TRUE(StartGame("TrainingEtiquette", 1));
    ASSERT_TRUE(RunUntil([&] { return Game() && !Game()->VisitorsList().empty(); }, 600));
    auto* visitor = Game()->VisitorsList().front().Get();
    auto info = visitor->animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "VisitorsFirstMove");
    EXPECT_NEAR(info.normalizedTime, 0.5, 1e-6);
    EXPECT_EQ(visitor->animator->GetFloat("Speed"), 0);  // frozen until the run starts
    ASSERT_TRUE(Playing());
    EXPECT_NEAR(visitor->animator->GetFloat("Speed"), 1 / 1.2, 1e-5);
}

TEST_F(EtiquetteSceneTest, ASwipeCountsOnceInsideTheWindowAndOnlyInTheRightDirection)
{
    // Notes: 0.6 s fan, 1.8 s person concerned, 3.0 s person concerned, 4.2 s fan; window 0.2 s each side.
    ASSERT_TRUE(StartGame("TrainingEtiquette", 1));
    ASSERT_TRUE(Playing());
    auto* game = Game();
    ASSERT_TRUE(RunToClock(NoteTime(0) - game->judgementTime));  // the window's first frame
    Swipe(10);   // up: a fan service for the fan
    Swipe(10);   // a second swipe in the window counts for nothing
    EXPECT_EQ(Good(), 1);
    EXPECT_EQ(Bad(), 0);
    ASSERT_TRUE(RunToClock(NoteTime(1) - 0.3));
    Swipe(180);  // before the window: nothing
    EXPECT_EQ(Good() + Bad(), 1);
    ASSERT_TRUE(RunToClock(NoteTime(1)));
    Swipe(0);    // up at a person concerned: bad, and the window books nothing more
    EXPECT_EQ(Bad(), 1);
    ASSERT_TRUE(RunToClock(NoteTime(2) - 0.05));
    game->OnSwiped(90);  // outside every sector: ignored
    EXPECT_EQ(Good() + Bad(), 2);
    game->OnSwiped(190);  // down inside the window: good
    game->OnSwiped(185);  // the same stroke keeps dragging: nothing until the finger is lifted
    EXPECT_EQ(Good(), 2);
    ASSERT_TRUE(RunToClock(NoteTime(3) - 0.1));
    game->OnSwiped(0);  // still the same stroke, inside the fan's window: nothing
    EXPECT_EQ(Good() + Bad(), 3);
    // The finger of that stroke is never lifted: the fan at 4.2 s gets no answer,
    // a miss in the first frame after its window.
    ASSERT_TRUE(RunToClock(NoteTime(3) + game->judgementTime - 0.02));
    EXPECT_EQ(Good() + Bad(), 3);
    ASSERT_TRUE(RunToClock(NoteTime(3) + game->judgementTime + 0.02));
    EXPECT_EQ(Bad(), 2);
    EXPECT_EQ(game->CurrentNoteIndex(), 4);
}

#if TN_DEBUG_TOOLS  // played by the debug overlay's auto input
TEST_F(EtiquetteSceneTest, AutoPlayGreetsEveryVisitor)
{
    ASSERT_TRUE(StartGame("TrainingEtiquette", 3));
    ASSERT_TRUE(Playing());
    Auto(true);
    auto seen = RunToResult();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->score, 16);
    EXPECT_FLOAT_EQ(seen->scorePercentage, 100.0f);
}
#endif

TEST_F(EtiquetteSceneTest, ADamagedLevelIsRefused)
{
    auto good = levelgen::MakeEtiquetteLevel(100, 4, 600);
    auto badAngle = good;
    badAngle.notes[1].Angle = 90;
    auto noTempo = good;
    noTempo.bpm.clear();
    for (const auto* level : {&badAngle, &noTempo}) {
        auto bytes = levelgen::WriteLevel(*level);
        UseDamagedLevel("TrainingEtiquette", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ExpectRefusedWithTheHeartsBack("TrainingEtiquette");
    }
}

}  // namespace
