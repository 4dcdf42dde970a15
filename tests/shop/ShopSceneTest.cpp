// The shop: the order of the interior rows, the tabs and their filters, the
// purchase windows' texts, the pack contents, refused and failed purchases,
// and buying a pack (with coins and with tickets, then giving it to a cat)
// and an interior item against the server.

#include <gtest/gtest.h>

#include "ShopFixture.h"
#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/MenuRoot.h"
#include "frame/ModalLayer.h"
#include "frame/TutorialWindow.h"
#include "home/Home.h"
#include "master/GiftItemMaster.h"
#include "master/ItemPackMaster.h"
#include "master/ShopItemMaster.h"
#include "shop/GiftScene.h"
#include "shop/ShopRows.h"
#include "shop/ShopScene.h"
#include "support/game/MasterRows.h"
#include "support/game/ScreenPlayer.h"
#include "ui/TabButtons.h"

namespace {

using nlohmann::json;
using R = ShopPurchaseDialogResult;

// One record of the catalogue's interior list. Dates are empty for an item without a limit, the
// two flags drive the tabs' filters, and num is the count of pieces the player owns, here none.
json Interior(int id, int shopPoint, int nTicket, const std::string& startAt = "", const std::string& finishAt = "",
              bool isNew = false, bool isStoryNew = false)
{
    return {{"id", id},           {"shopPoint", shopPoint}, {"nTicket", nTicket}, {"pTicket", 0},
            {"startAt", startAt}, {"finishAt", finishAt},   {"isNew", isNew},     {"isStoryNew", isStoryNew},
            {"type", 0},          {"num", 0}};
}
// A pack record has neither the new flags nor an owned count. A price of 0 means that the pack is
// not sold for that currency.
json Pack(int id, int shopPoint, int nTicket)
{
    return {{"id", id}, {"shopPoint", shopPoint}, {"nTicket", nTicket}, {"pTicket", 0}, {"startAt", ""}, {"finishAt", ""}};
}

// Drives the shop scene through its own controls. Tests queue a shop/list answer with Reply before
// Open, or leave it out to get the server's real catalogue.
class ShopSceneTest : public tn_test::ShopTest {
protected:
    // The shop's tutorial was seen before, unless a test shows it.
    ShopSceneTest()
    {
        // The base class has logged the player in by now, so the server has a record to read from.
        TakeBalances();
        Data().StateInfo.TutorialStep |= TN::Data::TutorialStepType::Shop;
    }
    // The balances the earlier screens took from the server.
    void TakeBalances()
    {
        auto p = Player();
        Data().Info.shopPoint = p["balances"][0];
        Data().Info.nTicket = p["balances"][1];
    }
    // Loads the scene and waits for its start sequence. An ASSERT cannot be used in a function
    // that returns a value, so a timeout is reported here and the callers check the pointer
    // themselves.
    ShopScene* Open()
    {
        Common::LoadScene("Shop", false, false);
        EXPECT_TRUE(RunUntil([&] { return Shop() && Shop()->IsStartSequenceDone(); }, 3000));
        return Shop();
    }
    // Looks the scene up afresh at each call and gives null when no shop is loaded. Waiting
    // conditions use this to learn that the shop has gone, where a kept pointer would tell them
    // nothing.
    ShopScene* Shop() { return FindLoaded<ShopScene>(); }
    // The ids of the interior rows shown, in their order on screen.
    std::vector<int> Shown()
    {
        std::vector<int> ids;
        const auto& rows = Shop()->InteriorRows();
        auto* content = rows.empty() ? nullptr : rows[0]->Owner()->Parent();
        if (!content) return ids;
        // The order of the siblings is the order on screen. Filtered rows stay in the list but are
        // inactive, and children that are not rows are passed over.
        for (const auto& child : content->Children())
            if (auto* row = child->GetComponent<ShopInteriorItemMenuItem>(); row && child->IsActiveSelf())
                ids.push_back(row->ResponseInfo().id);
        return ids;
    }
    // Buys the first pack with `method`; the box opens and the result window is shown.
    void BuyFirstPack(R method)
    {
        auto* shop = Shop();
        shop->PackRows()[0]->ActionButton()->Click();
        // Button 0 of the choice pays with coins and button 1 with tickets; button 0 of the
        // confirmation agrees to it.
        PressWhenShown(shop->shopPurchaseDialog.Get(), method == R::BuyPoint ? 0 : 1);
        PressWhenShown(shop->shopPurchaseConfirmDialog.Get(), 0);
        // Given more steps than other windows, as the server's answer and the opening of the box
        // come first.
        ASSERT_TRUE(UntilShown(shop->shopGiftItemPackResultDialog.Get(), 3000));
    }
    static bool Interactable(DialogButtonBase* b) { return b->ButtonUI()->IsInteractable(); }
};

}  // namespace

TEST_F(ShopSceneTest, InteriorRowsStandInAConsistentOrder)
{
    // Limited first, the latest start first and one without a start after
    // those with one; then by kind (Floor, Wall, Rug); then the highest id.
    Reply("shop/list", {{"packs", {Pack(999, 100, 0), Pack(1, 300, 1)}},
                        {"interior", {Interior(1001, 300, 0), Interior(3001, 300, 0), Interior(2001, 300, 0),
                                      Interior(1002, 600, 0), Interior(8002, 150, 0, "", "2027-01-31 00:00:00"),
                                      Interior(1003, 1200, 2, "2026-12-01 00:00:00", "2027-03-31 23:59:59"),
                                      Interior(5002, 1500, 2, "2027-01-05 00:00:00", "2027-06-30 23:59:59"),
                                      Interior(9999, 100, 0, "soon", "never")}}});
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    // The indexing below needs both rows, hence an ASSERT. Pack 999 has no master row and shows an
    // empty name.
    ASSERT_EQ(shop->PackRows().size(), 2u) << "a pack the tables do not know is still a row";
    EXPECT_EQ(shop->PackRows()[0]->itemNameText->GetText(), "");
    EXPECT_EQ(shop->PackRows()[1]->itemNameText->GetText(), "ノーマルパック");
    // The tab's filter has hidden some rows, and Shown passes over inactive ones; the order is to
    // be checked over the whole list.
    for (auto& row : shop->InteriorRows()) row->Owner()->SetActive(true);
    // 5002 starts in January 2027 and 1003 in December 2026, so 5002 leads. 8002 is limited by its
    // finish alone and follows them. Among the unlimited ones 1002 stands before 1001, as the
    // higher id of the same kind.
    EXPECT_EQ(Shown(), (std::vector<int>{5002, 1003, 8002, 1002, 1001, 9999, 2001, 3001}))
        << "an id without a master row and dates that do not read: still a row, unlimited";

    // The limited comparison answers one way and its opposite the other way.
    const auto& rows = shop->InteriorRows();
    // A sort needs this to give a stable meaning to "before". Each row is also compared with
    // itself, where the rule leaves 0 as the one possible answer.
    for (const auto& a : rows)
        for (const auto& b : rows)
            EXPECT_EQ(ShopScene::GetSortLimitedItem(*a, *b), -ShopScene::GetSortLimitedItem(*b, *a))
                << a->ResponseInfo().id << " " << b->ResponseInfo().id;
    // The indexes rest on the order checked above: 1003 is second, 8002 third and 9999 sixth.
    auto* withStart = rows[1].Get();     // 1003
    auto* withoutStart = rows[2].Get();  // 8002
    EXPECT_FALSE(withoutStart->StartAt().has_value());
    EXPECT_FALSE(withoutStart->limitedFrame->IsActiveSelf()) << "a limited item without a start has no frame";
    EXPECT_TRUE(withStart->limitedFrame->IsActiveSelf());
    EXPECT_FALSE(rows[5]->IsLimitedItem()) << "9999's finish does not read: no limit";
}

TEST_F(ShopSceneTest, TheTabsAndSubTabsFilterTheInteriorRows)
{
    // The items differ in what the filters look at: 1003 has dates, 3001 is marked new, 8002 is
    // marked as new in the story, and the others have none of these.
    Reply("shop/list", {{"packs", json::array()},
                        {"interior", {Interior(1001, 1, 0), Interior(1002, 1, 0), Interior(1003, 1, 0, "2026-12-01 00:00:00", "2027-03-31 23:59:59"),
                                      Interior(2001, 1, 0), Interior(3001, 1, 0, "", "", true), Interior(4001, 1, 0),
                                      Interior(5001, 1, 0), Interior(6001, 1, 0), Interior(8001, 1, 0),
                                      Interior(8002, 1, 0, "", "", false, true)}}});
    Hub().SetSceneArgument(ShopScene::SceneArgument(1));
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Hub().SceneArgument(), nullptr) << "the argument is taken";
    EXPECT_TRUE(shop->interiorItemShopRoot->IsActiveSelf());
    EXPECT_FALSE(shop->itemPackShopRoot->IsActiveSelf());
    // Tab 0 gathers what is new or limited: 1003 by its dates and 3001 by its flag, while 8002 is
    // found under sub-tab 2 alone. On the other tabs sub-tab 0 shows the whole group and the later
    // ones split it, as 5001 and 6001 on tab 3.
    struct Case {
        int tab, sub;
        std::vector<int> shown;
    } cases[] = {
        {0, 0, {1003, 3001}}, {0, 1, {1003, 3001}}, {0, 2, {8002}},
        {1, 0, {1003, 1002, 1001, 3001, 8002, 8001}}, {1, 1, {1003, 1002, 1001}}, {1, 2, {3001}}, {1, 3, {8002, 8001}},
        {2, 0, {2001, 4001}}, {2, 1, {2001}}, {2, 2, {4001}},
        {3, 0, {5001, 6001}}, {3, 1, {5001}}, {3, 2, {6001}},
    };
    // The interior page opens on tab 0, so the first cases need no click on a tab.
    int tab = 0;
    for (const auto& c : cases) {
        // Clicks when the table moves on to another tab. The tab before was left on its last
        // sub-tab, which gives the check for the first sub-tab its point.
        if (c.tab != tab) {
            tab = c.tab;
            shop->interiorShopTab->tabButtons[static_cast<size_t>(c.tab)]->buttonUI()->Click();
            EXPECT_EQ(shop->interiorShopSubTabs[static_cast<size_t>(c.tab)]->CurrentTabIndex(), 0)
                << "another tab starts on its first sub-tab";
        }
        // Each tab has its own bar of sub-tabs, and the bar of the chosen tab must be the one that
        // is shown.
        for (size_t g = 0; g < shop->interiorShopSubTabs.size(); ++g)
            EXPECT_EQ(shop->interiorShopSubTabs[g]->Owner()->IsActiveSelf(), static_cast<int>(g) == c.tab);
        shop->interiorShopSubTabs[static_cast<size_t>(c.tab)]->tabButtons[static_cast<size_t>(c.sub)]->buttonUI()->Click();
        EXPECT_EQ(Shown(), c.shown) << "tab " << c.tab << " sub-tab " << c.sub;
    }
    shop->ShopTab()->tabButtons[0]->buttonUI()->Click();
    EXPECT_TRUE(shop->itemPackShopRoot->IsActiveSelf());
    EXPECT_FALSE(shop->interiorItemShopRoot->IsActiveSelf());
}

TEST_F(ShopSceneTest, APriceCellShowsATableEntrysPricesAndADashForACurrencyItIsNotSoldFor)
{
    Reply("shop/list", {{"packs", {Pack(1, 0, 100)}}, {"interior", json::array()}});
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto& price = *shop->shopPurchaseDialog->priceUI;
    // The sprites are indexed below: 0 is the picture for a currency with a price, 1 the one
    // beside a dash.
    ASSERT_EQ(price.shopPointSprites.size(), 2u);
    ASSERT_EQ(price.nTicketSprites.size(), 2u);
    struct Case {
        int coins, tickets;
        const char* coinText;
        const char* ticketText;
    } cases[] = {{300, 0, "300", "‐"}, {0, 5, "‐", "5"}, {-1, 1, "‐", "1"}, {120, 2, "120", "2"}};
    // One cell goes through the whole table, so a dash must give way to a number again and the
    // reverse: coins go from 300 to a dash, stay there for -1, and come back with 120. A negative
    // price counts as not sold.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.tickets) + " tickets");
        ShopItem entry;
        entry.PointPrice = c.coins;
        entry.NTicketPrice = c.tickets;
        price.Initialize(entry);
        EXPECT_EQ(price.shopPointText->GetText(), c.coinText);
        EXPECT_EQ(price.nTicketText->GetText(), c.ticketText);
        EXPECT_EQ(price.shopPointImage->GetSprite(), price.shopPointSprites[c.coins > 0 ? 0 : 1]);
        EXPECT_EQ(price.nTicketImage->GetSprite(), price.nTicketSprites[c.tickets > 0 ? 0 : 1]);
    }
}

TEST_F(ShopSceneTest, ThePurchaseWindowsOfferWhatThePlayerCanPay)
{
    Reply("shop/list", {{"packs", {Pack(1, 0, 100)}}, {"interior", {Interior(1002, 300, 0)}}});
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    // One coin short of the sofa's 300, and exactly the 100 tickets the pack costs, so both sides
    // of the limit are tried. They are set after Open so that the windows read these values.
    Data().Info.shopPoint = 299;
    Data().Info.nTicket = 100;
    auto* purchase = shop->shopPurchaseDialog.Get();
    auto* confirm = shop->shopPurchaseConfirmDialog.Get();

    shop->PackRows()[0]->ActionButton()->Click();
    ASSERT_TRUE(UntilShown(purchase));
    // The price in coins is 0. The button must be off for that reason, and not offer the pack for
    // nothing.
    EXPECT_FALSE(Interactable(purchase->CoinButton())) << "not sold for coins";
    EXPECT_TRUE(Interactable(purchase->TicketButton()));
    EXPECT_EQ(purchase->priceUI->shopPointText->GetText(), "‐");
    EXPECT_EQ(purchase->priceUI->shopPointImage->GetSprite(), purchase->priceUI->shopPointSprites[1]);
    EXPECT_EQ(purchase->priceUI->nTicketText->GetText(), "100");
    EXPECT_TRUE(purchase->itemPackTipText->IsEnabled());
    EXPECT_EQ(purchase->Description(), "ノーマルパックをどちらで購入しますか？");
    shots.Shot("ShopPurchase");

    Press(purchase->TicketButton());
    ASSERT_TRUE(UntilShown(confirm));
    EXPECT_EQ(confirm->requireNumText->GetText(), "100");
    EXPECT_EQ(confirm->hasNumText->GetText(), "100");
    // 100 held less 100 required: a balance that is just enough may be spent down to zero.
    EXPECT_EQ(confirm->remainNumText->GetText(), "0");
    EXPECT_EQ(confirm->Description(), "ノーマルパックをNチケットで購入しますか？");
    // The confirmation marks the currency with its own graphics, and those of the other one must
    // be off.
    EXPECT_TRUE(confirm->nTicketGraphics[0]->IsEnabled());
    EXPECT_FALSE(confirm->shopPointGraphics[0]->IsEnabled());
    shots.Shot("ShopPurchaseConfirm");

    // Cancel on the confirmation goes back to the choice, which takes a new press.
    Press(confirm->buttons[1].Get());
    ASSERT_TRUE(UntilClosed(confirm));
    // Button 2 closes the choice without buying. That it takes the press shows that it came back
    // to life after the confirmation was cancelled.
    PressWhenShown(purchase, 2);
    ASSERT_TRUE(UntilClosed(purchase));

    shop->ShopTab()->tabButtons[1]->buttonUI()->Click();
    shop->interiorShopTab->tabButtons[1]->buttonUI()->Click();  // the floor group: the sofa
    // The catalogue has a single interior item, so index 0 is the sofa.
    shop->InteriorRows()[0]->ActionButton()->Click();
    ASSERT_TRUE(UntilShown(purchase));
    EXPECT_FALSE(Interactable(purchase->CoinButton())) << "299 coins for a price of 300";
    EXPECT_FALSE(purchase->itemPackTipText->IsEnabled());
    EXPECT_EQ(shop->InteriorRows()[0]->numText->GetText(), "0");
    EXPECT_TRUE(shop->InteriorRows()[0]->ActionButton()->IsInteractable()) << "owning none is no reason not to buy";
    // Opening, cancelling and choosing again must not reach the server; a purchase is sent after
    // the confirmation has been agreed to.
    EXPECT_TRUE(Calls().size() == 1u) << "only the catalogue was asked for";
}

TEST_F(ShopSceneTest, ACurrencyThePackIsNotSoldForLooksSwitchedOffAndATapOnItDoesNothing)
{
    Reply("shop/list", {{"packs", {Pack(1, 100, 0)}}, {"interior", json::array()}});
    ASSERT_NE(Open(), nullptr);
    Data().Info.shopPoint = 1000;
    Data().Info.nTicket = 1000;  // enough of both: only the price rules the ticket out
    tn_test::ScreenPlayer player(Eng());
    ASSERT_TRUE(player.Tap("購入")) << player.Describe();
    ASSERT_TRUE(player.WaitUntilTappable("コインで購入")) << player.Describe();
    auto coin = player.Find("コインで購入"), ticket = player.Find("Nチケットで購入");
    ASSERT_TRUE(coin && ticket) << player.Describe();
    // The button is found on the screen by its label, but a tap would not get through to it.
    EXPECT_FALSE(ticket->reachable);
    // Both buttons are measured in one picture, so they are compared under the same conditions:
    // the ticket button must stay below 60 percent of the coin button's spread.
    const auto picture = shots.Take("ShopPurchaseCoinsOnly");
    EXPECT_LT(tn_test::Screenshots::Spread(picture, ticket->rect), 0.6f * tn_test::Screenshots::Spread(picture, coin->rect))
        << "the ticket button is drawn faded beside the coin button";

    // TapAt touches the point whatever is there. Tap would not do here, as this button is not
    // reachable.
    player.TapAt(ticket->rect.Center());
    Frames(30);
    EXPECT_FALSE(Shop()->shopPurchaseConfirmDialog->Owner()->IsActiveInHierarchy()) << "no confirmation for tickets";
    // With a single step of waiting, this asks that the choice is still open and usable right
    // after the tap.
    EXPECT_TRUE(player.WaitUntilTappable("コインで購入", 1));
}

TEST_F(ShopSceneTest, APackShowsWhatItMayGiveBestGradeFirstAndReusesItsLines)
{
    tn_test::LoadContentRows<GiftItemMaster>();
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto* info = shop->shopGiftItemPackInfoDialog.Get();
    // Builds an answer with the ids in the order given, so that the order of the lines must come
    // from the window and not from the server.
    auto contents = [](std::vector<int> ids) {
        json list = json::array();
        for (int id : ids) list.push_back({{"id", id}, {"num", 1}});
        return json{{"itemList", list}};
    };
    Reply("shop/pack/list", contents({1, 8, 4, 2, 7, 5, 6, 3}));
    // The first value is the pack's id. It matters for more than the title, since an item's rate
    // depends on the pack it comes in.
    ASSERT_TRUE(Await(info->Initialize({2, 1000, 3, 0, "", ""})));
    std::vector<int> order;
    for (auto& line : info->Lines()) order.push_back(static_cast<int>(line->ItemData().Id()));
    EXPECT_EQ(order, (std::vector<int>{7, 8, 4, 5, 6, 1, 2, 3})) << "grade 3, 2, 1; ids ascending within";
    EXPECT_EQ(info->Title(), "スペシャルパック");
    EXPECT_EQ(info->Lines()[0]->rateText->GetText(), "5.0%") << "pack 2 gives item 7 at 50 in 1000";
    info->Open();
    ASSERT_TRUE(UntilShown(info));
    shots.Shot("ShopPackContents");

    Reply("shop/pack/list", contents({2, 3, 4, 5, 6}));
    ASSERT_TRUE(Await(info->Initialize({2, 1000, 3, 0, "", ""})));
    // Five items on the eight lines made before: the lines are kept and the three left over are
    // switched off, so the active ones are counted and not the list.
    ASSERT_EQ(info->Lines().size(), 8u) << "no new lines";
    int active = 0;
    for (auto& line : info->Lines()) active += line->Owner()->IsActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 5);

    // A line that goes over to an item the tables do not know keeps nothing of the last one.
    Reply("shop/pack/list", contents({9999, 2}));
    ASSERT_TRUE(Await(info->Initialize({2, 1000, 3, 0, "", ""})));
    auto* unknown = info->Lines()[1].Get();
    EXPECT_EQ(unknown->itemNameText->GetText(), "");
    EXPECT_EQ(unknown->itemImage->GetSprite(), nullptr);
    EXPECT_EQ(unknown->rateText->GetText(), "0.0%");

    // Rates count in thousandths and are written as a percentage with one decimal, even where that
    // is a zero: 125 gives 12.5, 50 gives 5.0 and 5 gives 0.5.
    struct Rate {
        int rate;
        const char* text;
    } rates[] = {{125, "12.5"}, {50, "5.0"}, {1000, "100.0"}, {5, "0.5"}};
    for (auto r : rates) EXPECT_EQ(ShopGiftItemUI::RateText(r.rate), r.text);
}

TEST_F(ShopSceneTest, APurchaseWithoutAMethodSendsNothingAndShowsNoResult)
{
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    // This click settles which pack is meant. The method would come from a button of the purchase
    // window, which is not pressed.
    shop->PackRows()[0]->ActionButton()->Click();  // the purchase starts without a method yet
    ASSERT_TRUE(UntilShown(shop->shopPurchaseDialog.Get()));
    // Opening the shop has asked for the catalogue. That call is dropped so that the list of calls
    // can be empty at the end.
    server.Clear();
    // Called directly, since by way of the windows the confirmation comes after the choice of a
    // method. The task must end by itself and leave the player in the shop.
    auto buy = shop->BuyConfirmed();
    ASSERT_TRUE(RunUntil([&] { return buy.IsDone(); }, 600));
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(shop->shopGiftItemPackResultDialog->Owner()->IsActiveSelf());
    EXPECT_EQ(Loader().CurrentGroupName(), "Shop");
}

TEST_F(ShopSceneTest, AFailedPurchaseChangesNothingAndGoesBackToTheTitle)
{
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto before = Player();
    const int coins = Data().Info.shopPoint;
    // The fault lies on the purchase alone, so the shop itself opens and its windows work as
    // usual.
    server.Fault(R"({"path":"shop/buy/pack","kind":"status","status":500})");
    shop->PackRows()[0]->ActionButton()->Click();
    PressWhenShown(shop->shopPurchaseDialog.Get(), 0);
    PressWhenShown(shop->shopPurchaseConfirmDialog.Get(), 0);
    // The title starts the run afresh; until it does, the shop's balances stay.
    bool changedInShop = false;
    EXPECT_TRUE(RunUntil(
        [&] {
            // Looked at in each step while the shop is the current scene. A check after the wait
            // would come too late, when the title has already begun anew.
            if (Loader().CurrentGroupName() == "Shop" && Data().Info.shopPoint != coins) changedInShop = true;
            return Loader().CurrentGroupName() == "Logo";
        },
        3000));
    EXPECT_FALSE(changedInShop);
    EXPECT_EQ(Player()["balances"], before["balances"]);
}

TEST_F(ShopSceneTest, BuyingAPackWithCoinsAndWithTicketsThenGivingItToACat)
{
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->PackRows().empty());
    // A copy of the record, so that the prices used in the sums below do not hang on the row.
    const auto pack = shop->PackRows()[0]->ResponseInfo();
    const int coins = Data().Info.shopPoint, tickets = Data().Info.nTicket;
    shots.Shot("Shop");

    BuyFirstPack(R::BuyPoint);
    shots.Shot("ShopPackResult");
    // The client's balance falls by the price listed in the catalogue, and the next two checks
    // hold it against the server's record.
    EXPECT_EQ(Data().Info.shopPoint, coins - pack.shopPoint);
    EXPECT_EQ(Player()["balances"][0], Data().Info.shopPoint) << "the balances are the server's";
    EXPECT_EQ(Player()["balances"][1], Data().Info.nTicket);
    auto* result = shop->shopGiftItemPackResultDialog.Get();
    EXPECT_NE(result->Description().find("コイン"), std::string::npos);
    Press(result->buttons[1].Get());  // close: the shop stays
    ASSERT_TRUE(UntilClosed(result));

    // The same windows serve a second purchase, so nothing of the first, such as its method, may
    // remain in them.
    BuyFirstPack(R::BuyNormalTicket);
    EXPECT_EQ(Data().Info.nTicket, tickets - pack.nTicket);
    EXPECT_EQ(Player()["balances"][1], Data().Info.nTicket);
    EXPECT_NE(result->Description().find("Nチケット"), std::string::npos);
    // Copied, because the gift scene replaces the shop and its windows below while the drawn item
    // is still needed.
    const GiftItem drawn = result->BoughtItemData;
    // Id 0 is the value of an item that was never filled in.
    ASSERT_NE(drawn.Id(), 0u);
    // Reads the server's count afresh at each call. A gift is a pair of id and count, and an item
    // that is not listed counts as 0.
    auto held = [&] {
        for (const auto& g : Player("gifts"))
            if (g[0].get<std::uint32_t>() == drawn.Id()) return g[1].get<int>();
        return 0;
    };
    const int heldBefore = held();
    // The server must have the drawn item before it is given away; the count may be higher when
    // the player held some already.
    ASSERT_GE(heldBefore, 1) << Player()["gifts"].dump() << " drawn " << drawn.Id();

    // Present: the gift scene opens with the drawn item's cat choice.
    Press(result->buttons[0].Get());
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "ItemGift"; }, 3000));
    auto* gift = FindLoaded<ItemGiftUIController>();
    ASSERT_NE(gift, nullptr);
    auto* cats = gift->itemGiftCharaSelectDialog.Get();
    ASSERT_TRUE(UntilShown(cats, 3000));
    // The gift scene has taken the item handed over by the shop, so it cannot be used again by the
    // next scene.
    EXPECT_EQ(Hub().SceneArgument(), nullptr);
    // The index must point at the drawn item in the gift scene's own list, whose order is not that
    // of the shop.
    EXPECT_EQ(gift->usesItems()[static_cast<size_t>(gift->presentItemIndex)].id, drawn.Id());
    EXPECT_NE(cats->Description().find(drawn.Name), std::string::npos);
    // Tab 2 is the cat sent as catId 2 in the request below.
    cats->catSelectTabButtonGroup->tabButtons[2]->buttonUI()->Click();
    EXPECT_EQ(cats->charaNameText->GetText(), "Nanse");
    Press(cats->buttons[0].Get());
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Home"; }, 3000));
    auto calls = Calls();
    auto present = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.path == "item/present"; });
    ASSERT_NE(present, calls.end());
    // Compared as parsed JSON, so the order of the keys in the body does not matter.
    EXPECT_EQ(json::parse(present->body), json({{"itemId", drawn.Id()}, {"catId", 2}}));
    // One piece was given, so the server holds one less than right after the purchase.
    EXPECT_EQ(held(), heldBefore - 1);
    EXPECT_EQ(Player()["balances"][4], Data().Info.followers) << "the followers the client shows are the server's";
}

TEST_F(ShopSceneTest, APackWhosePicturesCannotBeShownStillOpensAndNamesItsItem)
{
    // No gift's picture loads, and grades and box kinds lie past their pictures.
    auto gifts = *GiftItemMaster::Instance().Items;
    // Works on a copy of the table, which is then put back as a whole. This happens before Open,
    // so the shop is built from the changed rows.
    for (auto& g : gifts) {
        g.Asset = "missing";
        g.Grade = 9;
    }
    tn_test::SetRows<GiftItemMaster>(gifts);
    auto packs = *ItemPackMaster::Instance().Items;
    for (auto& p : packs) p.Type = 7;
    tn_test::SetRows<ItemPackMaster>(packs);
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Going through the whole purchase is the point: the box and the result must come up with
    // empty pictures and not stop on them.
    BuyFirstPack(R::BuyPoint);
    EXPECT_EQ(shop->giftItemPackBox->boxAImage->GetSprite(), nullptr);
    auto* result = shop->shopGiftItemPackResultDialog.Get();
    EXPECT_EQ(result->gradeImage->GetSprite(), nullptr);
    EXPECT_FALSE(result->BoughtItemData.Name.empty());
    EXPECT_NE(result->Description().find(result->BoughtItemData.Name), std::string::npos);
}

TEST_F(ShopSceneTest, BuyingAnInteriorItem)
{
    Hub().SetSceneArgument(ShopScene::SceneArgument(1));
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    ShopInteriorItemMenuItem* table = nullptr;
    // Found by its id, since its place in the list depends on the rest of the catalogue.
    for (auto& row : shop->InteriorRows())
        if (row->ResponseInfo().id == 1001) table = row.Get();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->Owner()->IsActiveSelf()) << "neither new nor limited: not on the first tab";
    // The floor group lists the table whether or not it is new, so its row becomes active and can
    // be used.
    shop->interiorShopTab->tabButtons[1]->buttonUI()->Click();
    EXPECT_EQ(table->numText->GetText(), "1") << "a new player owns one table";
    Frames(2);
    shots.Shot("ShopInterior");
    // Its details first.
    table->infoButton->Click();
    auto* info = shop->shopInteriorItemInfoDialog.Get();
    ASSERT_TRUE(UntilShown(info));
    EXPECT_EQ(info->Title(), "木のテーブル");
    // The window can be shown before its picture has arrived, so the picture gets a wait of its
    // own.
    EXPECT_TRUE(RunUntil([&] { return info->thumbnailImage->GetSprite() != nullptr; }, 120)) << "its picture";
    PressWhenShown(info, 0);
    ASSERT_TRUE(UntilClosed(info));
    // Read after the details were closed and before the purchase, as the base for the price of
    // 300.
    const int coins = Data().Info.shopPoint;
    table->ActionButton()->Click();
    PressWhenShown(shop->shopPurchaseDialog.Get(), 0);
    PressWhenShown(shop->shopPurchaseConfirmDialog.Get(), 0);
    auto* result = shop->shopInteriorItemResultDialog.Get();
    ASSERT_TRUE(UntilShown(result, 3000));
    // The row is brought up to date in place, from 1 to 2, both in its text and in the record
    // behind it.
    EXPECT_EQ(table->numText->GetText(), "2");
    EXPECT_EQ(table->ResponseInfo().num, 2);
    EXPECT_EQ(Data().Info.shopPoint, coins - 300);
    EXPECT_EQ(Player()["balances"][0], Data().Info.shopPoint);
    int tables = 0;
    // Each piece owned is an entry of its own with the item's id in second place, so two tables
    // are two entries and not one with a count.
    for (const auto& c : Player("interiors")) tables += c[1].get<int>() == 1001 ? 1 : 0;
    EXPECT_EQ(tables, 2);
    EXPECT_EQ(result->Description(), "木のテーブルをコインで購入しました。");
    shots.Shot("ShopInteriorResult");
}

TEST_F(ShopSceneTest, TheFirstVisitShowsTheTutorialUntilItIsRead)
{
    auto& steps = Data().StateInfo.TutorialStep;
    // Clears the single bit that the constructor set and leaves the other steps as they are. The
    // casts are for the bit arithmetic on the enum.
    steps = static_cast<TN::Data::TutorialStepType>(static_cast<int>(steps) & ~static_cast<int>(TN::Data::TutorialStepType::Shop));
    ASSERT_NE(Open(), nullptr);
    auto* layer = Hub().MenuLayerRoot()->ModalLayer();
    TutorialWindow* tutorial = nullptr;
    // The cast gives null while the layer is empty or holds another window, so the wait goes on;
    // the assignment keeps the window once it is there.
    ASSERT_TRUE(RunUntil([&] { return (tutorial = dynamic_cast<TutorialWindow*>(layer->PeekContent())) && Hub().TouchBlockCount() == 0; }, 1200));
    Frames(30);
    EXPECT_EQ(tutorial->titleText->GetText(), "ショップ");
    EXPECT_EQ(tutorial->pageText->GetText(), "1/2");
    shots.Shot("ShopTutorial");
    // The second page is the last of two, and there the button for closing takes over.
    tutorial->nextButton->Click();
    EXPECT_TRUE(tutorial->closeButton->Owner()->IsActiveSelf());
    tutorial->closeButton->Click();
    // The name is a reference to the live data, so it sees the step being marked after the window
    // has closed.
    ASSERT_TRUE(RunUntil([&] { return TN::Data::HasFlag(steps, TN::Data::TutorialStepType::Shop); }, 1200));
    auto calls = Calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](auto& c) { return c.path.find("tutorial") != std::string::npos; }))
        << "the step is told to the server";
}

TEST_F(ShopSceneTest, TheShopOpensOnTheTabItIsGivenAndIgnoresATabItDoesNotHave)
{
    // An empty tab means that no argument is set at all. 0 and 1 are the shop's two pages; 2, -1
    // and 1000 lie outside them and must end on the packs, as no argument does.
    struct Case {
        std::optional<int> tab;
        bool interior;  // the page shown once the shop stands
    } cases[] = {{std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}, {1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab ? std::to_string(*c.tab) : "none");
        if (c.tab) Hub().SetSceneArgument(ShopScene::SceneArgument(*c.tab));
        auto* shop = Open();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(Hub().SceneArgument(), nullptr) << "the argument is taken";
        EXPECT_EQ(shop->interiorItemShopRoot->IsActiveInHierarchy(), c.interior);
        EXPECT_EQ(shop->itemPackShopRoot->IsActiveInHierarchy(), !c.interior);
        // What is drawn is checked too, since an active page could still be covered or empty.
        EXPECT_EQ(player.Shows("ノーマルパック"), !c.interior) << player.Describe();
        Common::LoadScene("Home", false, false);
        // Waits until the old shop is gone. Otherwise the next Open could find it with its start
        // sequence done and return at once, before the new argument was used.
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Home" && !Shop(); }, 3000));
    }
}

TEST_F(ShopSceneTest, TheMenusShopButtonOpensTheShopOnItsPacks)
{
    Data().StateInfo.HomeVisited = true;
    Data().StateInfo.TutorialStep |= TN::Data::TutorialStepType::Home;
    Common::LoadScene("Home", false, false);
    // A tap does not get through while touches are blocked, so reaching the scene is not enough.
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Home" && !Hub().IsEnableTouchBlock(); }, 3000));
    auto* button = Hub().MenuLayerRoot()->Owner()->FindDeep("ShopButton");
    ASSERT_NE(button, nullptr);
    auto* transition = button->GetComponent<ShopSceneTransition>();
    ASSERT_NE(transition, nullptr) << "the shop's menu button hands over the tab";
    // The component carries the argument for the next scene, here the tab of the packs.
    EXPECT_EQ(transition->SceneArgument.InitTabIndex, 0);
    ASSERT_TRUE(player.Tap("ショップ")) << player.Describe();
    ASSERT_TRUE(RunUntil([&] { return Shop() && Shop()->IsStartSequenceDone(); }, 3000));
    EXPECT_TRUE(Shop()->itemPackShopRoot->IsActiveInHierarchy());
    EXPECT_EQ(Hub().SceneArgument(), nullptr);
}

TEST_F(ShopSceneTest, AFilterStopsAListThatGlidesAndShowsItFromTheTop)
{
    json rows = json::array();
    // Thirty copies of one new item: enough to scroll, and on the first tab because of the flag.
    for (int i = 0; i < 30; ++i) rows.push_back(Interior(1001, 300, 0, "", "", true));
    Reply("shop/list", {{"packs", json::array()}, {"interior", rows}});
    Hub().SetSceneArgument(ShopScene::SceneArgument(1));
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    auto* list = shop->interiorItemShopRoot->FindDeep("Scroll")->GetComponent<engine::ui::ScrollRect>();
    auto* content = list->Content();
    const auto area = list->GetComponent<engine::ui::RectTransform>()->WorldRect();
    // A quick flick up the list: it glides on after the finger has left.
    player.Drag({area.Center().x, area.y + area.height * 0.2f}, {area.Center().x, area.y + area.height * 0.8f}, 4);
    Frames(2);
    // Without a glide the rest would prove nothing, as a resting list has no speed to lose.
    ASSERT_GT(list->Velocity().y, 0) << "the list glides";
    const float moved = content->AnchoredPosition().y;
    ASSERT_GT(moved, 0);
    // The rows are new, so the filter leaves the list as long as it was. The return to the top
    // must come from the filter's reset and not from a list grown too short to scroll.
    ASSERT_TRUE(player.Tap("新着・限定")) << player.Describe();
    EXPECT_EQ(list->Velocity(), engine::Vec2{});
    // A glide that was still running would move the content away from the top during these steps.
    Frames(30);
    EXPECT_EQ(content->AnchoredPosition(), engine::Vec2{}) << "the filtered list stays at its top";
}

TEST_F(ShopSceneTest, ALongCatalogueFillsEachPageUpToItsBound)
{
    // Fifty records over the bound, for both pages at once.
    const int n = static_cast<int>(ShopScene::MaxRowsPerPage) + 50;
    json packs = json::array(), interior = json::array();
    for (int i = 0; i < n; ++i) {
        // The first pack has an id of its own, which tells whether the front or the back of the
        // list was kept.
        packs.push_back(Pack(i == 0 ? 2 : 1, 300, 1));
        interior.push_back(Interior(i == 0 ? 2001 : 1001, 300, 0, "", "", true));
    }
    Reply("shop/list", {{"packs", packs}, {"interior", interior}});
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->PackRows().size(), ShopScene::MaxRowsPerPage);
    EXPECT_EQ(shop->InteriorRows().size(), ShopScene::MaxRowsPerPage);
    EXPECT_EQ(shop->PackRows()[0]->ResponseInfo().id, 2) << "the server's first records are taken";
    // The error must name the full number of records that came, not the bound they were cut to.
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, std::to_string(n)));
    // The shop works as ever.
    ASSERT_TRUE(TapOn(shop->PackRows()[0]->ActionButton()->Owner()));
    EXPECT_TRUE(UntilShown(shop->shopPurchaseDialog.Get()));
}

namespace {

// A purchase answer whose balances no player can hold: an error window whose
// one way leads to the title, and nothing of the answer is taken.
struct BadBalances {
    const char* path;
    int shopPoint, normalTicket;
};
// Lets the test framework print a case in words when it fails; without it the parameter would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const BadBalances& b)
{
    return out << b.path << " coins " << b.shopPoint << " tickets " << b.normalTicket;
}
class ShopBadBalancesTest : public ShopSceneTest, public ::testing::WithParamInterface<BadBalances> {};

}  // namespace

TEST_P(ShopBadBalancesTest, APurchaseAnswerWithBalancesNoPlayerCanHoldIsRefused)
{
    const auto c = GetParam();
    // Made a string first, because comparing two char pointers would compare addresses and not the
    // text.
    const bool pack = std::string(c.path) == "shop/buy/pack";
    Hub().SetSceneArgument(ShopScene::SceneArgument(pack ? 0 : 1));
    auto* shop = Open();
    ASSERT_NE(shop, nullptr);
    // Enough for the prices asked, so the coin button can be tapped, and different from the coins
    // in each answer.
    Data().Info.shopPoint = 5000;
    Data().Info.nTicket = 50;
    // The two purchases answer differently: a pack names the item drawn, an interior item the new
    // count. Either answer is complete but for its balances, so these are what it is refused for.
    if (pack)
        Reply(c.path, {{"itemId", 1}, {"shopPoint", c.shopPoint}, {"normalTicket", c.normalTicket}});
    else
        Reply(c.path, {{"num", 7}, {"shopPoint", c.shopPoint}, {"normalTicket", c.normalTicket}});
    ShopInteriorItemMenuItem* row = nullptr;
    if (!pack) {
        ASSERT_TRUE(TapOn(shop->interiorShopTab->tabButtons[1]->Owner()));  // the floor group
        // The first row shown in the group will do, as the answer is the same for whichever item
        // is bought.
        for (auto& r : shop->InteriorRows())
            if (!row && r->Owner()->IsActiveInHierarchy()) row = r.Get();
        ASSERT_NE(row, nullptr);
    }
    ASSERT_TRUE(TapOn(pack ? shop->PackRows()[0]->ActionButton()->Owner() : row->ActionButton()->Owner()));
    ASSERT_TRUE(TapOn(shop->shopPurchaseDialog->CoinButton()->ButtonUI()->Owner()));
    ASSERT_TRUE(TapOn(shop->shopPurchaseConfirmDialog->buttons[0]->ButtonUI()->Owner()));
    bool shownInShop = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Shop() is asked first in each condition: once the scene is gone the kept pointer no
            // longer leads to a shop, and the title may set the balances anew.
            if (Shop() && (Data().Info.shopPoint != 5000 || Data().Info.nTicket != 50)) shownInShop = true;
            if (Shop() && shop->shopGiftItemPackResultDialog->Owner()->IsActiveSelf()) shownInShop = true;
            if (Shop() && shop->shopInteriorItemResultDialog->Owner()->IsActiveSelf()) shownInShop = true;
            return Loader().CurrentGroupName() == "Logo";
        },
        3000));
    EXPECT_FALSE(shownInShop) << "no balance, count or result was shown";
    ASSERT_EQ(windows.shown.size(), 1u);
    // The window with the reboot button is the single one shown, so the refusal is told once.
    EXPECT_EQ(windows.shown[0].buttons, Network::WindowButtons::Reboot);
}

// Each purchase is tried with one bad amount of coins and one bad amount of tickets, the other
// balance being ordinary: below zero, the largest int, and one step above the coin limit.
INSTANTIATE_TEST_SUITE_P(Answers, ShopBadBalancesTest,
                         ::testing::Values(BadBalances{"shop/buy/pack", -1, 5}, BadBalances{"shop/buy/pack", 1200, 2147483647},
                                           BadBalances{"shop/buy/interior", Common::MaxCoin + 1, 0},
                                           BadBalances{"shop/buy/interior", 0, -1}));
