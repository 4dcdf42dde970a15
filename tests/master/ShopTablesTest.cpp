// Shop entries, packs, pack contents and gift items.

#include <gtest/gtest.h>

#include "master/GiftItemMaster.h"
#include "master/ItemPackMaster.h"
#include "master/MasterFixture.h"
#include "master/PackItemsMaster.h"
#include "master/ShopItemMaster.h"

namespace {

// The tests below load JSON rows through the fixture's Rows and then check either the returned
// rows or the lookups on the table's Instance().
class ShopTablesTest : public tn_test::MasterTest {};

TEST_F(ShopTablesTest, RecordsConvert)
{
    // The record holds values outside the range of their fields to show what conversion keeps. In
    // an unsigned 32-bit id, -1 wraps to 4294967295 and -2 to 4294967294.
    auto shops = Rows<ShopItemMaster>(
        R"([{"id":-1,"type":257,"item_id":-2,"shop_point":-5,"normal_ticket":3,"story_id":-1,"fanrank":7,
             "start_at":"not a date","finish_at":"2026-12-31 23:59:59","new_at":""}])");
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0].Id(), 4294967295u);
    // Only the low 8 bits of the type survive: 257 - 256 = 1.
    EXPECT_EQ(shops[0].Type, 1);
    EXPECT_EQ(shops[0].ItemId, 4294967294u);
    EXPECT_EQ(shops[0].PointPrice, -5);
    EXPECT_EQ(shops[0].NTicketPrice, 3);
    EXPECT_EQ(shops[0].StoryId, 4294967295u);
    EXPECT_EQ(shops[0].Fanrank, 7u);
    // Unreadable date text and empty text both leave the optional date unset, and the row still
    // loads.
    EXPECT_FALSE(shops[0].StartAt);
    ASSERT_TRUE(shops[0].FinishAt);
    EXPECT_EQ(shops[0].FinishAt->Year(), 2026);
    EXPECT_FALSE(shops[0].NewAt);

    auto packs = Rows<ItemPackMaster>(
        R"([{"id":1,"name":"パック","name_kana":"ぱっく","description":"d","asset":"ThumbnailPack/p","type":2}])");
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].Name_Kana, "ぱっく");
    EXPECT_EQ(packs[0].Asset, "ThumbnailPack/p");
    EXPECT_EQ(packs[0].Type, 2);

    auto gifts = Rows<GiftItemMaster>(
        R"([{"id":-1,"grade":70000,"name":"n","name_kana":"k","description":"d","asset":"a",
             "like_tove":1,"like_orla":0,"like_nanse":-1,"like_pell":2,"like_kelda":5,
             "add_fanrank_point":3,"add_follower_num":-1}])");
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0].Id(), 4294967295u);
    // Grade keeps 16 bits: 70000 - 65536 = 4464. AddFollowerNum below wraps the same way, from -1
    // to 65535.
    EXPECT_EQ(gifts[0].Grade, 4464);
    EXPECT_EQ(gifts[0].Name_kana, "k");
    // A like flag of JSON is every value above 0.
    EXPECT_TRUE(gifts[0].LikeTove);
    EXPECT_FALSE(gifts[0].LikeOrla);
    EXPECT_FALSE(gifts[0].LikeNanse);
    EXPECT_TRUE(gifts[0].LikePell);
    EXPECT_TRUE(gifts[0].LikeKelda);
    EXPECT_EQ(gifts[0].AddFanrankPoint, 3);
    EXPECT_EQ(gifts[0].AddFollowerNum, 65535);
}

TEST_F(ShopTablesTest, ShopEntriesAreFoundByWhatTheySell)
{
    // Rows also fills the table that Instance() returns, so its result can be ignored here. Item 5
    // has two rows of different types, item 6 has a type that neither lookup accepts, and item 7
    // has two rows of the same type.
    Rows<ShopItemMaster>(R"([{"id":1,"type":0,"item_id":5},{"id":2,"type":257,"item_id":5},
                             {"id":3,"type":2,"item_id":6},{"id":4,"type":0,"item_id":7},{"id":5,"type":0,"item_id":7}])");
    const auto& shop = ShopItemMaster::Instance();
    EXPECT_EQ(shop.GetItemFromPackItemId(5).Id(), 1u);
    EXPECT_EQ(shop.GetItemFromInteriorItemId(5).Id(), 2u);           // type 257 is kept as 1
    EXPECT_THROW(shop.GetItemFromPackItemId(6), MasterLookupError);  // type 2 is neither
    EXPECT_THROW(shop.GetItemFromInteriorItemId(6), MasterLookupError);
    // A lookup needs exactly one matching row: ids 4 and 5 both match, and it throws rather than
    // return the first.
    EXPECT_THROW(shop.GetItemFromPackItemId(7), MasterLookupError);  // two entries
}

TEST_F(ShopTablesTest, PackContentsCompareIdsAsNumbers)
{
    Rows<PackItemsMaster>(R"([{"id":1,"pack_id":1,"item_id":2,"rate":125},{"id":2,"pack_id":-1,"item_id":-1,"rate":7},
                              {"id":3,"pack_id":2,"item_id":3,"rate":1},{"id":4,"pack_id":2,"item_id":3,"rate":2}])");
    const auto& contents = PackItemsMaster::Instance();
    EXPECT_EQ(contents.GetItemFromPackAndItemId(1, 2).Rate, 125u);
    EXPECT_EQ(contents.GetItem(2).PackId, 4294967295u);
    // A negative argument matches no row, not even one read from -1.
    EXPECT_THROW(contents.GetItemFromPackAndItemId(-1, -1), MasterLookupError);
    EXPECT_THROW(contents.GetItemFromPackAndItemId(2, 3), MasterLookupError);
    // Find gives an empty result where Get throws. For (1, 3), pack 1 and item 3 both occur, but
    // in different rows, and both ids have to match in one row.
    EXPECT_FALSE(contents.FindItemFromPackAndItemId(-1, -1));
    EXPECT_FALSE(contents.FindItemFromPackAndItemId(1, 3));
    EXPECT_EQ(contents.FindItemFromPackAndItemId(1, 2)->Id(), 1u);
}

TEST_F(ShopTablesTest, GiftItemAddresses)
{
    // A default item has no asset name, so both functions return their bare prefix.
    GiftItem item;
    EXPECT_EQ(GiftItemMaster::GetPath(item), "GiftItem/");
    EXPECT_EQ(GiftItemMaster::GetThumbnailPath(item), "ThumbnailGiftItem/thumbnail_");
    item.Asset = "gift_004";
    EXPECT_EQ(GiftItemMaster::GetPath(item), "GiftItem/gift_004");
    EXPECT_EQ(GiftItemMaster::GetThumbnailPath(item), "ThumbnailGiftItem/thumbnail_gift_004");
}

}  // namespace
