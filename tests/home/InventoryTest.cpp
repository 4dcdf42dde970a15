// The interior inventory: the next instance to place, placing and removing,
// the two refreshes, the "room/setting" list and the dirty check's equality.

#include <gtest/gtest.h>

#include "engine/json/JsonDefine.h"
#include "home/RoomFixture.h"
#include "home/UserStockInteriorItemInfo.h"
#include "master/MasterTables.h"

namespace {

using Owned = UserStockInteriorItemInfo::OwnedItem;
using Placed = UserStockInteriorItemInfo::PlacedItem;

class InventoryTest : public ::testing::Test {
protected:
    InventoryTest()
    {
        tn_test::SetInteriorRows({tn_test::Row(10, "itr1001a", InteriorType::Floor, 3),
                                  tn_test::Row(20, "itr4001a", InteriorType::WallPaper, 2)});
    }
    ~InventoryTest() override { MasterTables::ResetAll(); }
    engine::LogCapture log_;
};

std::vector<int> Order(const UserStockInteriorItem& kind)
{
    std::vector<int> ids;
    for (const auto& o : kind.responseInteriorItemList) ids.push_back(o.usrItemId);
    return ids;
}

}  // namespace

TEST_F(InventoryTest, TheNextInstanceToPlaceIsAStockedOneNeverPlacedLowestIdFirst)
{
    struct Case {
        const char* name;
        std::vector<Owned> owned;
        bool found;
        int pick;
    };
    const Case cases[] = {
        {"new before used", {{10, 1, -1, true, {}}, {10, 2, -1, false, {}}, {10, 3, 0, true, {}}}, true, 2},
        {"lowest id among used", {{10, 9, -1, true, {}}, {10, 4, -1, true, {}}, {10, 3, 0, true, {}}}, true, 4},
        {"all placed", {{10, 1, 0, true, {}}, {10, 2, 0, true, {}}}, false, 0},
        {"none owned", {}, false, 0},
        // A room number below -1 counts after the placed ones: a total order, never undefined.
        {"damaged room number", {{10, 1, -2, false, {}}, {10, 2, 0, true, {}}, {10, 3, -1, true, {}}}, true, 3},
        {"only damaged", {{10, 1, -2, false, {}}, {10, 2, -7, false, {}}}, false, 0},
    };
    for (const Case& c : cases) {
        UserStockInteriorItemInfo stock(c.owned, {});
        Owned picked{99, 99, 99, true, {5}};
        EXPECT_EQ(stock.TryGetNotPlaceItem(10, picked), c.found) << c.name;
        EXPECT_EQ(picked.usrItemId, c.pick) << c.name;
        if (!c.found) {
            EXPECT_TRUE(picked.tagIds.empty() && picked.mstItemId == 0) << c.name;
        }
        // Choosing changes nothing: the list keeps its order, so the layout does not read as changed.
        UserStockInteriorItemInfo before(stock);
        stock.TryGetNotPlaceItem(10, picked);
        EXPECT_TRUE(stock == before) << c.name;
    }
    UserStockInteriorItemInfo empty;
    Owned picked;
    EXPECT_FALSE(empty.TryGetNotPlaceItem(77, picked));
}

TEST_F(InventoryTest, PlacingAndRemovingKeepTheOwnedRecordsInStep)
{
    UserStockInteriorItemInfo stock({{10, 1, -1, false, {}}, {10, 2, -1, false, {}}}, {});
    auto kind = stock.TryGetItem(10).second;
    int events = 0;
    kind->OnParamUpdated.Add([&] { ++events; });

    stock.PlaceItem({10, 1, 0, 1.5f, 0, 2});
    EXPECT_EQ(events, 1);
    EXPECT_EQ(kind->responseInteriorItemList[0].roomNo, 0);
    EXPECT_TRUE(kind->responseInteriorItemList[0].isAlready);
    EXPECT_FALSE(stock.IsNeverUsed(10));

    // Placing it again only moves its placement.
    kind->responseInteriorItemList[0].roomNo = 5;
    stock.PlaceItem({10, 1, 0, 7, 0, 2});
    EXPECT_EQ(events, 1);
    EXPECT_EQ(kind->responseInteriorItemList[0].roomNo, 5);
    ASSERT_EQ(kind->GetPlaceItemCount(), 1);
    EXPECT_EQ(kind->responseRoomPlaceItemList[0].posX, 7);

    stock.RemovalItem({10, 1, 0, 0, 0, 0});
    EXPECT_EQ(events, 2);
    EXPECT_EQ(kind->responseInteriorItemList[0].roomNo, -1);
    EXPECT_TRUE(kind->responseInteriorItemList[0].isAlready);  // once placed, used for good
    EXPECT_EQ(stock.GetPlaceItemCount(10), 0);

    // Instances and kinds the inventory does not have change nothing.
    stock.RemovalItem({10, 42, 0, 0, 0, 0});
    stock.PlaceItem({77, 1, 0, 0, 0, 0});
    EXPECT_EQ(events, 2);
    EXPECT_EQ(stock.GetTypeNum(), 1);
    // Counts are not clamped.
    UserStockInteriorItemInfo over({{10, 1, 0, true, {}}, {10, 2, 0, true, {}}},
                                   {{10, 1, 0, 0, 0, 0}, {10, 2, 0, 0, 0, 0}, {10, 3, 0, 0, 0, 0}});
    EXPECT_EQ(over.GetNotPlaceItemCount(10), -1);
}

TEST_F(InventoryTest, TheTwoRefreshes)
{
    UserStockInteriorItemInfo stock({{20, 5, 1, true, {3}}, {10, 1, 0, true, {1}}},
                                    {{20, 5, 1, 0, 0, 0}, {10, 1, 0, 1, 0, 1}, {99, 8, 0, 0, 0, 0}});
    // The full build drops a placement of a kind not owned.
    EXPECT_EQ(stock.GetPlaceItemList().size(), 2u);
    EXPECT_EQ(stock.GetItemCount(99), 0);

    // The owned-only refresh keeps the kinds, their order and placements, and adds new kinds last.
    stock.Refresh({{10, 1, 0, true, {1}}, {10, 2, -1, false, {1}}, {30, 9, -1, false, {4}}});
    auto kinds = stock.GetValues();
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0]->mstItemId, 20u);
    EXPECT_EQ(kinds[0]->GetCount(), 0);
    EXPECT_EQ(kinds[0]->GetPlaceItemCount(), 1);
    EXPECT_EQ(Order(*kinds[1]), (std::vector<int>{1, 2}));
    EXPECT_EQ(kinds[2]->mstItemId, 30u);
    EXPECT_EQ(kinds[2]->tagIds, std::vector<int>{4});
    EXPECT_FALSE(kinds[2]->cacheInteriorType);  // no master row: kept, but without a type
    EXPECT_EQ(stock.GetTotalItemCount(), 3);
}

TEST_F(InventoryTest, TheRoomSettingListGoesKindByKindInTheOrderAdded)
{
    UserStockInteriorItemInfo stock({{20, 5, 1, true, {}}, {10, 1, 0, true, {}}, {10, 2, -1, false, {}}},
                                    {{20, 5, 1, 0, 0, 0}, {10, 1, 0, 12.345f, 0, 3.2f}});
    TN::Network::RoomSettingRequestBody body;
    body.itemList = stock.CreateRoomSettingRequest();
    EXPECT_EQ(engine::json::ToJsonText(body),
              R"({"itemList":[{"usrItemId":5,"roomNo":1,"pos":{"x":0.0,"y":0.0,"z":0.0}},)"
              R"({"usrItemId":1,"roomNo":0,"pos":{"x":12.345,"y":0.0,"z":3.2}}]})");
    body.itemList = UserStockInteriorItemInfo().CreateRoomSettingRequest();
    EXPECT_EQ(engine::json::ToJsonText(body), R"({"itemList":[]})");
}

TEST_F(InventoryTest, ADeepCopyIsEqualUntilAPlacementMoves)
{
    UserStockInteriorItemInfo stock({{10, 1, 0, true, {1, 2}}}, {{10, 1, 0, 1, 0, 1}});
    int events = 0;
    stock.TryGetItem(10).second->OnParamUpdated.Add([&] { ++events; });
    UserStockInteriorItemInfo copy(stock);
    EXPECT_TRUE(copy == stock);
    copy.TryGetItem(10).second->SetParamHasItem(1, 0, true);
    EXPECT_EQ(events, 0);  // the copy's events start without listeners
    stock.PlaceItem({10, 1, 0, 1.001f, 0, 1});
    EXPECT_FALSE(copy == stock);
    EXPECT_EQ(copy.GetPlaceItemList()[0].posX, 1);  // no list is shared
}
