// The mission window: the list order, a row's look, the gauge and its
// rewards, the event tab, the local reward with its caps, and collecting one
// mission and all of a tab against the server.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "ShopFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "master/MissionsMaster.h"
#include "shop/MissionDialog.h"
#include "shop/RewardWindows.h"
#include "support/game/MasterRows.h"
#include "support/game/ScreenPlayer.h"
#include "ui/PageControlUI.h"
#include "ui/TabButtons.h"

namespace {

using nlohmann::json;
using MissionData = TN::Network::MissionData;

// Builds one mission entry for a scripted server answer. Status 1 can be collected, 0 is not
// achieved yet and 2 is already collected. The defaults give a mission at 0 of 1.
json Mission(int id, int status, int cur = 0, int max = 1)
{
    return {{"id", id}, {"curCnt", cur}, {"maxCnt", max}, {"status", status}, {"finishAt", ""}};
}
// Builds a gauge with exactly one reward in its list. Unless told otherwise the reward is 500 of
// type 0, the type that raises `shopPoint`.
json GaugeJson(int cur, int max, int rewardType = 0, int rewardNum = 500)
{
    return {{"curPoint", cur}, {"maxPoint", max}, {"rewardList", {{{"type", rewardType}, {"itemId", 0}, {"num", rewardNum}}}}};
}

// Each test gets a newly built window. Some tests script the list's answer with `Reply`, others
// play against the fixture's server, so that its own records can be compared with what the window
// shows.
class MissionTest : public tn_test::ShopTest {
protected:
    // The window is only built here. A scripted mission list has to be in place before `Open`,
    // which is when the window is filled.
    MissionTest() { window = Shop::BuildMissionDialog(Windows()); }

    void Open(int tab)
    {
        // The assertion below leaves only this helper when it fails; the calling test runs on.
        window->OpenWithInitialize(tab);
        ASSERT_TRUE(UntilShown(window));
    }
    float Gauge() { return window->missionPointGauge->Value(); }
    MissionRewardDialog* Reward() { return window->missionRewardDialog.Get(); }
    // Answers every reward window until `done`; the gauge's value as each came up.
    std::vector<float> AnswerRewards(const std::function<bool()>& done)
    {
        std::vector<float> gaugeAtReward;
        // Allows one press per showing. A reward window can stay active for some frames after its
        // button is pressed, and without this flag it would be counted and pressed again. The flag
        // clears once the window is hidden, ready for the next reward.
        bool pressed = false;
        RunUntil([&] {
            bool shown = Reward()->Owner()->IsActiveSelf();
            // The press waits until no touch block is left, as a player would have to. The gauge
            // is read before the press, because the press lets the collection move on.
            if (shown && !pressed && Hub().TouchBlockCount() == 0) {
                gaugeAtReward.push_back(Gauge());
                Press(Reward()->buttons[0].Get());
                pressed = true;
            }
            if (!shown) pressed = false;
            // Running out of frames is not reported here, so callers check the outcome themselves.
            return done();
        }, 5000);
        return gaugeAtReward;
    }

    MissionDialog* window = nullptr;
};

}  // namespace

TEST(MissionOrder, AchievedThenNotAchievedThenCollectedEachById)
{
    // The fourth value is the status. 9 stands before 2 with the same status, so a stable sort by
    // status alone would leave them that way round; the expected 2, 9 needs the id as tie-break.
    std::vector<MissionData> list = {{5, 0, 1, 2, ""}, {3, 0, 1, 0, ""}, {9, 0, 1, 1, ""}, {2, 0, 1, 1, ""}, {7, 0, 1, 9, ""}};
    std::stable_sort(list.begin(), list.end(), MissionDialog::MissionDataComparer{});
    std::vector<int> ids;
    for (auto& m : list) ids.push_back(m.id);
    EXPECT_EQ(ids, (std::vector<int>{7, 2, 9, 3, 5})) << "an unknown status first, then 1, 0, 2";
}

TEST_F(MissionTest, TheLocalRewardIsSummedWideAndCapped)
{
    // The caps are 99999 tickets and 9999999 coins. 99995 + 10 would be 100005 and is cut to
    // 99999; 9999900 + 500 would be 10000400 and is cut to 9999999.
    struct Case {
        int type, num, coins, tickets, coinsAfter, ticketsAfter;
    } cases[] = {
        {1, 10, 0, 99995, 0, 99999},
        {1, 2147483647, 0, 5, 0, 99999},  // no wrap past the largest int
        {0, 500, 9999900, 0, 9999999, 0},
        {0, 300, 1000, 0, 1300, 0},
        {3, 50, 10, 10, 10, 10},  // shown only
    };
    for (const auto& c : cases) {
        Data().Info.shopPoint = c.coins;
        Data().Info.nTicket = c.tickets;
        // `Initialize` does more than fill in the texts: it also adds the reward to the client's
        // balances. Both balances are therefore set afresh for each case.
        Reward()->Initialize(c.type, 0, c.num);
        EXPECT_EQ(Data().Info.shopPoint, c.coinsAfter) << c.type << " " << c.num;
        EXPECT_EQ(Data().Info.nTicket, c.ticketsAfter) << c.type << " " << c.num;
    }
    // The window still holds the last case, 50 of type 3.
    EXPECT_EQ(Reward()->missionRewardItemUI->numText->GetText(), "×50");
    EXPECT_EQ(Reward()->missionRewardItemUI->iconImage->GetSprite(), nullptr) << "a type without a picture shows none";
}

TEST_F(MissionTest, ARowShowsItsProgressPointsAndState)
{
    // Three edge cases in one list: progress past its goal (7 of 5), a goal of 0, and an id
    // without a known description or points.
    Reply("mission/list", {{"dailyList", {Mission(1, 1, 7, 5), Mission(2, 0, 0, 0), Mission(999, 2, 1, 1)}},
                           {"normalList", json::array()}, {"eventList", json::array()},
                           {"gaugeNormal", GaugeJson(20, 100)}, {"gaugeEvent", GaugeJson(0, 100)}});
    Open(0);
    auto* achieved = window->dailyItems[0].Get();
    // Progress is cut to the goal, so 7 of 5 reads 5/5 and the meter stops at 1.
    EXPECT_EQ(achieved->progressValueText->GetText(), "5/5");
    EXPECT_FLOAT_EQ(achieved->progressMeter->Value(), 1);
    EXPECT_EQ(achieved->itemNumText->GetText(), "10P");
    EXPECT_EQ(achieved->descriptionText->GetText(), "ライブを1回プレイしよう");
    EXPECT_TRUE(achieved->DoneButton()->IsInteractable());
    EXPECT_EQ(achieved->buttonText->GetText(), "ゲット");
    auto* zero = window->dailyItems[1].Get();
    EXPECT_FLOAT_EQ(zero->progressMeter->Value(), 0) << "a goal of 0 is an empty meter";
    EXPECT_FALSE(zero->DoneButton()->IsInteractable());
    auto* unknown = window->dailyItems[2].Get();
    EXPECT_EQ(unknown->itemNumText->GetText(), "0P");
    EXPECT_EQ(unknown->descriptionText->GetText(), "");
    EXPECT_EQ(unknown->buttonText->GetText(), "完了");
    // Rows beyond the three missions exist but stay hidden.
    EXPECT_FALSE(window->dailyItems[3]->Owner()->IsActiveSelf());
    EXPECT_EQ(window->remainGaugeText->GetText(), "報酬まであと80ポイント");
    EXPECT_TRUE(window->CollectAllButton()->ButtonUI()->IsInteractable());
    Frames(2);
    EXPECT_EQ(achieved->checkMarkAnimator->GetCurrentAnimatorStateInfo().name, "Enter");
    EXPECT_EQ(unknown->checkMarkAnimator->GetCurrentAnimatorStateInfo().name, "End");
}

TEST_F(MissionTest, TheGaugeMovesAHundredthAFrameAndAlwaysEnds)
{
    // A full rise from 0 to 1 takes 100 steps of 0.01. A lower or equal target, NaN and infinity
    // must each end after a single frame, since stepping towards them would never arrive.
    struct Case {
        float from, target;
        int frames;  // frames until the move has ended
    } cases[] = {{0, 1, 100}, {0.5f, 0.25f, 1}, {0.3f, 0.3f, 1}, {0, NAN, 1}, {0, INFINITY, 1}};
    for (const auto& c : cases) {
        window->missionPointGauge->SetValueWithoutNotify(c.from);
        auto move = window->UpdateGaugeUIAsync(c.target);
        int frames = 0;
        // The limit turns a move that never ends into a failed frame count instead of a hanging
        // test.
        while (!move.IsDone() && frames < 500) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.from << " to " << c.target;
        // Any touch block left behind by the move would keep the player locked out.
        EXPECT_EQ(Hub().TouchBlockCount(), 0);
    }
    // With a maximum of 0 the ratio must be 0, not the result of a division by zero.
    EXPECT_EQ(MissionDialog::GaugeRatio({5, 0, {}}), 0) << "a gauge without points to fill";
}

TEST_F(MissionTest, TwoGaugeRewardsFillTheGaugeTwiceThenItRisesToTheNewPoints)
{
    Reply("mission/list", {{"dailyList", {Mission(1, 1), Mission(2, 1)}}, {"normalList", json::array()},
                           {"eventList", json::array()}, {"gaugeNormal", GaugeJson(90, 100)}, {"gaugeEvent", GaugeJson(0, 100)}});
    Open(0);
    // Known starting balances make the sums checkable: 100 + 500 = 600 coins and 1 + 2 = 3
    // tickets.
    Data().Info.shopPoint = 100;
    Data().Info.nTicket = 1;
    Reply("mission/reward", {{"rewardList", {{{"type", 0}, {"itemId", 0}, {"num", 500}}, {{"type", 1}, {"itemId", 0}, {"num", 2}}}},
                             {"missionList", {Mission(1, 2), Mission(2, 2)}}, {"missionGauge", GaugeJson(40, 100)}});
    // The collection is still running when this returns. It ends only while `AnswerRewards` plays
    // frames and closes the two reward windows.
    auto collect = window->DoneMissions();
    auto gauges = AnswerRewards([&] { return collect.IsDone(); });
    EXPECT_EQ(gauges, (std::vector<float>{1, 1})) << "full at each reward window";
    // After the second reward the gauge ends at the answer's 40 of 100, not at the 90 it opened
    // with.
    EXPECT_FLOAT_EQ(Gauge(), 0.4f);
    EXPECT_EQ(Data().Info.shopPoint, 600);
    EXPECT_EQ(Data().Info.nTicket, 3);
    // One request carries both achieved ids, with the tab as its type.
    EXPECT_EQ(Calls().back().body, R"({"missionIds":[1,2],"type":0})");
    EXPECT_FALSE(window->CollectAllButton()->ButtonUI()->IsInteractable());
    EXPECT_EQ(window->dailyItems[0]->buttonText->GetText(), "完了");
}

TEST_F(MissionTest, AnEventTabWithoutMissionsIsComplete)
{
    Reply("mission/list", {{"dailyList", {Mission(1, 0)}}, {"normalList", json::array()}, {"eventList", json::array()},
                           {"gaugeNormal", GaugeJson(0, 100)}, {"gaugeEvent", GaugeJson(0, 100)}});
    // Opens straight on the event tab. The daily list has a mission, so the empty look must come
    // from the event list alone.
    Open(2);
    EXPECT_EQ(window->CurrentTab(), 2);
    EXPECT_TRUE(window->limitedMissionEmptyText->Owner()->IsActiveSelf());
    EXPECT_FALSE(window->missionGaugeRoute->IsActiveSelf());
    EXPECT_TRUE(window->missionRewardItemUI->completeImage->IsEnabled());
    EXPECT_FALSE(window->CollectAllButton()->ButtonUI()->IsInteractable());
    EXPECT_TRUE(window->missionRoot[2]->IsActiveSelf());
    EXPECT_FALSE(window->missionRoot[0]->IsActiveSelf());
}

TEST_F(MissionTest, AMissionNotYetAchievedAndNothingToCollectLookSwitchedOffAndTapsOnThemDoNothing)
{
    // A live: one of the three daily missions is achieved.
    ASSERT_TRUE(Await(Hub().Network()->LiveResultRequestAsync({1, 0, true, 100, 80})));
    Open(0);
    Frames(2);
    tn_test::ScreenPlayer player(Eng());
    std::optional<tn_test::ScreenPlayer::Control> achieved, notYet;
    // Achieved and unachieved rows carry the same label, so only `reachable` tells them apart.
    for (const auto& c : player.Controls()) {
        if (c.label != "ゲット") continue;
        (c.reachable ? achieved : notYet) = c;
    }
    ASSERT_TRUE(achieved && notYet) << player.Describe();
    auto all = player.Find("一括受け取り");
    ASSERT_TRUE(all && all->reachable) << player.Describe();
    auto picture = shots.Take("MissionsOneAchieved");
    using tn_test::Screenshots;
    // Both buttons are measured in the same picture and compared by ratio, so no absolute
    // brightness is assumed.
    EXPECT_LT(Screenshots::Spread(picture, notYet->rect), 0.6f * Screenshots::Spread(picture, achieved->rect))
        << "a mission not achieved shows its button faded";
    // Kept now because `picture` is replaced after the collection.
    const float allWithSomething = Screenshots::Spread(picture, all->rect);

    const auto calls = Calls().size();
    player.TapAt(notYet->rect.Center());
    // Gives a wrongly sent request time to show up in the call list.
    Frames(30);
    EXPECT_EQ(Calls().size(), calls) << "a tap on it sends nothing";

    // Collected (as the home's mission road does on that button): nothing is
    // left to collect, and the collect-all button says so.
    auto collect = window->DoneMissions();
    AnswerRewards([&] { return collect.IsDone(); });
    Frames(2);
    // Looked up again, since the earlier result describes the button before the collection.
    all = player.Find("一括受け取り");
    ASSERT_TRUE(all) << player.Describe();
    EXPECT_FALSE(all->reachable);
    picture = shots.Take("MissionsNothingToCollect");
    EXPECT_LT(Screenshots::Spread(picture, all->rect), 0.6f * allWithSomething)
        << "with nothing to collect the button is drawn faded, not brighter";
}

TEST_F(MissionTest, CollectingOneAndThenAllAgainstTheServer)
{
    // A live, a training and a gift: the three daily missions are achieved.
    auto* player = Hub().Network();
    ASSERT_TRUE(Await(player->LiveResultRequestAsync({1, 0, true, 100, 80})));
    ASSERT_TRUE(Await(player->TrainingResultRequestAsync({1, 0, 70})));
    ASSERT_TRUE(Await(player->PresentItemRequestAsync(1, 0)));
    Open(0);
    ASSERT_EQ(window->GetMissionDatas(0).size(), 3u);
    EXPECT_EQ(window->pageControlUI->pageNumText->GetText(), "1/1");
    Frames(2);
    shots.Shot("Missions");

    window->dailyItems[0]->DoneButton()->Click();
    // The click hands back no task to wait on, so the list is watched instead. Collected missions
    // sort to the end, which makes the last entry the one to check.
    ASSERT_TRUE(RunUntil([&] { return window->GetMissionDatas(0).back().status == 2 && Hub().TouchBlockCount() == 0; }, 3000));
    const auto& afterOne = window->GetMissionDatas(0);
    EXPECT_EQ(std::count_if(afterOne.begin(), afterOne.end(), [](auto& m) { return m.status == 1; }), 2);
    // The first mission brought 10 points; the other two add 15, which gives the 25 checked below.
    EXPECT_EQ(Player()["gauges"][0], 10);

    auto all = window->DoneMissions();
    EXPECT_TRUE(AnswerRewards([&] { return all.IsDone(); }).empty()) << "25 of 100 points: no reward yet";
    for (const auto& m : window->GetMissionDatas(0)) EXPECT_EQ(m.status, 2) << m.id;
    for (const auto& m : Player("missions")) {
        // Only the daily missions, ids 1 to 3, were collected; the server's other missions are
        // left out of the check.
        if (m[0].get<int>() <= 3) {
            EXPECT_EQ(m[2], 2) << "collected on the server too: " << m[0];
        }
    }
    EXPECT_EQ(Player()["gauges"][0], 25);
    EXPECT_FLOAT_EQ(Gauge(), 0.25f) << "the gauge shows the server's points";
    EXPECT_EQ(window->remainGaugeText->GetText(), "報酬まであと75ポイント");
}
