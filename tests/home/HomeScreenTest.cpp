// The home screen: its start and the chain of pop-ups for each kind of
// visit, the banner carousel, the room-upgrade texts and the new-song window.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "frame/NoticeDialog.h"
#include "home/Home.h"
#include "home/HomeUIController.h"
#include "home/InteriorAreaController.h"
#include "home/RoomFixture.h"
#include "live/NewLiveDialog.h"
#include "shop/FollowerUIController.h"
#include "shop/MissionDialog.h"
#include "shop/PresentBoxDialog.h"
#include "shop/WeatherReportDialog.h"
#include "story/AdvSceneController.h"
#include "support/game/ScreenPlayer.h"
#include "ui/MenuRoot.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

// One visit to the home screen: the state before it, what the server answers, and the windows
// expected. The rows of the table fill it by position, so a new field in the middle would shift
// every row; the last field may be left out.
struct Visit {
    const char* name;
    bool visited = false;      // the home screen was shown since the login
    bool loginBonus = false;
    bool fanRankUp = false;    // the argument
    // prevRank is stored in the player's data before the visit and newRank comes with the "home"
    // reply. The upgrade window depends on the difference between them.
    int prevRank = 1, newRank = 1;
    bool storyWaits = false;
    // 0 means no new song. Any id above 0 also raises the flag that makes the home screen look for
    // new stories and songs.
    int newLiveId = 0;
    bool newProducts = false;
    std::vector<std::string> windows;  // in the order they open
    std::vector<int> weather = {};     // the login's forecast
};

// Drives the home screen through real scene loads. A test sets the state, scripts the "home" reply
// if it needs one, and loads the screen; RunChain presses through the windows that follow and
// reports their names.
class HomeScreenTest : public tn_test::RoomTest {
protected:
    HomeScreenTest()
    {
        tn_test::LoadContentTables();
        Hub().SetNetwork(NewPlayer());
        // An additional scene, and a group holding just that, give the tests somewhere to go that
        // is not the home screen.
        AddScene("Away");
        AddGroup("Away", {"Away"});
    }
    // Off the home screen, to another one.
    void Leave()
    {
        // A visit is counted from loading the screen, so a test with several visits has to leave
        // in between. Waiting for the group makes sure the old home screen is no longer the
        // current one.
        Common::LoadScene("Away", false, false);
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Away"; }, 600));
    }

    // The "home" reply of the next request.
    void HomeReply(int fanrank, int followers, bool newProducts)
    {
        // Only the rank, the followers and the new products vary. The fixed values matter too:
        // hasNotificate is true and inPresentBox is false, which the tests see as one mark shown
        // and the other hidden.
        nlohmann::json param = {{"hasNotificate", true}, {"inPresentBox", false}, {"hasMission", true},
                                {"newLive", false},      {"newProducts", newProducts}, {"fanrank", fanrank},
                                {"curFanrankPoint", 0},  {"nextFanrankPoint", 100},  {"curDokidoki", 10},
                                {"maxDokidoki", 30},     {"shopPoint", 500},         {"normalTicket", 3},
                                {"followers", followers}, {"timeToDelivery", ""},    {"newStoryId", 0}};
        nlohmann::json reply = {{"error", {{"code", 200}, {"message", ""}}}, {"param", param}};
        server.Fault(nlohmann::json{{"path", "home"}, {"kind", "reply"}, {"reply", reply.dump()}}.dump());
    }
    // Looks the screen up anew at each call, since every load makes another one. It can be null
    // while the scene is loading, so the waiting conditions test it first.
    Home* Screen() { return Find<Home>(); }
    // Loads "Home" and answers each window of the chain with its first button
    // once it rests on the stack; the names of the windows, in order.
    std::vector<std::string> RunChain()
    {
        Common::LoadScene("Home", false, false);
        std::vector<std::string> shown;
        auto& stack = *Hub().MenuLayerRoot()->ModalLayer();
        // Remembers the window already pressed. A window stays on the stack for some frames while
        // it closes, and without this it would be pressed and listed again.
        DialogBase* answered = nullptr;
        RunUntil([&] {
            auto* top = stack.PeekContent();
            if (top && top != answered && Hub().TouchBlockCount() == 0) {
                shown.push_back(top->Owner()->Name());
                answered = top;
                PressFirst(top);
            }
            // Once the stack is empty the memory is cleared, so the same window object counts as
            // new if it opens a second time.
            if (!top) answered = nullptr;
            auto* home = Screen();
            // An empty stack alone is not the end, since there are gaps between two windows of the
            // chain; the start sequence has to be over as well. If the steps run out, the names
            // gathered so far are returned.
            return home && home->IsStartSequenceDone() && !top;
        }, 3000);
        return shown;
    }
    // Presses the first button that can be pressed, in the order the window's components are
    // found, and does nothing if there is none.
    static void PressFirst(DialogBase* window)
    {
        for (auto* o : window->Owner()->GetComponentsInChildren<engine::ui::Button>())
            if (o->IsInteractable()) {
                o->Click();
                return;
            }
    }
};

}  // namespace

TEST_F(HomeScreenTest, ThePopUpChainOfEachKindOfVisit)
{
    // The forecast opens only on a first visit with a login bonus: the third row lacks the bonus
    // and the fourth is a later visit, and both stay silent. A rise from rank 4 to 5 brings a
    // room, from 1 to 2 only a higher cost limit, and an unchanged rank of 2 only the rank window.
    const Visit visits[] = {
        {"first visit after a login bonus", false, true, false, 1, 1, false, 0, false,
         {"WeatherReportDialog", "NoticeDialog"}, {800, 500, 801}},
        {"first visit after a login bonus, no forecast", false, true, false, 1, 1, false, 0, false, {"NoticeDialog"}},
        {"first visit without a bonus", false, false, false, 1, 1, false, 0, false, {}, {800}},
        {"later visit", true, true, false, 1, 1, false, 0, false, {}, {800}},
        {"rooms and cost up", true, false, true, 4, 5, false, 0, false, {"FanrankUpDialog", "RoomUpgradeDialog"}},
        {"cost up", true, false, true, 1, 2, false, 0, false, {"FanrankUpDialog", "RoomUpgradeDialog"}},
        {"neither", true, false, true, 2, 2, false, 0, false, {"FanrankUpDialog"}},
        {"a new song", true, false, false, 1, 1, false, 2, false, {"NewLiveDialog"}},
        {"new products", true, false, false, 1, 1, false, 0, true, {"NewProductsDialog"}},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        // The state below is written while away from home, so the next load is the first to see
        // it.
        Leave();
        auto& state = Data().StateInfo;
        state.HomeVisited = v.visited;
        state.LoginBonusExists = v.loginBonus;
        state.NoticeLink = "https://notice.example.test/";
        state.NewLiveId = v.newLiveId;
        state.WeatherCodes = v.weather;
        // These 7 followers are a gain still waiting to be shown. The reply raises the count from
        // 100 to 120, so a later visit shows 20 + 7 = 27.
        state.DiffFollowers = 7;
        Data().Info.fanrank = v.prevRank;
        Data().Info.followers = 100;
        Hub().SetIsNeedCheckMainStoryAndLive(v.newLiveId > 0);
        // The argument is set only for the rows that need it; the others come home without one.
        if (v.fanRankUp) Hub().SetSceneArgument(Home::SceneArgument{true});
        HomeReply(v.newRank, 120, v.newProducts);
        EXPECT_EQ(RunChain(), v.windows);
        EXPECT_TRUE(state.HomeVisited);
        // The waiting gain is used up by the visit even when it is not displayed, so it cannot be
        // added a second time.
        EXPECT_EQ(state.DiffFollowers, 0);
        // The follower display shows the gain only on a later visit.
        auto* followers = Screen()->followerUIController.Get();
        EXPECT_EQ(followers->fluctValueText->GetText(), v.visited ? "27" : "");
        EXPECT_EQ(Hub().SceneArgument(), nullptr);  // the argument was taken
        // The room grade follows the rank in the reply: 5 gives grade 2, and the lower ranks in
        // the table give 1.
        EXPECT_EQ(Data().InteriorInfo.roomGrade, v.newRank >= 5 ? 2 : 1);
        EXPECT_TRUE(Screen()->notificateNoticeIcon->Owner()->IsActiveSelf());
        EXPECT_FALSE(Screen()->presentNoticeIcon->Owner()->IsActiveSelf());
        // Two windows in a fan-rank row mean that the upgrade window was opened. Only then is its
        // content worth checking, and the part about rooms appears for rank 5 and not for rank 2.
        if (v.fanRankUp && v.windows.size() == 2) {
            EXPECT_EQ(Screen()->roomUpgradeDialog->roomUpgradeRoot->IsActiveSelf(), v.newRank == 5);
        }
        if (v.newLiveId) {
            EXPECT_EQ(Screen()->newLiveDialog->Description(), "にゃんだふる・デイズ\nファーストライブ");
            EXPECT_TRUE(Hub().IsNeedCheckMainStoryAndLive());  // neither the flag nor the id is cleared
        }
    }
}

// A cat greets the player who comes home by the footer's button, once; a
// return to the home screen by the game's own road brings no greeting.
TEST_F(HomeScreenTest, TheFootersHomeButtonBringsOneGreeting)
{
    Data().StateInfo.HomeVisited = true;
    // Counts the menu voice sources that are playing one of the greeting clips right now. Each
    // match adds 1, so two greetings at once would give 2 and fail the check for exactly one.
    auto greetings = [&] {
        int playing = 0;
        auto voices = Hub().AudioManager()->GetAudioSourceArray(AudioManager::AudioSourceName_VoiceMenu);
        if (voices)
            for (auto* source : *voices)
                for (const auto& clip : Screen()->enterVoiceClips->clips)
                    playing += source->IsPlaying() && source->Clip() == clip;
        return playing;
    };
    struct Road {
        const char* name;
        bool byFooter;
        int greetings;
    };
    // The game's own road goes first and must stay silent. Both roads load the same screen with
    // the same reply, so the way in is the only difference.
    for (const Road& road : {Road{"the game's own road", false, 0}, Road{"the footer", true, 1}}) {
        SCOPED_TRACE(road.name);
        Leave();
        HomeReply(1, 100, false);
        tn_test::ScreenPlayer player(Eng());
        // The tap finds the footer button by its visible text, as a player would. The other branch
        // loads the scene directly, as the game does by itself.
        if (road.byFooter)
            ASSERT_TRUE(player.Tap("ホーム")) << player.Describe();
        else
            Common::LoadScene("Home", false, false);
        ASSERT_TRUE(RunUntil([&] { return Screen() && Screen()->IsStartSequenceDone(); }, 3000));
        ASSERT_TRUE(Screen()->enterVoiceClips);
        ASSERT_EQ(Screen()->enterVoiceClips->clips.size(), 5u);  // one greeting a cat ships
        EXPECT_EQ(greetings(), road.greetings);
        // The request for a greeting must be gone after the start on both roads, or the next visit
        // would greet again.
        EXPECT_FALSE(Data().StateInfo.IsPlayEnterVoice);
    }
}

TEST_F(HomeScreenTest, AnUnreadStoryTakesThePlayerToTheStoryScene)
{
    Data().StateInfo.HomeVisited = true;
    // Main story 3 waits as a reward. Together with the raised flag it makes the start sequence
    // leave an argument for the story scene instead of going on with the windows.
    Data().StateInfo.RewardStories.Add(TN::Data::StoryType::Main, 3);
    Hub().SetIsNeedCheckMainStoryAndLive(true);
    // New products are announced on purpose: their window would open on an ordinary visit, so its
    // absence at the end shows that the story cut the chain short.
    HomeReply(1, 100, true);
    Common::LoadScene("Home", false, false);
    ASSERT_TRUE(RunUntil([&] { return Screen() && Screen()->IsStartSequenceDone(); }, 3000));
    auto* argument = Hub().SceneArgumentAs<AdvSceneController::SceneArgument>();
    ASSERT_NE(argument, nullptr);
    EXPECT_EQ(argument->id, 3);
    EXPECT_TRUE(Hub().IsNeedCheckMainStoryAndLive());
    EXPECT_EQ(Hub().MenuLayerRoot()->ModalLayer()->PeekContent(), nullptr);  // no new products
}

TEST_F(HomeScreenTest, NoNewSongClearsTheCheckAndAFailedRequestGoesToTheTitle)
{
    Data().StateInfo.HomeVisited = true;
    // The flag is raised with neither a story nor a song waiting. The home screen looks, finds
    // nothing and lowers it; when it does find something, the flag stays up, as the other tests
    // check.
    Hub().SetIsNeedCheckMainStoryAndLive(true);
    HomeReply(1, 100, false);
    EXPECT_TRUE(RunChain().empty());
    EXPECT_FALSE(Hub().IsNeedCheckMainStoryAndLive());

    Leave();
    server.Fault(R"({"path":"home","kind":"code","code":503,"message":"x"})");
    Common::LoadScene("Home", false, false);
    // The home screen is reached first and the request fails after that, so the test waits for
    // "Home" and only then for the way out to "Logo".
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Home"; }, 600));
    EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }, 1200));
}

TEST_F(HomeScreenTest, TheCarouselPagesSnapsAndRoutesTaps)
{
    Data().StateInfo.HomeVisited = true;
    // The number beside each picture selects what a tap opens: 0 the missions, 1 the notice page.
    // The third picture does not exist, to see what the carousel shows in its place.
    Data().StateInfo.Banners = {{"Home/Banner/banner_mission", 0}, {"Home/Banner/banner_notice", 1}, {"missing", 1}};
    HomeReply(1, 100, false);
    RunChain();
    auto& carousel = *Screen()->homeBannerUIController;
    ASSERT_EQ(carousel.BannerImages().size(), 3u);
    Frames(2);
    EXPECT_EQ(carousel.BannerImages()[0]->GetSprite()->Name(), "banner_mission");
    EXPECT_EQ(carousel.BannerImages()[2]->GetSprite()->Name(), "BannerFrame");  // a failed picture keeps the template's

    // The page under the window: (half a page - x) / page width, within the banners.
    const std::pair<float, int> pages[] = {{0, 0}, {-299, 0}, {-301, 1}, {-900, 2}, {-3000, 2}, {500, 0}};
    // Pages are 600 wide. At x -299 the sum is (300 + 299) / 600, just below 1, so page 0; at -301
    // it is just above, so page 1. At -3000 it would be page 5 and is held at 2, the last banner;
    // at 500 it is negative and is held at 0.
    for (auto [x, page] : pages) {
        carousel.SetContentX(x);
        EXPECT_EQ(carousel.GetCurrentPageIndex(), page) << x;
    }
    // A drag ends with a snap of 0.1 s that lands exactly on the page.
    engine::ui::PointerEventData data;
    carousel.OnBeginDrag(data);
    // x -450 gives (300 + 450) / 600 = 1.25, so the drag ends over page 1 and the snap heads for
    // -600.
    carousel.SetContentX(-450);
    carousel.OnEndDrag(data);
    EXPECT_FLOAT_EQ(carousel.SnapTimer(), 0.1f);
    // After three frames the content has to be strictly between its start and its target, which
    // shows that it glides. After five more the 0.1 s are over and it has to rest on -600 exactly.
    Frames(3);
    EXPECT_GT(carousel.ContentX(), -600);
    EXPECT_LT(carousel.ContentX(), -450);
    Frames(5);
    EXPECT_EQ(carousel.ContentX(), -600);
    EXPECT_EQ(carousel.PageIcons()[1]->GetSprite(), carousel.pageOnSprite);

    // A shorter list later hides the surplus and never pages past the last banner.
    carousel.Initialize({{"Home/Banner/banner_notice", 1}});
    // The surplus images stay in the vector and are only hidden, so index 1 is still valid here.
    // The page is limited by the new number of banners: x -900 was page 2 of three and is now page
    // 0.
    EXPECT_FALSE(carousel.BannerImages()[1]->Owner()->IsActiveSelf());
    carousel.SetContentX(-900);
    EXPECT_EQ(carousel.GetCurrentPageIndex(), 0);

    // A tap opens the notice page for a notice banner; while dragging it does nothing.
    carousel.OnBeginDrag(data);
    carousel.OnPointerClick(data);
    // A window would need some frames to open, so the empty stack means something only after this
    // wait.
    Frames(20);
    auto& stack = *Hub().MenuLayerRoot()->ModalLayer();
    EXPECT_EQ(stack.PeekContent(), nullptr);
    carousel.OnEndDrag(data);
    carousel.OnPointerClick(data);
    ASSERT_TRUE(RunUntil([&] { return stack.PeekContent() == Screen()->noticeDialog.Get(); }, 60));
    EXPECT_EQ(Screen()->noticeDialog->OpenURL(), Data().StateInfo.NoticeLink);
    // The notice window is closed and waited out, so that the stack holds nothing but the mission
    // window in the last part.
    PressFirst(stack.PeekContent());
    ASSERT_TRUE(RunUntil([&] { return !stack.PeekContent() && Hub().TouchBlockCount() == 0; }, 600));

    // A mission banner opens the missions on the event tab.
    carousel.Initialize({{"Home/Banner/banner_mission", 0}});
    carousel.SetContentX(0);
    carousel.OnPointerClick(data);
    auto* missions = Screen()->GetComponent<HomeUIController>()->missionDialog.Get();
    ASSERT_TRUE(RunUntil([&] { return stack.PeekContent() == missions && Hub().TouchBlockCount() == 0; }, 600));
    // A banner leads to tab 2, while the missions button on the home screen opens the same window
    // on tab 0.
    EXPECT_EQ(missions->CurrentTab(), 2);
}

TEST_F(HomeScreenTest, TheHomeButtonsOpenTheirWindowsAndThePresentBoxStaysOpenWhileCollecting)
{
    Data().StateInfo.HomeVisited = true;
    Data().StateInfo.WeatherCodes = {800, 500, 801};
    HomeReply(1, 100, false);
    RunChain();
    auto& buttons = *Screen()->GetComponent<HomeUIController>();
    auto& stack = *Hub().MenuLayerRoot()->ModalLayer();
    // Waits until the named window is on top and touches are free. It compares names, so it also
    // tells the present box from the result window that opens over it.
    auto rests = [&](const std::string& name) {
        return RunUntil([&] {
            auto* top = stack.PeekContent();
            return top && top->Owner()->Name() == name && Hub().TouchBlockCount() == 0;
        }, 3000);
    };
    auto cleared = [&] { return RunUntil([&] { return !stack.PeekContent() && Hub().TouchBlockCount() == 0; }, 600); };
    // A button of the home screen, the window it opens and the button that closes it. The close
    // buttons are collected before any window opens, as the windows exist from the start of the
    // screen.
    struct Case {
        engine::ui::Button* button;
        std::string window;
        engine::ui::Button* close;
    } cases[] = {
        {buttons.presentBoxButton.Get(), "PresentBoxDialog", buttons.presentBoxDialog->Buttons()[0]->ButtonUI()},
        {buttons.noticeButton.Get(), "NoticeDialog", Screen()->noticeDialog->Buttons()[0]->ButtonUI()},
        {buttons.missionButton.Get(), "MissionDialog", buttons.missionDialog->Buttons()[0]->ButtonUI()},
        {buttons.weatherReportButton.Get(), "WeatherReportDialog", buttons.weatherReportDialog->Buttons()[0]->ButtonUI()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        c.button->Click();
        ASSERT_TRUE(rests(c.window));
        c.close->Click();
        ASSERT_TRUE(cleared());
    }
    EXPECT_EQ(buttons.missionDialog->CurrentTab(), 0);  // the daily missions

    // Collecting everything leaves the box open for the next press; only "close" closes it.
    auto& box = *buttons.presentBoxDialog;
    buttons.presentBoxButton->Click();
    ASSERT_TRUE(rests("PresentBoxDialog"));
    box.CollectAllButton()->ButtonUI()->Click();
    // The result window lies on top of the present box. Pressing it away has to bring the box back
    // to the top, still open.
    ASSERT_TRUE(rests("ReceiveResultDialog"));
    PressFirst(stack.PeekContent());
    ASSERT_TRUE(rests("PresentBoxDialog"));
    EXPECT_FALSE(box.CollectAllButton()->ButtonUI()->IsInteractable());  // nothing left to collect
    box.Buttons()[0]->ButtonUI()->Click();
    ASSERT_TRUE(cleared());
    EXPECT_TRUE(box.IsClosed());

    // Without a forecast the report says so in an error window and does not open.
    Data().StateInfo.WeatherCodes.clear();
    buttons.weatherReportButton->Click();
    // An open count of 0 alone would already hold before the press has any effect, so the
    // condition also asks that a window has been shown.
    ASSERT_TRUE(RunUntil([&] { return windows.OpenCount() == 0 && !windows.shown.empty(); }, 600));
    EXPECT_EQ(windows.shown.back().content, WeatherReportDialog::ErrorText);
    EXPECT_TRUE(buttons.weatherReportDialog->IsClosed());
}

TEST_F(HomeScreenTest, RoomUpgradeTextsAndTheNewSongWindow)
{
    Data().StateInfo.HomeVisited = true;
    HomeReply(1, 100, false);
    RunChain();
    auto& upgrade = *Screen()->roomUpgradeDialog;
    // With four values the window tells of rooms and cost; with two, as further down, of cost
    // alone. Each form has its own root and its own cost text, index 0 and index 1.
    upgrade.Initialize(1, 2, 160, 230);
    EXPECT_TRUE(upgrade.roomUpgradeRoot->IsActiveSelf());
    EXPECT_EQ(upgrade.roomUpgradeText->GetText(), "ルーム数 1 → 2");
    EXPECT_EQ(upgrade.costUpgradeTexts[0]->GetText(), "コスト上限 160 → 230");
    upgrade.Initialize(100, 120);
    EXPECT_TRUE(upgrade.costUpgradeRoot->IsActiveSelf());
    EXPECT_FALSE(upgrade.roomUpgradeRoot->IsActiveSelf());
    EXPECT_EQ(upgrade.costUpgradeTexts[1]->GetText(), "コスト上限 100 → 120");

    // A song with no jacket in any catalogue: the wait ends anyway, the description is set.
    auto& newLive = *Screen()->newLiveDialog;
    auto ready = newLive.Initialize(1);
    ASSERT_TRUE(RunUntil([&] { return ready.IsDone(); }, 60));
    EXPECT_TRUE(ready.Result());
    EXPECT_EQ(newLive.Description(), "はじめてのステージ\nファーストライブ");
    // Preparing the window blocks touches, and even without a jacket the block has to be released,
    // or the screen would stay dead.
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
    // An id that is in no table ends quickly with false, so a caller can tell that there is no
    // song to present.
    auto unknown = newLive.Initialize(999);
    ASSERT_TRUE(RunUntil([&] { return unknown.IsDone(); }, 10));
    EXPECT_FALSE(unknown.Result());
}

TEST_F(HomeScreenTest, ThePresentMarkGoesOnlyWhenTheBoxIsEmptiedAndClosed)
{
    // The server's own "home" reply: the new player's welcome presents wait in the box.
    Data().StateInfo.HomeVisited = true;
    // No reply is scripted here, so the mark and the contents of the box come from the same server
    // state and agree with each other.
    RunChain();
    auto& mark = *Screen()->presentNoticeIcon->Owner();
    ASSERT_TRUE(mark.IsActiveSelf());
    tn_test::ScreenPlayer player(Eng());
    struct Case {
        bool collect;
        bool markAfter;
    };
    // The order counts: the box is first closed with its presents still inside and the mark stays,
    // then it is emptied. After the second case there would be nothing left to collect.
    const Case cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collect ? "collected" : "closed as it was");
        ASSERT_TRUE(player.Tap("プレゼント")) << player.Describe();
        ASSERT_TRUE(player.WaitUntilTappable("閉じる"));
        if (c.collect) {
            ASSERT_TRUE(player.Tap("一括受け取り")) << player.Describe();
            // The success text has to be on the screen before "OK" is tapped, because the result
            // window appears only after the server has answered.
            ASSERT_TRUE(player.WaitForText(PresentBoxDialog::SuccessMessage));
            ASSERT_TRUE(player.Tap("OK")) << player.Describe();
        }
        ASSERT_TRUE(player.Tap("閉じる")) << player.Describe();
        auto* box = Screen()->GetComponent<HomeUIController>()->presentBoxDialog.Get();
        // The mark is updated when the box closes, so it is read only after the closing is
        // complete.
        ASSERT_TRUE(RunUntil([&] { return box->IsClosed() && Hub().TouchBlockCount() == 0; }, 600));
        EXPECT_EQ(mark.IsActiveSelf(), c.markAfter);
    }
}
