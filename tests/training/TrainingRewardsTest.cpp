// What a training gives the player, through the screens against tn-devserver:
// the training result (what it reports, the band, the status gauge with its
// level-ups and sounds, the skip and the next screen) for scripted answers of
// the server, and the start confirmation's heart options answered by taps.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "frame/ModalLayer.h"
#include "server/ServerFixture.h"
#include "support/game/ScreenPlayer.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameRecords.h"
#include "training/StatusCheck.h"
#include "training/TrainingFixture.h"
#include "training/TrainingResult.h"
#include "training/TrainingSelect.h"
#include "ui/MenuRoot.h"

namespace {

using TN::Network::StatusValue;
// Plays the result screen and the start confirmation through taps, each as a table of cases. A
// result case sets the five statuses, queues one scripted reply, loads the scene, waits until the
// display has finished and compares the request, the texts, the gauges and the stored values. A
// heart case opens the confirmation from the select and either starts the dance or closes the
// window again. Hub, player and server are shared by all rows of a table, so each row first sets
// the state it depends on.
constexpr int kPerformance = 1;  // the dance (training 1) raises it

// Built on ServerTest and not on TrainingTest, so it loads the catalogue and the tables itself and
// searches the scenes through FindLoaded.
class TrainingRewardsTest : public tn_test::ServerTest {
protected:
    TrainingRewardsTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
    {
        tn_test::LoadBuildCatalogue();
        tn_test::LoadTrainingTables();
        Hub().SetNetwork(NewPlayer());
        auto& data = *Hub().UserData();
        data.StateInfo.TutorialStep = TN::Data::TutorialStepType::Training;  // the select's page seen before
        data.Info.fanrank = 1;  // the first story quota stays the next one: level 2 of every status
    }
    // The asset store outlives the test and is emptied for the next one.
    ~TrainingRewardsTest() override { engine::assets::AssetStore::Shared().Reset(); }

    template <typename T>
    T* Find()
    {
        return tn_test::FindLoaded<T>(Eng());
    }
    // The group name alone is not enough before a tap: the load must be over and no touch block
    // may be left.
    bool Settled(const std::string& group, int maxFrames = 1800)
    {
        return RunUntil([&] { return Loader().CurrentGroupName() == group && !Hub().LoadingSceneGroup() && Hub().TouchBlockCount() == 0; },
                        maxFrames);
    }
    // Gives the first call to the path, so calls of an earlier case must be gone by then. Empty
    // when nothing was sent there.
    std::optional<nlohmann::json> Sent(const std::string& path)
    {
        for (const auto& call : Calls())
            if (call.path == path) return nlohmann::json::parse(call.body);
        return std::nullopt;
    }
    tn_test::ScreenPlayer player{Eng()};
};

// Fields are set by name; anything else in StatusValue keeps its default.
StatusValue V(int lv, int exp, int next)
{
    StatusValue v;
    v.curLv = lv;
    v.curExp = exp;
    v.nextExp = next;
    return v;
}

// The server's answer to "training/result": the new status values (the
// trained one given, the others as they were) and a new story.
std::string Answer(const std::vector<StatusValue>& values, int newStoryId)
{
    nlohmann::json statuses = nlohmann::json::array();
    for (const auto& v : values) statuses.push_back({{"curLv", v.curLv}, {"curExp", v.curExp}, {"nextExp", v.nextExp}});
    // upValue stays 0 although the cases expect 6, 12 or 55 points, so the screen has to work the
    // gain out from the status values.
    nlohmann::json reply = {{"error", {{"code", 200}, {"message", ""}}},
                            {"sceneCode", 1},
                            {"param",
                             {{"successType", 1}, {"statusType", kPerformance}, {"upValue", 0}, {"statusValues", statuses},
                              {"isFanrankUp", false}, {"fanrankPoint", 0}, {"follower", 0}, {"newStoryId", newStoryId},
                              {"newLiveId", 0}}}};
    // The reply travels as a string inside the fault's own JSON, which is why both are dumped.
    nlohmann::json fault = {{"path", "training/result"}, {"kind", "reply"}, {"reply", reply.dump()}};
    return fault.dump();
}

// Levels of the shipped table: level 1 needs 20, level 2 needs 40; 50 is the top.
TEST_F(TrainingRewardsTest, TheResultReportsShowsTheBandAndMovesTheGaugeToTheServersValues)
{
    const std::string failure = "パフォーマンス <color=#99E9FF>UP</color>";
    // The goal is level 2. Level 1 is one short of it, level 3 has reached it, and level 50 gets
    // the text with a dash in place of a number.
    const std::string below = "パフォーマンスの目標達成まで あと <size=51><color=#f85d8b>1</color></size> Lv";
    const std::string reached = "パフォーマンスの目標達成！";
    const std::string beyond = "パフォーマンスの目標達成まであと-";
    struct Case {
        const char* what;
        float percentage;
        int hearts;
        StatusValue before, after;  // of the trained status
        // At level 2 the other four already meet the quota, so the trained status alone decides
        // when it is complete.
        int othersLevel;            // the other four statuses
        bool skip;
        int newStoryId;
        // Cut, not rounded: 59.99 is sent as 59 and 89.99 as 89, which keeps them in the lower
        // band.
        int successRate;  // sent
        const char* stamp;
        // A success carries one exclamation mark per heart spent, none for zero hearts. A failure
        // carries none even with a heart spent.
        std::string upText;
        // The times follow the percentage, with 5 for a full score: 60 gives 3 and 90 gives 4.5.
        // 59.99 and 89.99 are expected to give the same times as 60 and 90, although the rates
        // sent for them are lower.
        float moveTime;
        // Points gained across levels: from 10 of 20 at level 1 to 5 at level 3 is 10 + 40 + 5 =
        // 55. At the top level, where nothing changes, the current 500 is expected.
        int experience;
        // Going from level 1 to 3 is two level-ups. When one of them completes the quota, the
        // counts are one level-up sound and one all-goal sound, not two and one. A skip leaves
        // both at zero.
        int shownLevel, levelUps, allGoals;
        std::string nextGoal;
        const char* next;  // the group OK leads to
    } cases[] = {
        {"59.99 % is sent as 59 and fails", 59.99f, 1, V(1, 0, 20), V(1, 6, 20), 1, false, 0,
         59, "FailedStamp", failure, 3.0f, 6, 1, 0, 0, below, "TrainingSelect"},
        {"60 % succeeds, a mark per heart", 60, 2, V(1, 0, 20), V(1, 12, 20), 1, false, 0,
         60, "SuccessStamp", "パフォーマンス UP!!", 3.0f, 12, 1, 0, 0, below, "TrainingSelect"},
        {"89.99 % still succeeds, no hearts no marks", 89.99f, 0, V(1, 0, 20), V(1, 8, 20), 1, false, 0,
         89, "SuccessStamp", "パフォーマンス UP", 4.5f, 8, 1, 0, 0, below, "TrainingSelect"},
        {"90 % is great: two level-ups, each against its own need", 90, 3, V(1, 10, 20), V(3, 5, 60), 1, false, 0,
         90, "GreatSuccessStamp", "パフォーマンス <b><color=#f85d8b>UP!!!</color></b>", 4.5f, 55, 3, 2, 0, reached, "TrainingSelect"},
        {"the level-up that completes the quota plays the all-goal sound once", 100, 1, V(1, 10, 20), V(3, 5, 60), 2, false, 0,
         100, "GreatSuccessStamp", "パフォーマンス <b><color=#f85d8b>UP!</color></b>", 5.0f, 55, 3, 1, 1, reached, "TrainingSelect"},
        {"at the top level the status gauge stays", 100, 1, V(50, 500, 1000), V(50, 500, 1000), 1, false, 0,
         100, "GreatSuccessStamp", "パフォーマンス <b><color=#f85d8b>UP!</color></b>", 5.0f, 500, 50, 0, 0, beyond, "TrainingSelect"},
        {"0 % shows the end at once", 0, 1, V(1, 4, 20), V(1, 4, 20), 1, false, 0,
         0, "FailedStamp", failure, 0.0f, 0, 1, 0, 0, below, "TrainingSelect"},
        {"a skip shows the final values without the level-ups", 100, 1, V(1, 10, 20), V(3, 5, 60), 1, true, 0,
         100, "GreatSuccessStamp", "パフォーマンス <b><color=#f85d8b>UP!</color></b>", 5.0f, 55, 3, 0, 0, reached, "TrainingSelect"},
        {"a new story is the next screen", 60, 1, V(1, 0, 20), V(1, 12, 20), 1, false, 2,
         60, "SuccessStamp", "パフォーマンス UP!", 3.0f, 12, 1, 0, 0, below, "Adv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& data = *Hub().UserData();
        // The need has to fit the level, as in the shipped table: 20 at level 1, 40 at level 2.
        const StatusValue other = V(c.othersLevel, 0, c.othersLevel == 1 ? 20 : 40);
        data.TrainingInfo.statusValues.assign(5, other);
        data.TrainingInfo.statusValues[kPerformance] = c.before;
        // Copied once the trained status is in place, so the reply differs from the player's state
        // in that one entry only.
        auto after = data.TrainingInfo.statusValues;
        after[kPerformance] = c.after;
        server.Clear();
        server.Fault(Answer(after, c.newStoryId));
        TrainingResultSceneArgument argument;
        argument.id = 1;
        argument.useDokidoki = c.hearts;
        argument.scorePercentage = c.percentage;
        Hub().SetSceneArgument(argument);
        Common::LoadScene("TrainingResult", false, false);
        // Waits only for the component, not for a settled screen, because the skip has to be
        // tapped while the display is still running.
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "TrainingResult" && Find<TrainingResult>(); }, 1800));
        auto* result = Find<TrainingResult>();
        if (c.skip) {
            ASSERT_TRUE(player.Tap("スキップ")) << player.Describe();
        }
        ASSERT_TRUE(RunUntil([&] { return result->IsFinished(); }, 3000));

        auto sent = Sent("training/result");
        ASSERT_TRUE(sent);
        EXPECT_EQ((*sent)["successRate"], c.successRate);
        EXPECT_EQ((*sent)["useDokidoki"], c.hearts);
        auto* display = Find<TrainingResultDisplay>();
        auto* gauges = Find<TrainingResultGaugeMove>();
        // Exactly one of the three stamps may be active. The std::string makes this a comparison
        // of the text and not of two pointers.
        for (const char* stamp : {"GreatSuccessStamp", "SuccessStamp", "FailedStamp"})
            EXPECT_EQ(display->resultWindowAnim->Owner()->FindDeep(stamp)->IsActiveSelf(), stamp == std::string(c.stamp)) << stamp;
        EXPECT_EQ(display->upStatusText->GetText(), c.upText);
        EXPECT_FLOAT_EQ(gauges->MoveTime(), c.moveTime);
        EXPECT_EQ(result->ExperiencePoint(), c.experience);
        EXPECT_EQ(gauges->statusGaugeInfos[kPerformance].lvValueText->GetText(), std::to_string(c.shownLevel));
        const auto* gauge = gauges->statusGaugeInfos[kPerformance].mainGauge.Get();
        // Compared as a share, so the slider's own scale does not matter: 5 of 60 after the two
        // level-ups.
        EXPECT_FLOAT_EQ(gauge->Value() / gauge->MaxValue(), static_cast<float>(c.after.curExp) / static_cast<float>(c.after.nextExp));
        EXPECT_EQ(gauges->LevelUpSoundsPlayed(), c.levelUps);
        EXPECT_EQ(gauges->AllGoalSoundsPlayed(), c.allGoals);
        EXPECT_FLOAT_EQ(gauges->scoreSlider->Value(), 0.0f);  // drained
        EXPECT_EQ(display->nextGoalText->GetText(), c.nextGoal);
        // The server's values must also have reached the player's data, not just the screen.
        EXPECT_EQ(data.TrainingInfo.statusValues[kPerformance].curLv, c.after.curLv);
        EXPECT_FALSE(result->skipButton->Owner()->IsActiveSelf());

        ASSERT_TRUE(player.Tap("OK")) << player.Describe();
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == c.next; }, 1800)) << Loader().CurrentGroupName();
        // The next row loads its scene from here, so the select is left to settle first. The story
        // case is the last row and needs no such wait.
        if (c.next == std::string("TrainingSelect")) {
            ASSERT_TRUE(Settled("TrainingSelect"));
        }
        Frames(30);
    }
}

// The heart options for the hearts the player has, chosen and started by
// taps: what can be chosen, the labels, the hearts spent and what the game is
// told was spent; the close button leaves everything as it was.
TEST_F(TrainingRewardsTest, TheHeartOptionsOfferWhatThePlayerHasAndSpendIt)
{
    using State = GameStartConfirmationWindow::ButtonState;
    // One, Three and All are also the indexes in the button names "Hearts0" to "Hearts2"; None and
    // Close lie outside that range.
    enum Press { None = -1, One, Three, All, Close = 9 };
    struct Case {
        int hearts;
        Press press;
        // The option already chosen cannot be pressed, so the first is off even when it is
        // affordable. Three needs at least 3 hearts, ALL at least 1.
        std::array<bool, 3> choosable;  // as the window opens
        // The ALL label names the hearts held as its factor: 2 hearts give ２倍, 12 give １２倍.
        // Without hearts the effect line is missing.
        std::array<const char*, 3> labels;
        // A player with hearts starts on the one-heart option, one without on Dokidoki0. Pressing
        // ALL gives DokidokiMax whatever the count.
        State chosen;
        int spent;  // -1: closed, nothing started
    } cases[] = {
        {0, None, {false, false, false}, {"♥×１", "♥×３", "♥×ALL"}, State::Dokidoki0, 0},
        {1, None, {false, false, true}, {"♥×１\n効果１倍", "♥×３\n効果３倍！", "♥×ALL\n効果１倍！"}, State::Dokidoki1, 1},
        {2, All, {false, false, true}, {"♥×１\n効果１倍", "♥×３\n効果３倍！", "♥×ALL\n効果２倍！"}, State::DokidokiMax, 2},
        {3, Three, {false, true, true}, {"♥×１\n効果１倍", "♥×３\n効果３倍！", "♥×ALL\n効果３倍！"}, State::Dokidoki3, 3},
        {12, All, {false, true, true}, {"♥×１\n効果１倍", "♥×３\n効果３倍！", "♥×ALL\n効果１２倍！"}, State::DokidokiMax, 12},
        {12, Close, {false, true, true}, {"♥×１\n効果１倍", "♥×３\n効果３倍！", "♥×ALL\n効果１２倍！"}, State::Dokidoki1, -1},
    };
    auto& data = *Hub().UserData();
    auto& stack = *Hub().MenuLayerRoot()->ModalLayer();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hearts) + " hearts, press " + std::to_string(c.press));
        Common::LoadScene("TrainingSelect", false, false);
        ASSERT_TRUE(RunUntil([&] { return Find<TrainingSelect>() && Find<TrainingSelect>()->IsReady(); }, 1800));
        ASSERT_TRUE(Settled("TrainingSelect"));
        // Set after the select has settled and before the tap, because the window takes its
        // options from this count as it opens.
        data.Info.currentDokidoki = c.hearts;
        ASSERT_TRUE(player.Tap("ダンスレッスン")) << player.Describe();
        ASSERT_TRUE(player.WaitUntilTappable("スタート")) << player.Describe();
        auto* window = dynamic_cast<GameStartConfirmationWindow*>(stack.PeekContent());
        ASSERT_NE(window, nullptr);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(window->startButtons[i]->IsInteractable(), c.choosable[i]) << i;
            EXPECT_EQ(window->startButtonTexts[i]->GetText(), c.labels[i]) << i;
        }
        EXPECT_EQ(window->attentionTexts[0]->IsActiveSelf(), c.hearts == 0);
        EXPECT_EQ(window->attentionTexts[1]->IsActiveSelf(), c.hearts != 0);
        if (c.press == One || c.press == Three || c.press == All) {
            ASSERT_TRUE(player.Tap("Hearts" + std::to_string(static_cast<int>(c.press)))) << player.Describe();
        }
        EXPECT_EQ(window->buttonState, c.chosen);
        // Three goes off once it is chosen and stays on when 12 hearts are held and ALL is
        // pressed.
        EXPECT_EQ(window->startButtons[1]->IsInteractable(), c.hearts >= 3 && c.chosen != State::Dokidoki3);
        if (c.press == Close) {
            ASSERT_TRUE(player.Tap("とじる")) << player.Describe();
            // The window is closed only when the stack is empty and touches are free again; the
            // next tap depends on both.
            ASSERT_TRUE(RunUntil([&] { return stack.PeekContent() == nullptr && Hub().TouchBlockCount() == 0; }, 600));
            Frames(30);
            EXPECT_EQ(Loader().CurrentGroupName(), "TrainingSelect");
            EXPECT_EQ(data.Info.currentDokidoki, c.hearts);
            // The same training again: a fresh window.
            ASSERT_TRUE(player.Tap("ダンスレッスン")) << player.Describe();
            ASSERT_TRUE(player.WaitUntilTappable("スタート")) << player.Describe();
            auto* again = dynamic_cast<GameStartConfirmationWindow*>(stack.PeekContent());
            ASSERT_NE(again, nullptr);
            // The new window must begin with the default choice again.
            EXPECT_EQ(again->buttonState, State::Dokidoki1);
            ASSERT_TRUE(player.Tap("とじる")) << player.Describe();
            ASSERT_TRUE(RunUntil([&] { return stack.PeekContent() == nullptr && Hub().TouchBlockCount() == 0; }, 600));
            // Nothing was started, so the checks below do not apply; with spent at -1 they would
            // expect 13 hearts instead of 12.
            continue;
        }
        ASSERT_TRUE(player.Tap("スタート")) << player.Describe();
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "TrainingDance"; }, 1800));
        // The hearts are gone as soon as the game has loaded, before any result: 12 - 12 = 0 for
        // ALL.
        EXPECT_EQ(data.Info.currentDokidoki, c.hearts - c.spent);
        auto* argument = Hub().SceneArgumentAs<MiniGameSceneArgument>();
        ASSERT_NE(argument, nullptr);
        // The game must be told the real number, so ALL with 2 hearts arrives as 2.
        EXPECT_EQ(argument->useDokidoki, c.spent);
        EXPECT_EQ(argument->id, 1);
        Frames(30);
    }
}

}  // namespace
