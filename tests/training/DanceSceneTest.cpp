// The dance training's scene as the training flow starts it: auto-played to
// the result, played badly, paused and resumed, quit, stalled, and refused
// with the hearts given back when its level is damaged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/crypto/Digest.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "frame/SystemWindow.h"
#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "live/GameTime.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/TrainingFixture.h"
#include "training/dance/DanceGame.h"
#include "training/dance/DanceScene.h"
#if TN_DEBUG_TOOLS
#include "training/debug/MiniGameDebug.h"
#endif
#include "ui/MenuRoot.h"
#include "ui/audio/AudioManager.h"

namespace fs = std::filesystem;

namespace {

class DanceSceneTest : public tn_test::MiniGameSceneTest {
protected:
    DanceGame* Game() { return Find<DanceGame>(); }
    MiniGameUI* Hud() { return Find<MiniGameUI>(); }
};

#if TN_DEBUG_TOOLS  // played by the debug overlay's auto input
TEST_F(DanceSceneTest, AutoPlayRepeatsEveryMoveAndHandsAllGoodToTheResult)
{
    ASSERT_TRUE(StartGame("TrainingDance", 3));
    ASSERT_TRUE(Playing());
    Auto(true);
    int maxCount = Manager()->ScoreManager()->MaxCount();
    EXPECT_EQ(maxCount, Manager()->GetMaxNoteCount() / 2);
    auto result = RunToResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->id, 1);
    EXPECT_EQ(result->useDokidoki, 3);
    EXPECT_EQ(result->score, maxCount);
    EXPECT_FLOAT_EQ(result->scorePercentage, 100.0f);
}
#endif

TEST_F(DanceSceneTest, WithoutSwipesEveryMoveIsBookedBadWhenItsWindowCloses)
{
    ASSERT_TRUE(StartGame("TrainingDance", 0));
    ASSERT_TRUE(Playing());
    auto result = RunToResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->score, 0);
    EXPECT_FLOAT_EQ(result->scorePercentage, 0.0f);
}

TEST_F(DanceSceneTest, PauseHoldsTheGameAndResumesAfterThreeCounts)
{
    ASSERT_TRUE(StartGame("TrainingDance", 3));
    ASSERT_TRUE(Playing());
    Frames(60);
    auto* manager = Manager();
    auto* clock = manager->GetGameTime();
    Hud()->pauseButton->Click();
    Frames(1);
    ASSERT_TRUE(manager->IsPause());
    EXPECT_EQ(Eng().GetTime().TimeScale(), 0);
    EXPECT_TRUE(Hud()->pauseWindow->IsActiveSelf());
    double frozen = clock->GetCurrentGameTime();
    Frames(120);
    EXPECT_DOUBLE_EQ(clock->GetCurrentGameTime(), frozen);

    Hud()->restartButton->Click();
    // The window closes, then three counts a second apart under a touch block, then the banner.
    ASSERT_TRUE(RunUntil([&] { return Hub().TouchBlockCount() > 0 && !Hud()->pauseWindow->IsActiveSelf(); }, 120));
    EXPECT_TRUE(manager->IsPause());
    double countdownStart = Eng().GetTime().UnscaledTimeSinceStart();
    ASSERT_TRUE(RunUntil([&] { return !manager->IsPause(); }, 600));
    double waited = Eng().GetTime().UnscaledTimeSinceStart() - countdownStart;
    EXPECT_GE(waited, 3.0);
    EXPECT_EQ(Eng().GetTime().TimeScale(), 1);
    EXPECT_NEAR(clock->GetCurrentGameTime(), frozen, 0.05);  // the clock continues where it stood
    Frames(30);
    EXPECT_GT(clock->GetCurrentGameTime(), frozen + 0.4);
}

TEST_F(DanceSceneTest, QuittingGivesTheHeartsBackAndReturnsWithoutAResult)
{
    Player().Info.currentDokidoki = 7;  // 3 already spent by the start confirmation
    ASSERT_TRUE(StartGame("TrainingDance", 3));
    ASSERT_TRUE(Playing());
    Hud()->pauseButton->Click();
    Frames(30);
    Hud()->breakButton->Click();
    Hud()->breakButton->Click();  // a second press gives nothing twice
    EXPECT_EQ(Player().Info.currentDokidoki, 10);
    EXPECT_EQ(Eng().GetTime().TimeScale(), 1);
    EXPECT_EQ(Manager()->GetStatus(), GeneralDefine::MiniGameStatus::Finish);
    ASSERT_TRUE(Reached("TrainingSelect"));
}

TEST_F(DanceSceneTest, AStalledFrameOpensThePauseWindowAndTheMusicResumesWhereTheGameStood)
{
    ASSERT_TRUE(StartGame("TrainingDance", 1));
    ASSERT_TRUE(Playing());
    Frames(120);
    auto* manager = Manager();
    auto* clock = manager->GetGameTime();
    double before = clock->GetCurrentGameTime();
    Eng().Step(1.2);  // the application hung for more than a second
    Frames(1);
    ASSERT_TRUE(manager->IsPause());
    EXPECT_TRUE(manager->IsStopUpdate());
    EXPECT_TRUE(Hud()->pauseWindow->IsActiveSelf());
    EXPECT_NEAR(manager->RestartBgmTime(), before + 1.0 / 60, 0.05);
    Hud()->restartButton->Click();
    ASSERT_TRUE(RunUntil([&] { return !manager->IsPause(); }, 600));
    EXPECT_NEAR(manager->Bgm()->Time(), manager->RestartBgmTime(), 0.05);
}

TEST_F(DanceSceneTest, LosingFocusPausesOnlyWhilePlaying)
{
    ASSERT_TRUE(StartGame("TrainingDance", 1));
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->GetStatus() == GeneralDefine::MiniGameStatus::Waiting; }, 600));
    Eng().GetInput().SetApplicationFocus(false);
    Frames(2);
    EXPECT_FALSE(Manager()->IsPause());
    Eng().GetInput().SetApplicationFocus(true);
    ASSERT_TRUE(Playing());
    Eng().GetInput().SetApplicationFocus(false);
    Frames(2);
    EXPECT_TRUE(Manager()->IsPause());
    Eng().GetInput().SetApplicationFocus(true);
    Frames(30);
    EXPECT_TRUE(Manager()->IsPause());  // regaining focus does not resume
}

using DamagedDanceLevelTest = DanceSceneTest;

TEST_F(DamagedDanceLevelTest, IsRefusedWithAMessageAndTheHeartsBack)
{
    auto good = levelgen::MakeDanceLevel(120, 1);
    auto badPrev = good;
    badPrev.notes.back().Prev = 99;
    auto noTempo = good;
    noTempo.bpm.clear();
    auto file = levelgen::WriteLevel(good);
    std::string whole(reinterpret_cast<const char*>(file.data()), file.size());
    auto asText = [](const MiniGameLevelData& level) {
        auto bytes = levelgen::WriteLevel(level);
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    const std::string cases[] = {whole.substr(0, whole.size() - 10), asText(badPrev), asText(noTempo)};
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        UseDamagedLevel("TrainingDance", bytes);
        ExpectRefusedWithTheHeartsBack("TrainingDance");
    }
}

}  // namespace
