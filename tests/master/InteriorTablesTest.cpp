// Interior items with their asset keys, hashtags and their links.

#include <gtest/gtest.h>

#include "master/HashtagsMaster.h"
#include "master/InteriorHashtagsMaster.h"
#include "master/InteriorItemMaster.h"
#include "master/MasterFixture.h"

namespace {

class InteriorTablesTest : public tn_test::MasterTest {
protected:
    // The ids skip 5, and each kind the path code treats differently has a row: floor paper (4),
    // wall paper (2), ceiling paper (6), two objects (1 and 3) and a type number that has no name
    // (7). The rows are used through the table singleton, so the returned copy is dropped.
    void LoadItems()
    {
        Rows<InteriorItemMaster>(R"([
            {"id":1,"asset":"itr1001a","type":1},
            {"id":2,"asset":"itr4001a","type":2},
            {"id":3,"asset":"itr3001a","type":3},
            {"id":4,"asset":"itr8001a","type":4},
            {"id":6,"asset":"itr6001a","type":6},
            {"id":7,"asset":"odd","type":7}])");
    }
};

TEST_F(InteriorTablesTest, RecordsConvert)
{
    // One row carries values outside their fields' ranges, to pin down how JSON numbers are
    // narrowed. The load must succeed: such values lose their high bits and are not rejected.
    auto rows = Rows<InteriorItemMaster>(
        R"([{"id":-1,"name":"n","name_kana":"k","description":"d","asset":"a","type":7,"genre":300,"cost":-3,
             "like_tove":0,"like_orla":1,"like_nanse":0,"like_pell":2,"like_kelda":-1,
             "add_fanrank_point":70000,"add_follower_num":-1}])");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id(), 4294967295u);
    EXPECT_EQ(static_cast<int>(rows[0].InteriorType), 7);  // kept, no range check
    // Genre keeps 8 bits: 300 - 256 = 44. Cost below is signed, so -3 survives as it is.
    EXPECT_EQ(rows[0].Genre, 44);
    EXPECT_EQ(rows[0].Cost, -3);
    EXPECT_TRUE(rows[0].LikeOrla);
    // A like flag is true for a number above 0, so 2 counts as true and -1 as false.
    EXPECT_TRUE(rows[0].LikePell);
    EXPECT_FALSE(rows[0].LikeKelda);
    // These two fields keep 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535.
    EXPECT_EQ(rows[0].AddFanrankPoint, 4464);
    EXPECT_EQ(rows[0].AddFollowerNum, 65535);

    auto tags = Rows<HashtagsMaster>(R"([{"id":-1,"name":"かわいい","name_kana":"かわいい","order":-2}])");
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].id, -1);
    EXPECT_EQ(tags[0].Id(), 4294967295u);  // the same 32 bits
    EXPECT_EQ(tags[0].order, -2);
    // The lookup goes by the unsigned id, so the row whose id field holds -1 is found under
    // 4294967295.
    EXPECT_EQ(HashtagsMaster::Instance().GetItem(4294967295u).name, "かわいい");

    auto links = Rows<InteriorHashtagsMaster>(R"([{"id":1,"item_id":-1,"hashtag_id":2}])");
    ASSERT_EQ(links.size(), 1u);
    // The link's -1 turns into the same unsigned number as an item's id -1, so both sides of a
    // link still compare equal.
    EXPECT_EQ(links[0].item_id, 4294967295u);
    EXPECT_EQ(links[0].hashtag_id, 2u);
}

TEST_F(InteriorTablesTest, PaperKeys)
{
    auto& items = InteriorItemMaster::Instance();
    // Id 0 is the default paper, with no lookup (so also before a load).
    EXPECT_EQ(items.GetFloorPaperPath(0), "InteriorItem/FloorPaper/itr8000a");
    EXPECT_EQ(items.GetWallPaperPath(0), "InteriorItem/WallPaper/itr4000a");
    EXPECT_EQ(items.GetCeilPaperPath(0), "InteriorItem/CeilPaper/itr6000a");
    // The load has to come after the id 0 checks; placed earlier, it would hide a default path
    // that needs the table.
    LoadItems();
    struct Case {
        std::uint32_t id;
        const char* floor;  // nullptr: the lookup fails
        const char* wall;
        const char* ceil;
    };
    // Each paper row changes one of the three paths and leaves the other two at their defaults: id
    // 4 has type 4, so its asset itr8001a goes into the floor path, while wall and ceiling stay at
    // itr4000a and itr6000a.
    const Case cases[] = {
        {4, "InteriorItem/FloorPaper/itr8001a", "InteriorItem/WallPaper/itr4000a", "InteriorItem/CeilPaper/itr6000a"},
        {2, "InteriorItem/FloorPaper/itr8000a", "InteriorItem/WallPaper/itr4001a", "InteriorItem/CeilPaper/itr6000a"},
        {6, "InteriorItem/FloorPaper/itr8000a", "InteriorItem/WallPaper/itr4000a", "InteriorItem/CeilPaper/itr6001a"},
        // An object (a Wall) gives the default paper.
        {1, "InteriorItem/FloorPaper/itr8000a", "InteriorItem/WallPaper/itr4000a", "InteriorItem/CeilPaper/itr6000a"},
        {99, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A null floor stands for failure of all three lookups. The Get form throws and the Find
        // form gives an empty result. The continue keeps the null strings away from the
        // comparisons below.
        if (!c.floor) {
            EXPECT_THROW(items.GetFloorPaperPath(c.id), MasterLookupError);
            EXPECT_THROW(items.GetWallPaperPath(c.id), MasterLookupError);
            EXPECT_THROW(items.GetCeilPaperPath(c.id), MasterLookupError);
            EXPECT_FALSE(items.FindFloorPaperPath(c.id));
            EXPECT_FALSE(items.FindWallPaperPath(c.id));
            EXPECT_FALSE(items.FindCeilPaperPath(c.id));
            continue;
        }
        EXPECT_EQ(items.GetFloorPaperPath(c.id), c.floor);
        EXPECT_EQ(items.GetWallPaperPath(c.id), c.wall);
        EXPECT_EQ(items.GetCeilPaperPath(c.id), c.ceil);
        EXPECT_EQ(items.FindFloorPaperPath(c.id), c.floor);
        EXPECT_EQ(items.FindWallPaperPath(c.id), c.wall);
        EXPECT_EQ(items.FindCeilPaperPath(c.id), c.ceil);
    }
}

TEST_F(InteriorTablesTest, ThumbnailKeysAndPapers)
{
    LoadItems();
    auto& items = InteriorItemMaster::Instance();
    struct Case {
        std::uint32_t id;
        const char* thumbnail;
        bool paper;
    };
    // The key is the folder, then thumbnail_, then the asset. Papers get a folder of their own in
    // between: id 2 gives WallPaper/thumbnail_itr4001a. An unnamed kind such as 7 is treated as an
    // object and does not fail.
    const Case cases[] = {
        {1, "ThumbnailInteriorItem/thumbnail_itr1001a", false},
        {2, "ThumbnailInteriorItem/WallPaper/thumbnail_itr4001a", true},
        {3, "ThumbnailInteriorItem/thumbnail_itr3001a", false},  // a Rug
        {4, "ThumbnailInteriorItem/FloorPaper/thumbnail_itr8001a", true},
        {6, "ThumbnailInteriorItem/CeilPaper/thumbnail_itr6001a", true},
        {7, "ThumbnailInteriorItem/thumbnail_odd", false},  // a kind without a name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(items.GetThumbnailPath(c.id), c.thumbnail);
        // This form takes a row already in hand and must agree with the lookups by id on either
        // side of it.
        EXPECT_EQ(InteriorItemMaster::GetThumbnailPath(items.GetItem(c.id)), c.thumbnail);
        EXPECT_EQ(items.FindThumbnailPath(c.id), c.thumbnail);
        EXPECT_EQ(items.IsPaper(c.id), c.paper);
    }
    EXPECT_THROW(items.GetThumbnailPath(99u), MasterLookupError);
    EXPECT_THROW(items.IsPaper(99u), MasterLookupError);
    EXPECT_FALSE(items.FindThumbnailPath(99u));
    // The kind alone decides here, so no row or loaded table is involved.
    EXPECT_TRUE(InteriorItemMaster::IsPaper(InteriorType::CeilPaper));
    EXPECT_FALSE(InteriorItemMaster::IsPaper(InteriorType::Rug));
}

}  // namespace
