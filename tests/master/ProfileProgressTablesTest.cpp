// Cities, fan ranks, status levels and present-box messages.

#include <gtest/gtest.h>

#include "master/CharacterStatusLevelsMaster.h"
#include "master/CitiesMaster.h"
#include "master/FanranksMaster.h"
#include "master/MasterFixture.h"
#include "master/PresentBoxMessagesMaster.h"

namespace {

class ProfileProgressTablesTest : public tn_test::MasterTest {};

TEST_F(ProfileProgressTablesTest, RecordsNarrowToTheirFields)
{
    // The first row goes beyond its fields and the second stays within them, so cut values and
    // untouched ones are checked in one load.
    auto ranks = Rows<FanranksMaster>(
        R"([{"id":-1,"rank":65537,"threshold":-1,"room_rank":256,"room_cost":-1},
            {"id":2,"rank":2,"threshold":100,"room_rank":3,"room_cost":140}])");
    ASSERT_EQ(ranks.size(), 2u);
    EXPECT_EQ(ranks[0].Id(), 4294967295u);
    // Rank keeps 16 bits, so 65537 becomes 1. RoomRank keeps 8, so 256 becomes 0.
    EXPECT_EQ(ranks[0].Rank, 1);
    EXPECT_EQ(ranks[0].Threshold, 4294967295u);
    EXPECT_EQ(ranks[0].RoomRank, 0);
    EXPECT_EQ(ranks[0].RoomCost, 65535);
    EXPECT_EQ(ranks[1].RoomRank, 3);
    EXPECT_EQ(ranks[1].RoomCost, 140);

    auto levels = Rows<CharacterStatusLevelsMaster>(R"([{"id":-1,"lv":70000,"threshold":-1}])");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].Id(), 4294967295u);
    EXPECT_EQ(levels[0].lv, 4464);
    EXPECT_EQ(levels[0].threshold, 4294967295u);

    auto cities = Rows<CitiesMaster>(R"([{"id":13,"name":"東京都","code":"13"},{"id":1,"name":"北海道"}])");
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[0].name, "東京都");  // file order stays
    EXPECT_EQ(cities[1].code, "");        // a missing key keeps the default

    // The returned copy is not needed, as the row is read back through the table.
    Rows<PresentBoxMessagesMaster>(R"([{"id":3,"message":"お詫びです"}])");
    EXPECT_EQ(PresentBoxMessagesMaster::Instance().GetItem(3).Message, "お詫びです");
}

TEST_F(ProfileProgressTablesTest, FanRankLookupGoesByRank)
{
    // Ids and ranks differ on purpose, so a lookup by the wrong field would miss. Rank 2 occurs
    // twice, and 65539 - 65536 leaves rank 3.
    Rows<FanranksMaster>(R"([{"id":10,"rank":1,"threshold":0},{"id":11,"rank":2,"threshold":100},
                             {"id":12,"rank":2,"threshold":150},{"id":13,"rank":65539,"threshold":300}])");
    const auto& fanranks = FanranksMaster::Instance();
    EXPECT_EQ(fanranks.GetItemFromFanrank(1).Id(), 10u);
    EXPECT_EQ(fanranks.GetItemFromFanrank(3).Threshold, 300u);  // 65539 was kept as 3
    // The argument is not cut down as the stored rank was: 65539 is compared whole and matches no
    // row.
    EXPECT_THROW(fanranks.GetItemFromFanrank(65539), MasterLookupError);
    EXPECT_THROW(fanranks.GetItemFromFanrank(2), MasterLookupError);  // two rows
    EXPECT_EQ(fanranks.GetItem(11).Threshold, 100u);                  // each still by id
    EXPECT_THROW(fanranks.GetItemFromFanrank(4), MasterLookupError);

    log_.Clear();
    EXPECT_FALSE(fanranks.FindItemFromFanrank(2));
    EXPECT_FALSE(fanranks.FindItemFromFanrank(4));
    // One warning for the duplicate rank and one for the absent rank; both give an empty result.
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 2);
    EXPECT_EQ(fanranks.FindItemFromFanrank(1)->Id(), 10u);
}

TEST_F(ProfileProgressTablesTest, StatusLevelsGoByPositionAndStayInsideTheRows)
{
    auto& levels = CharacterStatusLevelsMaster::Instance();
    EXPECT_FALSE(levels.FindItemFromLevel(1));  // never loaded
    // Rows out of order are used as they stand: position decides, not lv.
    Rows<CharacterStatusLevelsMaster>(R"([{"id":1,"lv":1,"threshold":0},{"id":3,"lv":3,"threshold":60},
                                          {"id":2,"lv":2,"threshold":20}])");
    // Level n reads row n - 1. Level 2 therefore gives the second row, with id 3 and threshold 60,
    // and level 3 gives the row whose lv is 2. A file that is not sorted by level without gaps
    // gives wrong thresholds and no error.
    EXPECT_EQ(levels.FindItemFromLevel(2)->threshold, 60u);
    EXPECT_EQ(levels.FindItemFromLevel(3)->lv, 2);
    // Drops anything logged by the lookup on the unloaded table, so the count below covers the
    // four bad levels alone.
    log_.Clear();
    // With three rows the valid levels are 1 to 3. 0 and 4 lie just outside, and -1 and 70000 must
    // not wrap round into a valid position.
    for (std::int64_t bad : {0, -1, 4, 70000}) EXPECT_FALSE(levels.FindItemFromLevel(bad)) << bad;
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 4);
}

}  // namespace
