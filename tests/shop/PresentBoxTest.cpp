// The present box: its texts, its pages and tabs, receiving one present and
// a page against the server, refused presents and a failed receive.

#include <gtest/gtest.h>

#include <algorithm>

#include "ShopFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "frame/ModalLayer.h"
#include "master/GiftItemMaster.h"
#include "master/InteriorItemMaster.h"
#include "shop/PresentBoxDialog.h"
#include "shop/RewardWindows.h"
#include "support/game/MasterRows.h"
#include "ui/MenuRoot.h"
#include "ui/PageControlUI.h"
#include "ui/TabButtons.h"
#include "ui/TextListScroller.h"

namespace {

using nlohmann::json;

// Builds one record of the unreceived list, to be fed to the box through Reply. The defaults, type
// 0 with presentId 0, are the pair that the texts test below names コイン. A history record has
// receivedAt in place of expireAt and sentAt, so the history is written out by hand where a test
// needs one.
json Present(int userPresentId, int type = 0, int presentId = 0, int num = 100,
             const std::string& expireAt = "2099-12-31 23:59:59")
{
    return {{"type", type},   {"presentId", presentId}, {"userPresentId", userPresentId},
            {"num", num},     {"messageId", 1},         {"expireAt", expireAt},
            {"sentAt", "2026-03-04 10:00:00"}};
}

class PresentBoxTest : public tn_test::ShopTest {
protected:
    // The dialog is built before the test body runs, so a test can first queue its present/list
    // answer and then call Open, whose Initialize takes it.
    PresentBoxTest() { box = Shop::BuildPresentBoxDialog(Windows()); }

    // Initialize, then open, and wait until the window rests.
    void Open()
    {
        // A failed ASSERT in here leaves this helper and not the test that called it; the test
        // then goes on with a box that is not ready.
        ASSERT_TRUE(Await(box->Initialize()));
        box->Open();
        ASSERT_TRUE(UntilShown(box));
    }
    std::string PageText() { return box->pageControlUI->pageNumText->GetText(); }
    int ShownRows()
    {
        // The row objects are kept and reused from page to page, so the number of active ones
        // tells how many presents the page shows: with 12 presents the last page has 2.
        int n = 0;
        for (auto& row : box->presentBoxItemUIs) n += row->Owner()->IsActiveSelf() ? 1 : 0;
        return n;
    }
    ReceiveResultDialog* Result() { return box->receiveResultDialog.Get(); }
    // Answers each result window with OK until `done`; their texts in order.
    std::vector<std::string> AnswerResults(engine::Task<void>& receive)
    {
        // The texts are of no interest to this ending: it is the receive's task that decides when
        // the answering stops.
        return AnswerResults([&](const std::vector<std::string>&) { return receive.IsDone(); });
    }
    // Looks at the result window at each step and presses it once per showing. The general form
    // serves a receive started by a click, which leaves the test no task to wait for.
    std::vector<std::string> AnswerResults(const std::function<bool(const std::vector<std::string>&)>& done)
    {
        std::vector<std::string> texts;
        // Set from the press until the window is seen inactive. Without it a window still active
        // on the next step would be written down and pressed a second time.
        bool pressed = false;
        RunUntil([&] {
            bool shown = Result()->Owner()->IsActiveSelf();
            // A touch block means that the window has not come to rest, and a press would not
            // count yet. The text is read before the press, because the press sends the window
            // away.
            if (shown && !pressed && Hub().TouchBlockCount() == 0) {
                texts.push_back(Result()->Description());
                Press(Result()->buttons[0].Get());
                pressed = true;
            }
            // Makes the next window count as a new one even when its text is the same: two
            // refusals for one reason give two entries.
            if (!shown) pressed = false;
            // Asked after the press, so the condition already sees the text just added. If the
            // step limit runs out first, the texts so far are returned and the caller's comparison
            // fails on them.
            return done(texts);
        }, 3000);
        return texts;
    }

    PresentBoxDialog* box = nullptr;
};

}  // namespace

TEST(PresentBoxTexts, NamesCountsDatesAndLimits)
{
    // A plain TEST has no fixture to load the tables, and the names of types 1 and 2 are looked up
    // in them.
    tn_test::LoadContentRows<GiftItemMaster>();
    tn_test::LoadContentRows<InteriorItemMaster>();
    // Types 1 and 2 need the presentId to find their name, the other known types have one fixed
    // name. The last two entries, an unknown type and an unknown gift id, must give an empty name.
    struct Name {
        int type, presentId;
        std::string name;
    } names[] = {{0, 0, "コイン"},         {1, 1, "ねこじゃらし"}, {2, 1001, "木のテーブル"}, {3, 0, "スタンプ"},
                 {4, 0, "フレーム"},       {5, 0, "ニャンチケット"}, {9, 0, ""},           {1, 999, ""}};
    for (const auto& n : names) EXPECT_EQ(PresentBoxDialog::ItemTypeToPresentName(n.type, n.presentId), n.name) << n.type;
    EXPECT_EQ(PresentBoxDialog::NumToString(3), "×3");
    EXPECT_EQ(PresentBoxItemUI::ConvertPresentTimeFormat("2026-03-04 10:00:00"), "2026年3月4日");
    EXPECT_EQ(PresentBoxItemUI::ConvertPresentTimeFormat("not a date"), "");
    // "never" does not read as a date, so the whole text is empty; the format is not shown with
    // its {0} unfilled.
    EXPECT_EQ(PresentBoxDialog::GetLimitText("期限{0}", "never"), "");
    EXPECT_EQ(PresentBoxDialog::ErrorCodeDescription(40000002), "選択したプレゼントは\n存在しません。");
    // A code without a text of its own must still show its number, so the test looks for the
    // digits and leaves the wording open.
    EXPECT_NE(PresentBoxDialog::ErrorCodeDescription(12345).find("12345"), std::string::npos);
}

TEST_F(PresentBoxTest, PagesOfTheUnreceivedListAndTheHistory)
{
    json twelve = json::array();
    // The num equals the id, so the count drawn in a row tells which present it holds. Present 1
    // alone has an expiry that reads as a date; "forever" stands for no limit.
    for (int i = 1; i <= 12; ++i) twelve.push_back(Present(i, 0, 0, i, i == 1 ? "2026-03-07 15:00:00" : "forever"));
    json history = json::array({{{"type", 5}, {"presentId", 0}, {"num", 2}, {"messageId", 2}, {"receivedAt", "2026-02-01 08:00:00"}}});
    Reply("present/list", {{"beforeList", twelve}, {"afterList", history}});
    Open();
    SetServerTime("2026-03-05 12:00:00");  // the answer set the clock: the rows again on a known one
    box->RefreshPresentBoxList();
    EXPECT_EQ(PageText(), "1/3");
    EXPECT_EQ(ShownRows(), 5);
    // This pointer serves the whole test, because paging refills the same row: it holds present 1
    // here, present 11 on the third page and the history's record after the tab change.
    auto* first = box->presentBoxItemUIs[0].Get();
    EXPECT_EQ(first->PresentId(), 1);
    EXPECT_EQ(first->numText->GetText(), "×1");
    EXPECT_EQ(first->descriptionText->GetText(), "ログインボーナスです");
    EXPECT_EQ(first->presentTimeText->GetText(), "2026年3月4日");
    // From 5 March 12:00 to 7 March 15:00 there are 2 days and 3 hours; the hours are dropped.
    EXPECT_EQ(first->limitTimeText->GetText(), "あと2日");
    EXPECT_TRUE(first->limitTimeBg->IsActiveSelf());
    Frames(2);
    shots.Shot("PresentBox");
    EXPECT_FALSE(box->presentBoxItemUIs[1]->limitTimeBg->IsActiveSelf()) << "no date: no limit";
    EXPECT_TRUE(box->CollectAllButton()->ButtonUI()->IsInteractable());

    // Two steps lead from page 1 to page 3. At five rows a page it starts at the eleventh present
    // and holds numbers 11 and 12.
    box->pageControlUI->nextPageButton->Click();
    box->pageControlUI->nextPageButton->Click();
    EXPECT_EQ(PageText(), "3/3");
    EXPECT_EQ(ShownRows(), 2);
    EXPECT_EQ(box->presentBoxItemUIs[0]->PresentId(), 11);

    // The history: back to its first page, no receive buttons, no limits, the receive date.
    box->tabButtonGroup->tabButtons[1]->buttonUI()->Click();
    EXPECT_EQ(PageText(), "1/1");
    EXPECT_EQ(ShownRows(), 1);
    // A history record has nothing left to receive, so the row gives up the id of the present it
    // held before.
    EXPECT_EQ(first->PresentId(), -1);
    EXPECT_FALSE(first->receiveButton->Owner()->IsActiveSelf());
    EXPECT_FALSE(first->limitTimeBg->IsActiveSelf());
    EXPECT_EQ(first->presentTimeText->GetText(), "2026年2月1日");
    EXPECT_EQ(first->itemNameText->text[0]->GetText(), "ニャンチケット");
    // The twelve unreceived presents are still there; it is the tab that switches the button off.
    EXPECT_FALSE(box->CollectAllButton()->ButtonUI()->IsInteractable());

    // An empty box: one page, nothing shown, nothing to collect.
    Reply("present/list", {{"beforeList", json::array()}, {"afterList", json::array()}});
    // The same dialog is initialized again, so the rows and the page count of the first answer
    // must go. An empty list counts as one page, not as "1/0".
    ASSERT_TRUE(Await(box->Initialize()));
    EXPECT_EQ(PageText(), "1/1");
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_FALSE(box->CollectAllButton()->ButtonUI()->IsInteractable());
}

TEST_F(PresentBoxTest, ARowsDateIsDrawnWholeBesideItsTimeLeft)
{
    // The widest date (two-digit month and day) with a time left of three digits.
    auto present = Present(1, 0, 0, 300, "2029-12-28 23:59:59");
    present["sentAt"] = "2026-12-28 10:00:00";
    Reply("present/list", {{"beforeList", {present}}, {"afterList", json::array()}});
    Open();
    SetServerTime("2026-12-28 12:00:00");  // the answer set the clock: the rows again on a known one
    box->RefreshPresentBoxList();
    Frames(2);
    auto* row = box->presentBoxItemUIs[0].Get();
    ASSERT_EQ(row->presentTimeText->GetText(), "2026年12月28日");
    // The expiry is 1096 days away (365 + 366 + 365, with the leap day of 2028), so this also
    // shows that the days are held at 999.
    ASSERT_EQ(row->limitTimeText->GetText(), "あと999日");
    shots.Shot("PresentBoxLongDate");
    // The date's ink, drawn with and without it, the time left put aside.
    row->limitTimeBg->SetActive(false);
    row->limitTimeText->SetEnabled(false);
    // The two pictures differ in the date's text alone, so a pixel that differs is the date's ink.
    // The time left is hidden in both, or it could cover ink that runs under it.
    const auto withDate = shots.Take("PresentBoxDateAlone");
    row->presentTimeText->SetEnabled(false);
    const auto without = shots.Take("PresentBoxNoDate");
    // Stays at -1 when no pixel differs, and the check below then fails; otherwise it ends as the
    // rightmost column with ink.
    int right = -1;
    for (int y = 0; y < withDate.height; ++y)
        for (int x = 0; x < withDate.width; ++x)
            if (withDate.At(x, y) != without.At(x, y)) right = std::max(right, x);
    ASSERT_GT(right, 0) << "the date is drawn";
    // The picture's columns are compared directly with world coordinates, which needs one unit per
    // pixel and the same left edge.
    const engine::Rect limit = row->limitTimeBg->GetComponent<engine::ui::RectTransform>()->WorldRect();
    EXPECT_LT(right, static_cast<int>(limit.x)) << "the date ends before the time left begins";
    const engine::Rect date = row->presentTimeText->GetRectTransform()->WorldRect();
    EXPECT_LE(right, static_cast<int>(date.XMax())) << "and inside its own rectangle";
}

TEST_F(PresentBoxTest, ReceivingOnePresentAndThenThePageAgainstTheServer)
{
    Open();
    ASSERT_EQ(box->BeforeList().size(), 4u);  // a new player's coins, sofa, gift items and tickets
    // Entry 0 of the record's balances is the coins and entry 1 the tickets. It is read before the
    // receive, as the base for the sum below.
    const int coins = Player()["balances"][0];

    // One present: its row's button.
    auto* row = box->presentBoxItemUIs[0].Get();
    const int coinPresent = box->BeforeList()[0].num;
    row->receiveButton->Click();
    // The click gives no task to wait for, so three signs together mark the end: a window was
    // answered, it has closed, and the rows went from four to three.
    auto texts = AnswerResults([&](const std::vector<std::string>& shown) {
        return !shown.empty() && Result()->IsClosed() && ShownRows() == 3;
    });
    EXPECT_EQ(texts, std::vector<std::string>{PresentBoxDialog::SuccessMessage});
    EXPECT_EQ(Data().Info.shopPoint, coins + coinPresent);
    EXPECT_EQ(Player()["balances"][0], Data().Info.shopPoint);
    EXPECT_EQ(box->AfterList().size(), 1u);

    // The rest of the page: the collect-all button's call.
    auto page = box->ReceiveCurrentPage();
    // Three presents are left and go in one call, so one success window answers for the three of
    // them.
    texts = AnswerResults(page);
    EXPECT_EQ(texts, std::vector<std::string>{PresentBoxDialog::SuccessMessage});
    EXPECT_TRUE(box->BeforeList().empty());
    EXPECT_EQ(ShownRows(), 0);
    EXPECT_FALSE(box->CollectAllButton()->ButtonUI()->IsInteractable());
    for (const auto& p : Player("presents")) EXPECT_TRUE(p[1].get<bool>()) << "every present received";
    EXPECT_EQ(Player()["balances"][0], Data().Info.shopPoint);
    EXPECT_EQ(Player()["balances"][1], Data().Info.nTicket);
}

TEST_F(PresentBoxTest, RefusedPresentsShowOneWindowEachAndNoSuccess)
{
    Reply("present/list", {{"beforeList", json::array({Present(7), Present(8)})}, {"afterList", json::array()}});
    Open();
    // Two equal codes for two presents: a window is shown per code, not per kind of code, and the
    // success message does not follow them.
    Reply("present/receive", {{"beforeList", json::array()}, {"afterList", json::array()},
                              {"errorCodes", {40000001, 40000001}}, {"shopPoint", 1200}, {"normalTicket", 5}});
    auto page = box->ReceiveCurrentPage();
    auto texts = AnswerResults(page);
    const std::string expired = "受取期限が過ぎている\nプレゼントは受け取ることが\nできませんでした。";
    EXPECT_EQ(texts, (std::vector<std::string>{expired, expired}));
    EXPECT_EQ(Data().Info.shopPoint, 1200) << "the balances are the answer's";
    EXPECT_EQ(Data().Info.nTicket, 5);
    auto calls = Calls();
    ASSERT_FALSE(calls.empty());
    // The page goes out as one request with its ids in row order.
    EXPECT_EQ(calls.back().body, R"({"userPresentIds":[7,8]})");
}

TEST_F(PresentBoxTest, AFailedReceiveClosesTheBoxAndGoesBackToTheTitle)
{
    Open();
    auto before = Player();
    // Makes the server answer this path with status 500; the list before it was answered as usual.
    server.Fault(R"({"path":"present/receive","kind":"status","status":500})");
    auto page = box->ReceiveCurrentPage();
    ASSERT_TRUE(RunUntil([&] { return page.IsDone(); }, 3000));
    EXPECT_TRUE(box->IsClosed());
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown[0].buttons, Network::WindowButtons::Reboot);
    EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }, 600));
    EXPECT_EQ(Player()["presents"], before["presents"]);
}

namespace {

// Balances of a receive answer (coins, tickets) that no player can hold.
class PresentBoxBadBalancesTest : public PresentBoxTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

}  // namespace

TEST_P(PresentBoxBadBalancesTest, AReceiveAnswerWithBalancesNoPlayerCanHoldIsRefused)
{
    const auto [coins, tickets] = GetParam();
    Reply("present/list", {{"beforeList", json::array({Present(7), Present(8)})}, {"afterList", json::array()}});
    Open();
    // Set after the box is open and unlike the answer's values, so that a balance taken from the
    // answer would show.
    Data().Info.shopPoint = 300;
    Data().Info.nTicket = 4;
    Reply("present/receive", {{"beforeList", json::array({Present(8)})}, {"afterList", json::array()},
                              {"errorCodes", json::array()}, {"shopPoint", coins}, {"normalTicket", tickets}});
    ASSERT_TRUE(TapOn(box->presentBoxItemUIs[0]->receiveButton->Owner()));
    ASSERT_TRUE(RunUntil([&] { return !windows.shown.empty(); }, 3000));
    EXPECT_EQ(windows.shown[0].buttons, Network::WindowButtons::Reboot) << "its one way leads to the title";
    EXPECT_EQ(Data().Info.shopPoint, 300) << "nothing of the answer is taken";
    EXPECT_EQ(Data().Info.nTicket, 4);
    // The answer's list holds one present. Still having two proves that the lists were left alone
    // as well as the balances.
    EXPECT_EQ(box->BeforeList().size(), 2u);
    // Gives a success window that comes late the time to appear before its absence is checked.
    Frames(30);
    EXPECT_FALSE(Result()->Owner()->IsActiveSelf()) << "no success is shown";
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }, 600));
    EXPECT_EQ(windows.shown.size(), 1u);
}

// Coins first, then tickets. In each pair one balance is out of range and the other is ordinary,
// so one bad value must be enough to refuse the answer. The last two lie a single step above the
// limits.
INSTANTIATE_TEST_SUITE_P(Answers, PresentBoxBadBalancesTest,
                         ::testing::Values(std::pair{-1, 5}, std::pair{1200, 2147483647}, std::pair{Common::MaxCoin + 1, 0},
                                           std::pair{0, Common::MaxNTicket + 1}));
