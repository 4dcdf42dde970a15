// The post-login loading against tn-devserver serving the shipped master
// tables: what a run stores, which requests it sends and what a failing step
// leaves behind.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Application.h"
#include "frame/Common.h"
#include "home/UserStockInteriorItemInfo.h"
#include "master/CitiesMaster.h"
#include "master/FanranksMaster.h"
#include "master/MasterTables.h"
#include "master/MissionsMaster.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "server/PostLoginFlow.h"
#include "ServerFixture.h"

namespace {

using TN::Network::SceneResultCode;

// Each test begins with empty master tables and a hub that holds the network of a player who has
// just registered and logged in. The tables are reset on both sides of a test because they are
// reached through Instance() and would otherwise carry rows into the next one.
class PostLoginFlowTest : public tn_test::ServerTest {
protected:
    PostLoginFlowTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
    {
        MasterTables::ResetAll();
        Common::InitializeData();
        Hub().SetNetwork(NewPlayer());
        // Drops the registration and login that NewPlayer has just sent, so that CallPaths lists
        // only what the run itself requests.
        server.Clear();
    }
    ~PostLoginFlowTest() override { MasterTables::ResetAll(); }

    TN::Data::UserData& Data() { return *Hub().UserData(); }
    // Builds a new flow on the hub's network for each call, so a test can run the loading twice.
    // An error window that opens meanwhile is answered by the fixture's frame listener, which lets
    // Await come to an end.
    SceneResultCode Run()
    {
        PostLoginFlow flow(Hub().Network());
        return Await(flow.Execute());
    }
    // The player-data requests among the calls.
    std::vector<std::string> PlayerRequests()
    {
        // The two paths left out belong to the master download. Order and repeats are kept, since
        // the tests compare whole sequences.
        std::vector<std::string> out;
        for (auto& p : CallPaths())
            if (p != "master/share/version" && p != "version/url") out.push_back(p);
        return out;
    }
};

TEST_F(PostLoginFlowTest, RunLoadsTheTablesAndStoresThePlayerData)
{
    // Values that differ from the ones expected after the run (1 and Normal), so the checks can
    // only pass if LiveInfo was replaced.
    Data().LiveInfo.liveId = 5;
    Data().LiveInfo.difficultyLevel = TN::Data::LiveDifficulty::Hard;
    ASSERT_EQ(Run(), SceneResultCode::Success);

    EXPECT_EQ(PlayerRequests(),
              (std::vector<std::string>{"training/advice", "live/list", "item/interiors/list", "room/placement"}));
    EXPECT_TRUE(CitiesMaster::Instance().Items && !CitiesMaster::Instance().Items->empty());
    EXPECT_TRUE(FanranksMaster::Instance().Items && !FanranksMaster::Instance().Items->empty());
    EXPECT_TRUE(MissionsMaster::Instance().Items && !MissionsMaster::Instance().Items->empty());
    EXPECT_FALSE(Data().TrainingInfo.statusValues.empty());
    EXPECT_EQ(Data().LiveInfo.liveId, 1);  // a new LiveInfo
    EXPECT_EQ(Data().LiveInfo.difficultyLevel, TN::Data::LiveDifficulty::Normal);
    ASSERT_NE(Data().InteriorInfo.userStockInteriorInfo, nullptr);
    // Both counters must be back at zero, or touches would stay blocked after the loading.
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
    EXPECT_EQ(Hub().ConnectingCount(), 0);
}

TEST_F(PostLoginFlowTest, FailedMasterDownloadSendsNoPlayerRequest)
{
    // No script is set, so the fixture presses the first button of the error window, and the run
    // ends with ReturnToTitle instead of a retry.
    server.Fault(R"({"path":"master/share/version","kind":"code","code":503,"message":"x"})");
    EXPECT_EQ(Run(), SceneResultCode::ReturnToTitle);
    EXPECT_TRUE(PlayerRequests().empty());
    // Items may be null or empty when nothing was loaded; either passes.
    EXPECT_FALSE(FanranksMaster::Instance().Items && !FanranksMaster::Instance().Items->empty());
}

TEST_F(PostLoginFlowTest, FailingStepEndsTheRunAndKeepsWhatEarlierStepsStored)
{
    // Marker values that no step is expected to write: if -1 and 5 are still there afterwards, the
    // later steps did not store anything.
    Data().InteriorInfo.allTagIds = {-1};
    Data().LiveInfo.liveId = 5;
    // "タイトルへ" in the error window of "training/advice".
    server.Fault(R"({"path":"training/advice","kind":"code","code":503,"message":"x"})");
    EXPECT_EQ(Run(), SceneResultCode::ReturnToTitle);
    EXPECT_EQ(PlayerRequests(), std::vector<std::string>{"training/advice"});
    EXPECT_EQ(Data().LiveInfo.liveId, 5);
    EXPECT_EQ(Data().InteriorInfo.allTagIds, std::vector<int>{-1});

    // The placement fails with no reply: the tag ids are new, the inventory is not.
    auto before = std::make_shared<UserStockInteriorItemInfo>();
    // The check below compares pointers, so it also notices an inventory replaced by an equal one.
    Data().InteriorInfo.userStockInteriorInfo = before;
    // Forgets the requests of the first run, so that back() below speaks of the second.
    server.Clear();
    server.Fault(R"({"path":"room/placement","kind":"empty"})");
    // A missing reply gives Failed, unlike the 503 above, which gives ReturnToTitle through the
    // window.
    EXPECT_EQ(Run(), SceneResultCode::Failed);
    auto requests = PlayerRequests();
    // back() on an empty vector is undefined, hence the assertion before it.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "room/placement");
    EXPECT_NE(Data().InteriorInfo.allTagIds, std::vector<int>{-1});
    EXPECT_EQ(Data().InteriorInfo.userStockInteriorInfo, before);
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
}

TEST_F(PostLoginFlowTest, RetryInTheErrorWindowRepeatsTheRequest)
{
    // One scripted answer for one window. Without it the fixture would choose Cancel for a
    // RebootRetry window and the run would end there.
    windows.script = {SystemWindow::DialogResult::Retry};
    server.Fault(R"({"path":"live/list","kind":"code","code":503,"message":"x"})");
    EXPECT_EQ(Run(), SceneResultCode::Success);
    // Only the failed request is repeated: "live/list" appears twice, while "training/advice"
    // before it is not sent again.
    EXPECT_EQ(PlayerRequests(), (std::vector<std::string>{"training/advice", "live/list", "live/list",
                                                          "item/interiors/list", "room/placement"}));
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].buttons, Network::WindowButtons::RebootRetry);
}

TEST_F(PostLoginFlowTest, WithoutAClientNothingIsDone)
{
    // The flow is built without a network. The hub still has one, and the empty call list shows
    // that the flow does not fall back on it.
    PostLoginFlow flow;
    EXPECT_EQ(Await(flow.Execute()), SceneResultCode::ReturnToTitle);
    EXPECT_TRUE(CallPaths().empty());
}

TEST(UserStockInteriorItemInfo, GroupsOwnedAndPlacedCopiesByMasterItem)
{
    using Owned = UserStockInteriorItemInfo::OwnedItem;
    using Placed = UserStockInteriorItemInfo::PlacedItem;
    // Item 10 has copies 1 and 2, of which only copy 2 is among the placed rows: 2 owned, 1 not
    // placed. Item 11 has the single copy 3, which is placed, so 0 remain.
    std::vector<Owned> owned{{10, 1, -1, false, {}}, {10, 2, 0, false, {}}, {11, 3, 0, false, {}}};
    std::vector<Placed> placed{{10, 2, 0, 1, 0, 2}, {11, 3, 0, 0, 0, 0}};
    UserStockInteriorItemInfo stock(owned, placed);
    EXPECT_EQ(stock.GetItemCount(10), 2);
    EXPECT_EQ(stock.GetNotPlaceItemCount(10), 1);
    EXPECT_EQ(stock.GetNotPlaceItemCount(11), 0);
    // An item without any copy counts as 0 and is not an error.
    EXPECT_EQ(stock.GetItemCount(12), 0);
}

}  // namespace

namespace {

// A server that lists no master tables: the download has nothing to fetch,
// so the tables cannot be loaded from the cache.
class PostLoginNoTablesTest : public tn_test::ServerTest {
protected:
    PostLoginNoTablesTest()
    {
        MasterTables::ResetAll();
        Common::InitializeData();
        Hub().SetNetwork(NewPlayer());
        server.Clear();
    }
    ~PostLoginNoTablesTest() override { MasterTables::ResetAll(); }
};

TEST_F(PostLoginNoTablesTest, TablesThatDoNotLoadEndTheRunWithAnErrorWindow)
{
    PostLoginFlow flow(Hub().Network());
    // The window has a single button, so the fixture's default answer is Ok, and that leads back
    // to the title.
    EXPECT_EQ(Await(flow.Execute()), SceneResultCode::ReturnToTitle);
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].title, "エラー");
    EXPECT_EQ(windows.shown[0].content, "通信に失敗しました。");
    EXPECT_EQ(windows.shown[0].buttons, Network::WindowButtons::Ok);
    for (auto& path : CallPaths()) EXPECT_TRUE(path == "master/share/version" || path == "version/url") << path;
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
    // The log says what failed, not what the error's type is called inside the program.
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "マスターデータのファイルを開けません"));
    // name() gives the implementation's own spelling of the type, so comparing with typeid works
    // whichever compiler built the test.
    EXPECT_FALSE(log_.Contains(typeid(std::runtime_error).name()));
}

}  // namespace
