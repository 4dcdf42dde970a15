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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "live/GameTime.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/TrainingFixture.h"
#include "training/dance/DanceGame.h"
#include "training/dance/DanceScene.h"
#include "support/game/ScreenPlayer.h"
#if TN_DEBUG_TOOLS
#include "training/debug/MiniGameDebug.h"
#endif
#include "support/game/Screenshots.h"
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

// What the player sees move before and in the game: the countdown counts 3,
// 2, 1, the start banner shows its word, and the trainer strikes the moves.
// Pictures a few frames apart differ where each of them stands.
TEST_F(DanceSceneTest, TheCountdownCountsTheBannerShowsItsWordAndTheTrainerPoses)
{
    tn_test::Screenshots shots{fs::path(TN_BINARY_DIR) / "test-output" / "training"};
    ASSERT_TRUE(StartGame("TrainingDance", 1));
    auto* telop = Hud()->MiniGameUITelopPart();
    auto* countdown = telop->countdownAnimation->Owner();
    auto* banner = telop->eventPopUp->Owner();
    auto shown = [](engine::SceneObject* parent, const char* part) { return parent->Find(part)->IsActiveInHierarchy(); };
    auto area = [](engine::SceneObject* object, float margin) {
        engine::Rect r = object->GetComponent<engine::ui::RectTransform>()->WorldRect();
        return engine::Rect{r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
    };

    ASSERT_TRUE(RunUntil([&] { return shown(countdown, "Three"); }, 1200));
    Frames(10);
    auto three = shots.Take("Countdown-3");
    ASSERT_TRUE(RunUntil([&] { return shown(countdown, "Two"); }, 90));
    EXPECT_FALSE(shown(countdown, "Three"));
    Frames(10);
    auto two = shots.Take("Countdown-2");
    EXPECT_GT(tn_test::Screenshots::Differing(three, two, area(countdown, 0)), 500);

    ASSERT_TRUE(RunUntil([&] { return shown(banner, "Start"); }, 150));
    EXPECT_EQ(banner->Find("Start")->GetComponent<engine::ui::Text>()->GetText(), "スタート！");
    Frames(3);
    auto coming = shots.Take("StartBanner-1");
    Frames(20);
    auto standing = shots.Take("StartBanner-2");
    EXPECT_GT(tn_test::Screenshots::Differing(coming, standing, area(banner, 0)), 500);

    ASSERT_TRUE(Playing());
    auto* trainer = Game()->Character()->TrainerAnimator();
    ASSERT_TRUE(RunUntil([&] {
        auto state = trainer->GetCurrentAnimatorStateInfo();
        return state.IsName("Up") || state.IsName("Down") || state.IsName("Left") || state.IsName("Right");
    }, 1200));
    auto posing = trainer->GetCurrentAnimatorStateInfo().name;
    auto start = shots.Take("Trainer-" + posing + "-1");
    Frames(8);
    auto struck = shots.Take("Trainer-" + posing + "-2");
    EXPECT_GT(tn_test::Screenshots::Differing(start, struck, area(trainer->Owner(), 60)), 500) << posing;
}

TEST_F(DanceSceneTest, WithoutSwipesEveryMoveIsBookedBadWhenItsWindowCloses)
{
    ASSERT_TRUE(StartGame("TrainingDance", 0));
    ASSERT_TRUE(Playing());
    auto result = RunToResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->score, 0);
    EXPECT_FLOAT_EQ(result->scorePercentage, 0.0f);
}

// The moves of the first cycle (120 BPM, half a second a beat, windows of
// ±0.15 s): the lesson part books nothing; in the dance part each input note
// is booked once, by its swipe or by the close of its window, and a beat
// without an input note books nothing.
TEST_F(DanceSceneTest, EachInputNoteIsBookedOnceByItsSwipeOrTheCloseOfItsWindow)
{
    ASSERT_TRUE(StartGame("TrainingDance", 1));
    ASSERT_TRUE(Playing());
    auto* game = Game();
    struct Step {
        double at;    // game time of the swipe
        float angle;  // -1: none, only the time passes
        int good, bad;
        const char* what;
    } steps[] = {
        {1.02, 90, 0, 0, "a swipe in the lesson part"},
        {3.90, 0, 1, 0, "bar 3 beat 1 repeats the up move, early: its window opens before the part changes"},
        {4.06, 90, 1, 0, "a second swipe in the same window"},
        {4.52, 0, 1, 0, "bar 3 beat 2 has no move"},
        {5.03, 180, 1, 1, "bar 3 beat 3 wants right: down is bad at once"},
        {6.25, -1, 1, 2, "bar 4 beat 1 left alone: bad when its window closes"},
        {6.27, 180, 1, 2, "a swipe after that window"},
        {6.90, 270, 2, 2, "bar 4 beat 3 early inside its window"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(RunToClock(s.at));
        if (s.angle >= 0) {
            game->OnSwiped(s.angle);
            game->OnReleased(0, 0, {});  // the finger lifted: the next drag counts
        }
        EXPECT_EQ(Good(), s.good);
        EXPECT_EQ(Bad(), s.bad);
    }
}

// One late frame that jumps over the start of a dance part and two of its
// beat windows (1.8 beats): the part still starts on its beat, both windows
// close at once with the skipped move booked bad, and the next move is judged
// on its own beat.
TEST_F(DanceSceneTest, AFrameGapClosesEveryWindowItPassed)
{
    ASSERT_TRUE(StartGame("TrainingDance", 1));
    ASSERT_TRUE(Playing());
    auto* game = Game();
    ASSERT_TRUE(RunToClock(11.8));  // the second dance part: bar 7 beat 1 is due at 12 s
    const int good = Good(), bad = Bad();
    Eng().Step(0.9);  // past the part change at 12 s and two windows of the new part
    Frames(1);
    EXPECT_EQ(Bad(), bad + 1);
    ASSERT_FALSE(Manager()->IsPause());  // below a stall
    ASSERT_TRUE(RunToClock(13.03));  // bar 7 beat 3: up
    game->OnSwiped(0);
    EXPECT_EQ(Good(), good + 1);
    EXPECT_EQ(Bad(), bad + 1);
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

// The "?" button during play: the page holds the game (no move passes
// unbooked behind it), and closing it resumes after the countdown.
TEST_F(DanceSceneTest, TheHowToPlayPageHoldsTheGameWhileItIsOpen)
{
    ASSERT_TRUE(StartGame("TrainingDance", 1));
    ASSERT_TRUE(Playing());
    ASSERT_TRUE(RunToClock(3.5));  // the first dance part is near
    tn_test::ScreenPlayer player(Eng());
    ASSERT_TRUE(player.Tap("DescriptionButton")) << player.Describe();
    ASSERT_TRUE(Manager()->IsPause());
    const double clock = Manager()->GetGameTime()->GetCurrentGameTime();
    Frames(300);  // five seconds over the part's moves
    EXPECT_EQ(Bad(), 0);
    EXPECT_DOUBLE_EQ(Manager()->GetGameTime()->GetCurrentGameTime(), clock);
    ASSERT_TRUE(player.Tap("とじる")) << player.Describe();
    EXPECT_TRUE(Manager()->IsPause());  // the countdown first
    ASSERT_TRUE(RunUntil([&] { return !Manager()->IsPause(); }, 600));
    EXPECT_FALSE(Hud()->howToPlay->IsActiveSelf());
    EXPECT_NEAR(Manager()->GetGameTime()->GetCurrentGameTime(), clock, 0.05);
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
