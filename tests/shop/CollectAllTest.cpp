// The home screen's reward windows played by taps: collect-all of the present
// box takes the page on screen and shows the first page again, collect-all of
// the missions takes every achieved mission of the tab and keeps the page; and
// a gift that raised the fan rank hands that on to the home screen.

#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "frame/ModalLayer.h"
#include "home/Home.h"
#include "home/HomeUIController.h"
#include "master/FanranksMaster.h"
#include "master/MissionsMaster.h"
#include "shop/GiftScene.h"
#include "shop/MissionDialog.h"
#include "shop/PresentBoxDialog.h"
#include "support/game/MasterRows.h"
#include "ui/MenuRoot.h"
#include "ui/PageControlUI.h"

namespace {

using nlohmann::json;

// Both tests play the screens through taps: Reply sets what the server will answer, RunUntil steps
// the game until a condition holds or its limit is spent, and Calls gives the requests that were
// sent.
class HomeRewardsTest : public tn_test::ShopTest {
protected:
    HomeRewardsTest()
    {
        tn_test::LoadContentRows<FanranksMaster>();
        Data().StateInfo.HomeVisited = true;
        // ORed in, so tutorial steps already recorded stay recorded.
        Data().StateInfo.TutorialStep |= TN::Data::TutorialStepType::Home;
        Data().InteriorInfo.roomGrade = 1;
    }
    Home* Screen() { return FindLoaded<Home>(); }
    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }
    // The window of that name rests on top of the dialog stack.
    bool Rests(const std::string& name)
    {
        // Being on top is not enough: the tests tap right after this, so the touch block count
        // must be back at zero as well. A window lying under another one does not count.
        return RunUntil([&] {
            auto* top = Stack().PeekContent();
            return top && top->Owner()->Name() == name && Hub().TouchBlockCount() == 0;
        }, 3000);
    }
    bool AtHome()
    {
        // The screen is looked up afresh on each poll, since it is null until the scene has
        // loaded. An empty dialog stack is part of the condition, so a window left open fails the
        // wait.
        return RunUntil([&] { return Screen() && Screen()->IsStartSequenceDone() && !Stack().PeekContent(); }, 3000);
    }
    // The body of the last call of `path`.
    json LastBody(const std::string& path)
    {
        // Stays null when the path was never called, which the missions branch polls for as "not
        // sent yet".
        json body;
        for (const auto& c : Calls())
            if (c.path == path) body = json::parse(c.body);
        return body;
    }
};

// Presents differ in userPresentId alone, so the ids in a request tell exactly which ones were
// taken.
json Present(int userPresentId)
{
    return {{"type", 0},   {"presentId", 0},   {"userPresentId", userPresentId}, {"num", 100},
            {"messageId", 1}, {"expireAt", ""}, {"sentAt", "2026-03-04 10:00:00"}};
}

// The counts read 1 of 1 even for a mission with status 0, so only the status can tell which
// missions are achieved: 1 before collecting, 2 afterwards, 0 for the rest.
json Mission(int id, int status) { return {{"id", id}, {"curCnt", 1}, {"maxCnt", 1}, {"status", status}, {"finishAt", ""}}; }

}  // namespace

TEST_F(HomeRewardsTest, CollectAllTakesThePageOfPresentsButEveryAchievedMission)
{
    std::vector<MissionsMasterData> missionRows;
    // Twelve rows cover the longest mission list in the cases below.
    for (int id = 1; id <= 12; ++id) {
        MissionsMasterData row;
        row.SetId(static_cast<std::uint32_t>(id));
        row.GaugePoint = 10;
        row.Description = "ミッション" + std::to_string(id);
        missionRows.push_back(row);
    }
    tn_test::SetRows<MissionsMaster>(missionRows);
    Common::LoadScene("Home", false, false);
    ASSERT_TRUE(AtHome());
    // Home is loaded once and shared by all cases, so each case has to close its window and get
    // back to the bare screen before the next one starts.
    auto& home = *Screen()->GetComponent<HomeUIController>();

    enum class Window { Presents, Missions };
    struct Case {
        Window window;
        int listed;    // presents listed, or missions of which the first `achieved` are achieved
        int achieved;
        int page;      // the page on screen (from 0) when collect-all is tapped
        // The ids the request must carry, compared in this order.
        std::vector<int> sent;
        // Presents left after collecting decide the total: 12 less 5 leaves 7, which is "1/2",
        // while 3 less 3 leaves none and still reads "1/1". Missions stay listed, so their total
        // does not change. In the last case the page on screen holds missions 5 to 8, none of them
        // achieved, yet 1 and 2 are sent.
        std::string pageAfter;
    } cases[] = {
        {Window::Presents, 3, 0, 0, {1, 2, 3}, "1/1"},
        {Window::Presents, 12, 0, 0, {1, 2, 3, 4, 5}, "1/2"},
        {Window::Presents, 12, 0, 1, {6, 7, 8, 9, 10}, "1/2"},
        {Window::Presents, 12, 0, 2, {11, 12}, "1/2"},
        {Window::Missions, 12, 9, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "1/3"},
        {Window::Missions, 12, 9, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "3/3"},
        {Window::Missions, 12, 2, 1, {1, 2}, "2/3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window == Window::Presents ? "presents " : "missions ") + std::to_string(c.listed) +
                     " page " + std::to_string(c.page));
        // The missions branch waits for any recorded reward request, so one remaining from the
        // previous case would end that wait too early.
        server.Clear();
        PageControlUI* pages = nullptr;
        engine::SceneObject* collectAll = nullptr;
        engine::SceneObject* close = nullptr;
        std::string windowName;
        if (c.window == Window::Presents) {
            json listed = json::array(), left = json::array();
            for (int id = 1; id <= c.listed; ++id) {
                listed.push_back(Present(id));
                // The reply to collect-all lists what remains once the expected ids are gone. It
                // is built from the case and not from the request, so the request needs its own
                // check below.
                if (std::find(c.sent.begin(), c.sent.end(), id) == c.sent.end()) left.push_back(Present(id));
            }
            Reply("present/list", {{"beforeList", listed}, {"afterList", json::array()}});
            Reply("present/receive", {{"beforeList", left}, {"afterList", json::array()}, {"errorCodes", json::array()},
                                      {"shopPoint", 100}, {"normalTicket", 1}});
            // The dialog component is already there while its window is closed, so its buttons can
            // be picked up before the tap that opens it.
            auto* box = home.presentBoxDialog.Get();
            pages = box->pageControlUI.Get();
            collectAll = box->CollectAllButton()->ButtonUI()->Owner();
            close = box->Buttons()[0]->ButtonUI()->Owner();
            windowName = "PresentBoxDialog";
            ASSERT_TRUE(TapOn(home.presentBoxButton->Owner()));
        } else {
            json listed = json::array(), after = json::array();
            for (int id = 1; id <= c.listed; ++id) {
                // The same missions go into both replies; only the achieved ones move from status
                // 1 to status 2.
                listed.push_back(Mission(id, id <= c.achieved ? 1 : 0));
                after.push_back(Mission(id, id <= c.achieved ? 2 : 0));
            }
            json gauge = {{"curPoint", 10}, {"maxPoint", 100}, {"rewardList", json::array()}};
            // Only the daily list is filled, and the reward request is expected to name that tab
            // with type 0.
            Reply("mission/list", {{"dailyList", listed}, {"normalList", json::array()}, {"eventList", json::array()},
                                   {"gaugeNormal", gauge}, {"gaugeEvent", gauge}});
            Reply("mission/reward", {{"rewardList", json::array()}, {"missionList", after}, {"missionGauge", gauge}});
            auto* missions = home.missionDialog.Get();
            pages = missions->pageControlUI.Get();
            collectAll = missions->Buttons()[1]->ButtonUI()->Owner();
            close = missions->Buttons()[0]->ButtonUI()->Owner();
            windowName = "MissionDialog";
            ASSERT_TRUE(TapOn(home.missionButton->Owner()));
        }
        ASSERT_TRUE(Rests(windowName));
        // Each tap moves one page on, so this relies on the window opening at its first page.
        for (int p = 0; p < c.page; ++p) ASSERT_TRUE(TapOn(pages->nextPageButton->Owner()));
        const int perPage = c.window == Window::Presents ? 5 : 4;
        // Rounds up to whole pages: 12 presents give 11 / 5 + 1 = 3, 12 missions give 11 / 4 + 1 =
        // 3, and 3 presents give 2 / 5 + 1 = 1.
        ASSERT_EQ(pages->pageNumText->GetText(),
                  std::to_string(c.page + 1) + "/" + std::to_string((c.listed - 1) / perPage + 1));
        ASSERT_TRUE(TapOn(collectAll));
        if (c.window == Window::Presents) {
            // The result window covers the present box and has to be confirmed before the box can
            // rest on top again.
            ASSERT_TRUE(Rests("ReceiveResultDialog"));
            ASSERT_TRUE(player.Tap("OK"));
            const json body = LastBody("present/receive");
            EXPECT_EQ(body["userPresentIds"], json(c.sent));
        } else {
            // No result window marks the end here, so the request itself is awaited. It must exist
            // before its fields are read.
            ASSERT_TRUE(RunUntil([&] { return !LastBody("mission/reward").is_null(); }, 600));
            const json body = LastBody("mission/reward");
            EXPECT_EQ(body["missionIds"], json(c.sent));
            EXPECT_EQ(body["type"], 0);
        }
        ASSERT_TRUE(Rests(windowName));
        EXPECT_EQ(pages->pageNumText->GetText(), c.pageAfter);
        ASSERT_TRUE(TapOn(close));
        ASSERT_TRUE(AtHome());
    }
}

TEST_F(HomeRewardsTest, AGiftThatRaisedTheFanRankIsCelebratedAtHome)
{
    // The pass with false is the control: without it, a window that came up after every gift would
    // go unnoticed.
    for (bool fanRankUp : {true, false}) {
        SCOPED_TRACE(fanRankUp);
        Reply("item/uses/list", {{"itemList", {{{"id", 1}, {"num", 2}}}}});
        Common::LoadScene("ItemGift", false, false);
        ItemGiftUIController* gift = nullptr;
        // The pointer is assigned inside the condition because each pass loads the scene anew and
        // needs that scene's controller.
        ASSERT_TRUE(RunUntil([&] { return (gift = FindLoaded<ItemGiftUIController>()) && gift->IsStartSequenceDone(); }, 3000));
        // The story and live ids are zero in both passes, so isFanrankUp is the only thing that
        // differs between them.
        Reply("item/present", {{"curFollower", 500}, {"isFanrankUp", fanRankUp},
                               {"newStoryList", {{"mainStoryId", 0}, {"presentItemStoryId", 0}, {"presentGradeStoryId", 0}}},
                               {"newLiveId", 0}});
        ASSERT_TRUE(TapOn(gift->Cells()[0]->ActionButton()->Owner()));
        ASSERT_TRUE(UntilShown(gift->itemGiftCharaSelectDialog.Get()));
        ASSERT_TRUE(player.Tap("プレゼント")) << player.Describe();
        std::vector<std::string> windows;
        // This condition also acts: it notes each new top window and taps its OK, until home is
        // reached with an empty stack. A window is noted and tapped once, as its name then equals
        // the last one noted; two windows of the same name in a row would therefore count as one.
        ASSERT_TRUE(RunUntil(
            [&] {
                auto* top = Stack().PeekContent();
                if (top && Hub().TouchBlockCount() == 0 && (windows.empty() || windows.back() != top->Owner()->Name())) {
                    windows.push_back(top->Owner()->Name());
                    player.Tap("OK");
                }
                return Screen() && Screen()->IsStartSequenceDone() && !Stack().PeekContent();
            },
            3000));
        // Only presence is checked, so other windows may come before or after it in either pass.
        const bool celebrated = std::find(windows.begin(), windows.end(), "FanrankUpDialog") != windows.end();
        EXPECT_EQ(celebrated, fanRankUp);
    }
}
