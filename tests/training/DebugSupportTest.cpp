// The mini-games' debug support: the auto input's timing, the percentage
// stepper behind the designated result, the in-memory level generator, the moving note image, and the debug
// panel of a game scene started from the debug menu (start, finish, a random
// level, exit) and from the training select (the designated result).

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "live/GameTime.h"
#include "live/MusicScoreTime.h"
#include "master/TrainingsMaster.h"
#include "support/game/Screenshots.h"
#include "training/MiniGameAutoInput.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameRandom.h"
#include "training/TrainingFixture.h"
#include "training/TrainingScenes.h"
#include "training/debug/CreateLevelData.h"
#include "training/debug/MiniGameDebug.h"
#include "training/debug/NoteImageMove.h"
#include "training/debug/PercentageAdjustment.h"
#include "training/etiquette/EtiquetteGame.h"
#include "training/musicalscale/MusicalScaleGame.h"

namespace {

class DebugSupportTest : public tn_test::MiniGameSceneTest {
protected:
    DesignatingTrainingResults* Widget(int value)
    {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas", 0);
        auto* results = Training::BuildDesignatingTrainingResults(*canvas->Owner(), {0, 0});
        results->percentageAdjustment->SetCurrentValue(value);
        results->Initialize();
        return results;
    }
    // A session on its own object, with no level.
    MiniGameManager* Session() { return NewObject("Session")->AddComponent<MiniGameManager>(); }
    // With TN_TRAINING_SCREENSHOTS=DIR the panels are left there as pictures.
    tn_test::Screenshots shots{tn_test::Screenshots::FolderFrom("TN_TRAINING_SCREENSHOTS")};
    // As the debug menu's button for the training does.
    bool StartFromTheDebugMenu(const std::string& assetName)
    {
        for (const auto& row : *TrainingsMaster::Instance().Items)
            if (row.AssetName == assetName) {
                MiniGameSceneArgumentDebug argument;
                argument.id = static_cast<int>(row.Id());
                argument.assetAddress = assetName;
                Hub().SetSceneArgument(argument);
                Loader().AddGroup({assetName + "Debug", {Utilities::SceneRef{row.SceneName, "", true}}});
            }
        Common::LoadScene(assetName + "Debug", false, false);
        return WaitForGroup(assetName + "Debug");
    }
    bool Finished()
    {
        return RunUntil([&] { return Manager()->GetStatus() == GeneralDefine::MiniGameStatus::Finish; }, 8000);
    }
    static std::vector<int> Times(const MiniGameManager& m)
    {
        std::vector<int> out;
        for (const auto& n : m.LevelData().notes) out.push_back(n.Time);
        return out;
    }
};

// The auto input plays each note at its time plus the delay, on the game
// time that stands still while paused; notes of one time come in one frame.
TEST_F(DebugSupportTest, TheAutoInputPlaysEachNoteAtItsTimePlusTheDelayAndNothingWhilePaused)
{
    auto* object = NewObject("Auto");
    auto* music = object->AddComponent<engine::audio::AudioSource>();
    music->SetClip(engine::audio::AudioClip::CreateSilent("music", 8000, 1, 8000 * 10));
    music->Play();
    auto* clock = object->AddComponent<GameTime>();
    clock->Initialize(clock->RealtimeNow(), 0, music);
    MusicScoreTime times;
    times.Initialize(0, {1000, 1000, 2000}, {}, {}, {});
    MiniGameLevelData level;
    level.notes.resize(3);
    auto* input = object->AddComponent<MiniGameAutoInput>();
    input->judgeTime = 0.05f;
    input->Initialize(level, &times, clock);
    for (int k = 0; k < 3; ++k) {
        input->InputArgument()[static_cast<size_t>(k)].fingger = k;
        input->SwipeArgument()[static_cast<size_t>(k)].angle = 90 * k;
    }
    std::vector<std::pair<int, double>> inputs;  // finger, game time
    std::vector<float> swipes;
    input->InputedAuto.Add([&](int finger, double, engine::Vec3) { inputs.emplace_back(finger, clock->GetCurrentGameTime()); });
    input->swipedAuto.Add([&](float angle) { swipes.push_back(angle); });

    ASSERT_TRUE(RunUntil([&] { return !inputs.empty(); }, 120));
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_GE(inputs[0].second, 1.05);
    EXPECT_LT(inputs[0].second, 1.05 + 1.5 / 60);
    EXPECT_EQ(inputs[1], (std::pair<int, double>{1, inputs[0].second}));
    EXPECT_EQ(swipes, (std::vector<float>{0, 90}));

    ASSERT_TRUE(RunUntil([&] { return clock->GetCurrentGameTime() >= 1.5; }, 60));
    clock->Pause();
    music->Pause();
    Frames(90);  // past the last note's time in real time
    EXPECT_EQ(inputs.size(), 2u);
    music->UnPause();
    clock->UnPause();
    ASSERT_TRUE(RunUntil([&] { return inputs.size() == 3; }, 120));
    EXPECT_GE(inputs[2].second, 2.05);
    EXPECT_EQ(input->NoteIndex(), 3);
}

TEST_F(DebugSupportTest, TheStepperMovesByOneAndTenAndSwitchesItsButtonsOffAtTheEnds)
{
    enum Press { None, Plus1, Plus10, Minus1, Minus10 };
    struct Case {
        int start;
        std::vector<Press> presses;
        int value;
        bool plusOn, minusOn;
    } cases[] = {
        {120, {None}, 100, false, true},  // brought into range
        {-3, {None}, 0, true, false},
        {50, {Plus1}, 51, true, true},
        {50, {Minus1}, 49, true, true},
        {95, {Plus10}, 100, false, true},
        {95, {Plus10, Minus10}, 90, true, true},
        {99, {Plus1}, 100, false, true},
        {5, {Minus10}, 0, true, false},
        {1, {Minus1}, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        auto* results = Widget(c.start);
        auto* stepper = results->percentageAdjustment.Get();
        results->Toggle()->SetIsOn(true);  // the stepper's buttons are usable while shown
        for (auto press : c.presses) {
            if (press == Plus1) stepper->plusButton[0]->Click();
            if (press == Plus10) stepper->plusButton[1]->Click();
            if (press == Minus1) stepper->minusButton[0]->Click();
            if (press == Minus10) stepper->minusButton[1]->Click();
        }
        EXPECT_EQ(stepper->CurrentValue(), c.value);
        EXPECT_EQ(stepper->valueText->GetText(), std::to_string(c.value) + "%");
        for (auto& b : stepper->plusButton) EXPECT_EQ(b->IsInteractable(), c.plusOn);
        for (auto& b : stepper->minusButton) EXPECT_EQ(b->IsInteractable(), c.minusOn);
        EXPECT_EQ(results->GetPercentage(), static_cast<float>(c.value));
        engine::Destroy(results->Owner()->Parent());
        Frames(1);
    }
}

TEST_F(DebugSupportTest, TheDesignatedResultShowsItsStepperOnlyWhileSwitchedOn)
{
    auto* results = Widget(60);
    EXPECT_FALSE(results->Toggle()->IsOn());
    EXPECT_FALSE(results->percentageAdjustmentObj->IsActiveSelf());
    results->Toggle()->SetIsOn(true);
    EXPECT_TRUE(results->percentageAdjustmentObj->IsActiveSelf());
    results->Toggle()->SetIsOn(false);
    EXPECT_FALSE(results->percentageAdjustmentObj->IsActiveSelf());
}

TEST_F(DebugSupportTest, ANewLevelTakesItsTimesFromTheGapsAndItsFieldsFromThePools)
{
    struct Case {
        std::vector<float> gaps;
        std::vector<int> times;
    } cases[] = {
        {{1, 0.5f, 0.5f, 0.5f}, {1000, 1500, 2000, 2500}},
        {{1, 0.5f, 0, 0.5f}, {1000, 1500, 1500, 2000}},  // a zeroed gap: the same time as the note before
        {{0.25f, -1, 0.125f, 2}, {250, 250, 375, 2375}},  // negative gaps count as none
        {{0.03f, 0.03f, 0.03f, 1}, {30, 60, 90, 1090}},   // whole milliseconds, however the gaps round in float
    };
    for (const auto& c : cases) {
        auto* manager = Session();
        auto* generator = manager->Owner()->AddComponent<CreateLevelData>();
        generator->miniGameManager = engine::Ref<MiniGameManager>(manager);
        generator->noteCount = 4;
        generator->useTime = true;
        generator->notesTime = c.gaps;
        generator->useAngle = true;
        generator->angle.array = {0, 90, 180, 270};  // taken as they are without useRandom
        generator->useParam1 = true;
        generator->param1 = CreateLevelData::PropertyInt(4);
        generator->param1.useRandom = true;
        generator->param1.random = {3};
        generator->Create();
        ASSERT_EQ(manager->GetMaxNoteCount(), 4);
        EXPECT_EQ(Times(*manager), c.times);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(manager->GetGameNote(i).Angle, 90 * i);
            EXPECT_EQ(manager->GetGameNote(i).Param1, 3);
            EXPECT_TRUE(manager->GetGameNote(i).Flag1);
        }
        engine::Destroy(manager->Owner());
    }
}

TEST_F(DebugSupportTest, SimultaneousGapsNeverRunLongerThanTheLimitAndSpareTheFirst)
{
    MiniGameRandom::Seed(3);
    auto* generator = NewObject()->AddComponent<CreateLevelData>();
    generator->sameTimeLimit = 2;
    generator->notesTime.assign(300, 0.5f);
    generator->SetSameTime();
    EXPECT_EQ(generator->notesTime[0], 0.5f);
    int run = 0, longest = 0, zeros = 0;
    for (float gap : generator->notesTime) {
        run = gap == 0 ? run + 1 : 0;
        zeros += gap == 0;
        longest = std::max(longest, run);
    }
    EXPECT_EQ(longest, 2);
    EXPECT_GT(zeros, 30);
    generator->bpm = 120;
    generator->NoteTimeAutoSetting();
    EXPECT_EQ(std::set<float>(generator->notesTime.begin(), generator->notesTime.end()), std::set<float>{0.5f});
}

TEST_F(DebugSupportTest, TheNoteImageMovesOnGameTimeAndHidesAfterItsSpan)
{
    auto* object = NewObject("Note");
    auto* move = object->AddComponent<NoteImageMove>();
    move->speed = 100;
    Frames(60 * 4);  // four seconds
    EXPECT_NEAR(object->WorldPosition().x, -400, 1);
    Eng().GetTime().SetTimeScale(0);
    Frames(60 * 10);  // paused: it stands still and stays
    EXPECT_NEAR(object->WorldPosition().x, -400, 1);
    EXPECT_TRUE(object->IsActiveSelf());
    Eng().GetTime().SetTimeScale(1);
    Frames(60 * 4 - 2);
    EXPECT_TRUE(object->IsActiveSelf());
    Frames(3);
    EXPECT_FALSE(object->IsActiveSelf());
}

// The dance game started from the debug menu, as its button does.
TEST_F(DebugSupportTest, AStartFromTheDebugMenuPlaysARandomLevelAgainAndLeavesForTheMenu)
{
    ASSERT_TRUE(StartFromTheDebugMenu("TrainingDance"));
    ASSERT_TRUE(Playing());
    auto* panel = Find<MiniGameDebug>();
    EXPECT_FALSE(panel->IsResultPanel());
    EXPECT_TRUE(panel->startButton->Owner()->IsActiveSelf());
    EXPECT_TRUE(panel->randomButton->Owner()->IsActiveSelf());
    EXPECT_FALSE(panel->DesignatingTrainingResultsObj->IsActiveSelf());
    Frames(1);
    shots.Shot("DanceDebugStart");
    EXPECT_FALSE(panel->randomButton->IsInteractable());  // not during a run
    Auto(true);
    ASSERT_TRUE(Finished());
    const int max = Manager()->ScoreManager()->MaxCount();
    EXPECT_EQ(Good(), max);
    Frames(200);
    EXPECT_EQ(CurrentGroup(), "TrainingDanceDebug");  // no result screen after a debug start

    const auto before = Manager()->LevelData().notes;
    Frames(1);
    panel->randomButton->Click();
    const auto& after = Manager()->LevelData().notes;
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].Time, before[i].Time);
        EXPECT_TRUE(std::set<int>({0, 90, 180, 270}).count(after[i].Angle));
        changed += after[i].Angle != before[i].Angle;
    }
    EXPECT_GT(changed, 0);
    // The next run plays the new moves, and the auto play follows them.
    panel->startButton->Click();
    ASSERT_TRUE(Playing());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Good(), max);

    Frames(1);
    panel->exitButton->Click();
    ASSERT_TRUE(WaitForGroup("DebugMenu"));
    EXPECT_EQ(Eng().GetTime().TimeScale(), 1);
}

// Each game with a generator plays its new level from the start button, the
// auto play following it.
TEST_F(DebugSupportTest, EveryGamesRandomLevelPlaysThroughAfterTheStartButton)
{
    for (const char* game : {"TrainingWaterfall", "TrainingEtiquette", "TrainingMusicalScale"}) {
        SCOPED_TRACE(game);
        ASSERT_TRUE(StartFromTheDebugMenu(game));
        ASSERT_TRUE(Playing());
        auto* panel = Find<MiniGameDebug>();
        Auto(true);
        ASSERT_TRUE(Finished());
        const int max = Manager()->ScoreManager()->MaxCount();
        EXPECT_EQ(Good(), max);
        const auto before = Manager()->LevelData().notes;
        Frames(1);
        panel->randomButton->Click();
        int changed = 0;
        for (size_t i = 0; i < before.size(); ++i)
            changed += Manager()->LevelData().notes[i].Lane != before[i].Lane || Manager()->LevelData().notes[i].Angle != before[i].Angle;
        EXPECT_GT(changed, 0);
        panel->startButton->Click();
        ASSERT_TRUE(Playing());
        if (auto* scale = Find<MusicalScaleManager>()) {  // its notes are made again from the new level
            std::vector<int> lanes, shown;
            for (const auto& n : Manager()->LevelData().notes)
                if (n.Next != -1) lanes.push_back(n.Lane);
            for (const auto& n : scale->notesInformation->NotesInfoList()) shown.push_back(n.lane);
            EXPECT_EQ(shown, lanes);
        }
        ASSERT_TRUE(Finished());
        EXPECT_EQ(Good(), max);
        EXPECT_EQ(Bad(), 0);
    }
}

// After a debug run of the etiquette, the next run begins as the first did:
// the visitor due before its walk could begin stands on its way again.
TEST_F(DebugSupportTest, EachEtiquetteRunBeginsWithItsFirstVisitorPlaced)
{
    ASSERT_TRUE(StartFromTheDebugMenu("TrainingEtiquette"));
    ASSERT_TRUE(Playing());
    auto* game = Find<EtiquetteGame>();
    Auto(true);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(Finished());
        EXPECT_EQ(Good(), Manager()->ScoreManager()->MaxCount());
        Frames(2);
        ASSERT_EQ(game->VisitorsList().size(), 1u);  // note 0 at 0.6 s, a walk of 1.2 s
        auto* visitor = game->VisitorsList().front().Get();
        EXPECT_TRUE(visitor->Owner()->IsActiveSelf());
        EXPECT_NEAR(visitor->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-6);
        Find<MiniGameDebug>()->startButton->Click();
        ASSERT_TRUE(Playing());
    }
}

// A regular start: the panel designates the share the result screen gets.
TEST_F(DebugSupportTest, ADesignatedShareReachesTheResultInPlaceOfTheCountedOne)
{
    ASSERT_TRUE(StartGame("TrainingDance", 1));
    ASSERT_TRUE(Playing());
    const int max = Manager()->ScoreManager()->MaxCount();
    auto* panel = Find<MiniGameDebug>();
    EXPECT_TRUE(panel->IsResultPanel());
    EXPECT_FALSE(panel->startButton->Owner()->IsActiveSelf());
    EXPECT_FALSE(panel->randomButton->Owner()->IsActiveSelf());
    auto* results = panel->designatingTrainingResults.Get();
    results->Toggle()->SetIsOn(true);
    auto* stepper = results->percentageAdjustment.Get();
    for (int i = 0; i < 5; ++i) stepper->plusButton[1]->Click();
    for (int i = 0; i < 5; ++i) stepper->plusButton[0]->Click();
    Frames(1);
    shots.Shot("DanceDesignatedResult");
    Auto(true);
    auto argument = RunToResult();
    ASSERT_TRUE(argument);
    EXPECT_EQ(argument->scorePercentage, 55.0f);
    EXPECT_EQ(argument->score, max * 55 / 100);
}

}  // namespace
