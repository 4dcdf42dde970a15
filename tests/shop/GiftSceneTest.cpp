// The gift scene: the held gifts as cells (one the tables do not know and one
// held no more cannot be given), an item's details, giving one to a cat
// against the server and returning home, a gift whose object cannot be made,
// and the failed requests that end in the title with the gift kept.

#include <gtest/gtest.h>

#include <algorithm>

#include "ShopFixture.h"
#include "engine/ui/Graphic.h"
#include "master/GiftItemMaster.h"
#include "shop/GiftScene.h"
#include "shop/ShopDialogs.h"
#include "shop/ShopScene.h"
#include "support/game/MasterRows.h"
#include "ui/TabButtons.h"

namespace {

using nlohmann::json;

class GiftSceneTest : public tn_test::ShopTest {
protected:
    // The room behind the list as the home screen's visit left its size.
    GiftSceneTest() { Data().InteriorInfo.roomGrade = 1; }
    ItemGiftUIController* Gift() { return FindLoaded<ItemGiftUIController>(); }
    ItemGiftUIController* Open()
    {
        Common::LoadScene("ItemGift", false, false);
        EXPECT_TRUE(RunUntil([&] { return Gift() && Gift()->IsStartSequenceDone(); }, 3000));
        return Gift();
    }
    // How many of the gift the server says the player holds.
    int Held(std::uint32_t id)
    {
        for (const auto& g : Player("gifts"))
            if (g[0].get<std::uint32_t>() == id) return g[1].get<int>();
        return 0;
    }
    // Chooses the cell, the cat, and presses Present.
    void GiveFrom(ItemGiftUIController* gift, size_t cell, size_t cat)
    {
        auto* cats = gift->itemGiftCharaSelectDialog.Get();
        gift->Cells()[cell]->ActionButton()->Click();
        ASSERT_TRUE(UntilShown(cats));
        cats->catSelectTabButtonGroup->tabButtons[cat]->buttonUI()->Click();
        Press(cats->buttons[0].Get());
    }
    std::string Group() { return Loader().CurrentGroupName(); }
};

}  // namespace

TEST_F(GiftSceneTest, OnlyKnownHeldGiftsCanBeGivenAndGivingOneEndsAtHome)
{
    const auto known = *GiftItemMaster::Instance().FindItem(1);
    Reply("item/uses/list", {{"itemList", {{{"id", 1}, {"num", 1}}, {{"id", 9999}, {"num", 3}}, {{"id", 2}, {"num", 0}}}}});
    Hub().SetSceneArgument(ShopScene::SceneArgument(1));
    auto* gift = Open();
    ASSERT_NE(gift, nullptr);
    EXPECT_NE(Hub().SceneArgumentAs<ShopScene::SceneArgument>(), nullptr) << "another screen's argument stays";
    Hub().SetSceneArgument(nullptr);
    ASSERT_EQ(gift->Cells().size(), 3u) << "every entry is a cell";
    EXPECT_FALSE(gift->giftItemMenuItemBase->IsActiveSelf());
    EXPECT_EQ(gift->Cells()[0]->nameText->GetText(), known.Name);
    EXPECT_TRUE(gift->Cells()[0]->ActionButton()->IsInteractable());
    EXPECT_EQ(gift->Cells()[1]->nameText->GetText(), "") << "an id the tables do not know";
    auto* cats = gift->itemGiftCharaSelectDialog.Get();
    for (size_t i : {1u, 2u}) {
        EXPECT_FALSE(gift->Cells()[i]->ActionButton()->IsInteractable()) << i;
        gift->Cells()[i]->ActionButton()->Click();
    }
    Frames(30);
    EXPECT_FALSE(cats->Owner()->IsActiveInHierarchy());
    shots.Shot("ItemGift");

    // The details, then a choice taken back, then the gift.
    gift->Cells()[0]->infoButton->Click();
    auto* info = gift->itemInfoDialog.Get();
    ASSERT_TRUE(UntilShown(info));
    EXPECT_EQ(info->Title(), known.Name);
    PressWhenShown(info, 0);
    ASSERT_TRUE(UntilClosed(info));
    gift->Cells()[0]->ActionButton()->Click();
    ASSERT_TRUE(UntilShown(cats));
    EXPECT_NE(cats->Description().find(known.Name), std::string::npos);
    cats->catSelectTabButtonGroup->tabButtons[4]->buttonUI()->Click();
    EXPECT_EQ(cats->charaNameText->GetText(), "Kelda");
    shots.Shot("ItemGiftCatChoice");
    Press(cats->buttons[1].Get());
    ASSERT_TRUE(UntilClosed(cats));
    EXPECT_EQ(Group(), "ItemGift");

    server.Clear();
    const int held = Held(1);
    GiveFrom(gift, 0, 3);
    ASSERT_TRUE(RunUntil([&] { return Group() == "Home"; }, 3000));
    auto calls = Calls();
    auto present = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.path == "item/present"; });
    ASSERT_NE(present, calls.end());
    EXPECT_EQ(json::parse(present->body), json({{"itemId", 1}, {"catId", 3}}));
    EXPECT_EQ(Held(1), held - 1);
    EXPECT_EQ(Player()["balances"][4], Data().Info.followers) << "the followers the client shows are the server's";
}

TEST_F(GiftSceneTest, AGiftWhoseObjectCannotBeMadeStillEndsAtHome)
{
    auto rows = *GiftItemMaster::Instance().Items;
    for (auto& row : rows)
        if (row.Id() == 1) row.Asset = "missing";
    tn_test::SetRows<GiftItemMaster>(rows);
    auto* gift = Open();
    ASSERT_NE(gift, nullptr);
    ASSERT_FALSE(gift->Cells().empty());
    GiveFrom(gift, 0, 0);
    EXPECT_TRUE(RunUntil([&] { return Group() == "Home"; }, 3000));
    EXPECT_EQ(Held(1), 0) << "the server took the gift";
}

class GiftSceneFailureTest : public GiftSceneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GiftSceneFailureTest, EndsInTheTitleWithTheGiftKept)
{
    const int held = Held(1);
    server.Fault(json{{"path", GetParam()}, {"kind", "status"}, {"status", 500}}.dump());
    Common::LoadScene("ItemGift", false, false);
    ASSERT_TRUE(RunUntil([&] { return Group() == "Logo" || (Gift() && Gift()->IsStartSequenceDone()); }, 3000));
    if (Group() != "Logo") {
        GiveFrom(Gift(), 0, 1);
        EXPECT_TRUE(RunUntil([&] { return Group() == "Logo"; }, 3000));
    }
    EXPECT_EQ(Group(), "Logo");
    EXPECT_EQ(Held(1), held);
}

INSTANTIATE_TEST_SUITE_P(Requests, GiftSceneFailureTest, ::testing::Values("item/uses/list", "item/present"));
