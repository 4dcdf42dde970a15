// The hub's player-data updates after server replies, the next-screen
// decision and the text helpers.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "home/Home.h"
#include "master/FanranksMaster.h"
#include "savedata/UserData.h"
#include "story/AdvSceneController.h"
#include "support/game/GameFixture.h"
#include "support/game/MasterRows.h"
#include "ui/MenuHeader.h"
#include "ui/MenuRoot.h"

using TN::Data::StoryType;

namespace {

using tn_test::FanrankRow;

// Gives each test ranks 1 to 4, starting at 0, 400, 900 and 1200 points, and fresh player data.
// Home replies count points from the start of the rank while the player data holds absolute
// points, so the expected values below are the rank's start plus the reply's number.
class CommonUpdatesTest : public tn_test::GameTest {
protected:
    void SetUp() override
    {
        FanranksMaster::ResetInstance();
        // The table is shared between tests, so it is emptied and refilled before the boot, and
        // TearDown drops it again to keep these rows from later tests.
        tn_test::SetRows<FanranksMaster>({FanrankRow(1, 0), FanrankRow(2, 400), FanrankRow(3, 900), FanrankRow(4, 1200)});
        Boot(false);
        Frames(1);
        Common::InitializeData();
    }
    void TearDown() override { FanranksMaster::ResetInstance(); }

    // Fetches the data anew on each call, so it stays right after InitializeData has put new data
    // in place. Do not keep the reference across such a call.
    TN::Data::UserData& Data() { return *Hub().UserData(); }
    MenuHeader* Header() { return Hub().MenuLayerRoot()->MenuHeader(); }
    // The rank the header displays, which can lag behind the stored one while the gauge is still
    // running.
    std::string RankText() { return Header()->FanrankText()->GetText(); }

    // Here cur is the points already gained within the rank and next the distance from the rank's
    // start to the following rank. The amounts not passed in are fixed, and the first home test
    // expects them back.
    static TN::Network::HomeResponseBody::Body Home(int rank, int cur, int next, int followers)
    {
        TN::Network::HomeResponseBody::Body b;
        b.fanrank = rank;
        b.curFanrankPoint = cur;
        b.nextFanrankPoint = next;
        b.followers = followers;
        b.shopPoint = 1234;
        b.normalTicket = 56;
        b.curDokidoki = 7;
        b.maxDokidoki = 10;
        return b;
    }
};

TEST_F(CommonUpdatesTest, FollowerChangesAccumulateUntilShown)
{
    Data().Info.followers = 120;
    Common::SetFollowers(150);
    Common::SetFollowers(140);
    EXPECT_EQ(Data().Info.followers, 140);
    // 120 to 150 adds 30 and 150 to 140 takes 10 away, which leaves 20. Keeping just the last step
    // would give -10.
    EXPECT_EQ(Data().StateInfo.DiffFollowers, 20);
}

TEST_F(CommonUpdatesTest, FirstHomeUpdateStoresAbsolutePointsAndShowsTheRank)
{
    auto body = Home(3, 50, 300, 90);
    body.newStoryId = 4;
    // Rank 3 starts at 900, so 50 into the rank becomes 950 and the next goal of 300 becomes 1200.
    // The fresh data has no followers, so all 90 count as new.
    Hub().UpdateUserDataFromResponse(body, true);
    const auto& info = Data().Info;
    EXPECT_EQ(info.fanrank, 3);
    EXPECT_EQ(info.currentFanrankPoint, 950);
    EXPECT_EQ(info.nextFanrankPoint, 1200);
    EXPECT_EQ(info.shopPoint, 1234);
    EXPECT_EQ(info.nTicket, 56);
    EXPECT_EQ(info.followers, 90);
    EXPECT_EQ(info.currentDokidoki, 7);
    EXPECT_EQ(info.maxDokidoki, 10);
    EXPECT_EQ(Data().StateInfo.DiffFollowers, 90);
    // A story id in a home reply is filed under Event, whereas the one in a live result goes to
    // Main.
    EXPECT_EQ(Data().StateInfo.RewardStories.Get(StoryType::Event), 4);
    EXPECT_EQ(RankText(), "3");
    EXPECT_TRUE(Hub().IsNeedCheckMainStoryAndLive());
}

// More points alone do not raise the flag: the second case goes from 500 to 400 + 300 = 700 within
// rank 2 and leaves it down. One follower more or a higher rank raises it, and a loss of followers
// does not.
TEST_F(CommonUpdatesTest, LaterHomeUpdateRaisesTheFlagOnlyWhenRankOrFollowersRose)
{
    struct Case {
        int rank, cur, followers;
        bool flag;
    };
    // Held: rank 2, 500 absolute points (100 into the rank), 30 followers.
    for (const Case& c : {Case{2, 100, 30, false}, Case{2, 300, 30, false}, Case{2, 100, 31, true},
                          Case{3, 10, 30, true}, Case{2, 100, 29, false}}) {
        SCOPED_TRACE(testing::Message() << c.rank << "/" << c.cur << "/" << c.followers);
        Common::InitializeData();
        Data().Info.fanrank = 2;
        Data().Info.currentFanrankPoint = 500;
        Data().Info.followers = 30;
        // The flag stays up once raised, so each case lowers it first; otherwise the third case
        // would spoil those after it.
        Hub().SetIsNeedCheckMainStoryAndLive(false);
        Hub().UpdateUserDataFromResponse(Home(c.rank, c.cur, 900, c.followers), false);
        EXPECT_EQ(Hub().IsNeedCheckMainStoryAndLive(), c.flag);
        EXPECT_EQ(RankText(), "2");  // the previous rank until the gauge moves it
    }
    // A flag already raised stays raised.
    Hub().SetIsNeedCheckMainStoryAndLive(true);
    // Same rank and fewer followers would not raise the flag by themselves, so this shows that an
    // update does not lower it either.
    Hub().UpdateUserDataFromResponse(Home(2, 100, 900, 29), false);
    EXPECT_TRUE(Hub().IsNeedCheckMainStoryAndLive());
}

TEST_F(CommonUpdatesTest, LaterHomeUpdateWithMorePointsRunsTheGaugeUpTheRanks)
{
    Data().Info.fanrank = 1;
    Data().Info.currentFanrankPoint = 100;
    // The reply stands for 400 + 100 = 500 points against the 100 held, so the gauge has to pass
    // the 400 mark on its way.
    Hub().UpdateUserDataFromResponse(Home(2, 100, 900, 0), false);
    EXPECT_EQ(RankText(), "1");
    // The header still shows 1 straight after the update, and changes while the gauge runs over
    // these frames.
    Frames(600);
    EXPECT_EQ(RankText(), "2");
}

TEST_F(CommonUpdatesTest, UnknownOrDoubledRankLeavesThePlayerDataAsItWas)
{
    // Replaces the rows from SetUp: rank 2 is now there twice and rank 7 not at all, and both
    // lookups must fail.
    tn_test::SetRows<FanranksMaster>({FanrankRow(1, 0), FanrankRow(2, 400), FanrankRow(2, 500)});
    for (int rank : {2, 7}) {
        Data().Info.fanrank = 1;
        Data().Info.currentFanrankPoint = 10;
        Data().Info.shopPoint = 5;
        Data().Info.followers = 3;
        // The rank has to be looked up before the first field is written. Otherwise the throw
        // would leave a half-done update, such as 1234 shop points beside the old rank.
        EXPECT_ANY_THROW(Hub().UpdateUserDataFromResponse(Home(rank, 50, 100, 90), true));
        EXPECT_EQ(Data().Info.fanrank, 1);
        EXPECT_EQ(Data().Info.currentFanrankPoint, 10);
        EXPECT_EQ(Data().Info.shopPoint, 5);
        EXPECT_EQ(Data().Info.followers, 3);
        EXPECT_EQ(Data().StateInfo.DiffFollowers, 0);
    }
}

// One running account: each reply is applied to what the one before it left, so the expected
// totals depend on the order of the steps.
TEST_F(CommonUpdatesTest, ResultUpdatesStoreSongsStoriesFollowersAndPoints)
{
    Data().Info.fanrank = 1;
    Data().Info.currentFanrankPoint = 300;
    Data().Info.followers = 10;

    TN::Network::LiveResultResponseBody::Body live;
    live.follower = 25;
    // A live result carries absolute points, so 350 is stored as it is, without the rank's start
    // added.
    live.fanrankPoint = 350;
    live.newStoryId = 6;
    live.newLiveId = 2;
    Hub().UpdateUserDataFromResponse(live);
    EXPECT_EQ(Data().Info.followers, 25);
    EXPECT_EQ(Data().StateInfo.DiffFollowers, 15);
    EXPECT_EQ(Data().Info.currentFanrankPoint, 350);
    EXPECT_EQ(Data().StateInfo.NewLiveId, 2);
    EXPECT_EQ(Data().StateInfo.RewardStories.Get(StoryType::Main), 6);
    EXPECT_TRUE(Hub().IsNeedCheckMainStoryAndLive());

    // A fan-rank-up leaves the points to the next home reply; a later 0 clears the song.
    TN::Network::TrainingResultResponseBody::Body training;
    training.isFanrankUp = true;
    training.fanrankPoint = 9999;
    training.follower = 99;
    training.statusValues = {TN::Network::StatusValue{}, TN::Network::StatusValue{}};
    Hub().UpdateUserDataFromResponse(training);
    EXPECT_EQ(Data().Info.currentFanrankPoint, 350);
    EXPECT_EQ(Data().Info.followers, 25);
    // The status values are taken over even with a rank-up; just the points are held back.
    EXPECT_EQ(Data().TrainingInfo.statusValues.size(), 2u);
    EXPECT_EQ(Data().StateInfo.NewLiveId, 0);

    // A lower point is stored as it came.
    training.isFanrankUp = false;
    training.fanrankPoint = 100;
    Hub().UpdateUserDataFromResponse(training);
    EXPECT_EQ(Data().Info.currentFanrankPoint, 100);

    TN::Network::PresentItemResponseBody::Body present;
    present.curFollower = 40;
    // The list is read by position: the second id goes to Present_Item and the third to
    // Present_Grade.
    present.newStoryList = {7, 8, 9};
    present.newLiveId = 3;
    Hub().SetIsNeedCheckMainStoryAndLive(false);
    Hub().UpdateUserDataFromResponse(present);
    // 15 so far plus 40 - 25 gives 30. This also shows that the 99 followers in the training
    // replies were not stored, or the difference would have come out lower.
    EXPECT_EQ(Data().StateInfo.DiffFollowers, 30);
    EXPECT_EQ(Data().StateInfo.RewardStories.Get(StoryType::Present_Item), 8);
    EXPECT_EQ(Data().StateInfo.RewardStories.Get(StoryType::Present_Grade), 9);
    EXPECT_EQ(Data().StateInfo.NewLiveId, 3);
    EXPECT_TRUE(Hub().IsNeedCheckMainStoryAndLive());

    TN::Network::StoryDoneResponseBody::Body done;
    done.curFollower = 38;
    Hub().UpdateUserDataFromResponse(done);
    // From 40 down to 38 takes 2 off, 30 to 28: losses count against followers gained but not yet
    // shown.
    EXPECT_EQ(Data().StateInfo.DiffFollowers, 28);
    EXPECT_EQ(Data().StateInfo.NewLiveId, 0);
}

TEST_F(CommonUpdatesTest, CurrencySettersStoreWithoutClamping)
{
    // MaxCoin is no bound on the stored value. A caller who needs the limit must apply it before
    // calling.
    Common::SetShopPoint(Common::MaxCoin + 5, true);
    Common::SetNTicket(-3, false);
    EXPECT_EQ(Data().Info.shopPoint, Common::MaxCoin + 5);
    EXPECT_EQ(Data().Info.nTicket, -3);
}

TEST_F(CommonUpdatesTest, DecisionTakesTheFirstRuleThatHolds)
{
    struct Case {
        bool up;
        int live, story;
        const char* scene;  // nullptr: nothing due
        int kind;           // 0 home, 1 story
        bool fanRankUp;
    };
    // A rank-up comes before everything, then a new story, then a new song. The second case has
    // both a song and a story and must pick the story; the third has the song alone and goes home
    // without the rank-up mark.
    for (const Case& c : {Case{true, 3, 5, "Home", 0, true}, Case{false, 3, 5, "Adv", 1, false},
                          Case{false, 3, 0, "Home", 0, false}, Case{false, 0, 0, nullptr, 0, false}}) {
        auto d = Common::DecisionMainStoryAndLive(c.up, c.live, c.story);
        // With nothing due both results are empty, so a caller has to test the name before using
        // it.
        if (!c.scene) {
            EXPECT_FALSE(d.NextSceneName());
            EXPECT_FALSE(d.SceneArgument());
            continue;
        }
        ASSERT_TRUE(d.NextSceneName());
        EXPECT_EQ(*d.NextSceneName(), c.scene);
        if (c.kind == 0) {
            auto* arg = dynamic_cast<const Home::SceneArgument*>(d.SceneArgument().get());
            ASSERT_NE(arg, nullptr);
            EXPECT_EQ(arg->fanRankUp, c.fanRankUp);
        } else {
            auto* arg = dynamic_cast<const AdvSceneController::SceneArgument*>(d.SceneArgument().get());
            ASSERT_NE(arg, nullptr);
            EXPECT_EQ(arg->storyType, StoryType::Main);
            EXPECT_EQ(arg->id, c.story);
        }
    }
}

TEST_F(CommonUpdatesTest, IntroductionStoryIsMainStoryOne)
{
    Common::LoadIntroductionAdv();
    // Read without waiting for the load, so the argument must already be in place when the call
    // returns.
    auto* arg = Hub().SceneArgumentAs<AdvSceneController::SceneArgument>();
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(arg->storyType, StoryType::Main);
    EXPECT_EQ(arg->id, 1);
}

TEST(CommonTexts, RemainingTime)
{
    const auto now = *engine::DateTime::FromParts(2026, 3, 1, 12, 0, 0);
    struct Case {
        double seconds;
        const char* text;
    };
    // The largest whole unit is shown, rounded down: 86399 seconds are 23 hours and 59 minutes but
    // read as 23 hours. Days stop at 999, and a time already past reads as 0 minutes.
    for (const Case& c : {Case{1500.0 * 86400, "あと999日"}, Case{86400 + 23 * 3600, "あと1日"},
                          Case{86399, "あと23時間"}, Case{3600, "あと1時間"}, Case{3599, "あと59分"},
                          Case{59, "あと0分"}, Case{-3600, "あと0分"}, Case{-5 * 86400, "あと0分"}}) {
        EXPECT_EQ(Common::RemainDateTimeString(now.AddSeconds(c.seconds), now), c.text) << c.seconds;
    }
}

TEST(CommonTexts, FollowerCounts)
{
    struct Case {
        int followers;
        const char* text;
    };
    // Digits are cut off, not rounded: 123456 gives 123.4k, and 999999 gives 999.9k where rounding
    // would show 1000.0k. Below 100000 the plain number is kept.
    for (const Case& c : {Case{0, "0"}, Case{99999, "99999"}, Case{100000, "100.0k"}, Case{123456, "123.4k"},
                          Case{999999, "999.9k"}, Case{1000000, "1.0M"}, Case{1234567, "1.2M"}})
        EXPECT_EQ(Common::FollowersToString(c.followers), c.text);
}

}  // namespace
