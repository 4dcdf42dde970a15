// The status level table read by position: level n is row n - 1.

#include <gtest/gtest.h>

#include "master/StatusLevelTable.h"

namespace {

StatusLevelTable Table(std::vector<std::pair<int, int>> lvThreshold)
{
    auto rows = std::make_shared<std::vector<CharacterStatusLevelsMasterData>>();
    for (auto [lv, threshold] : lvThreshold) {
        CharacterStatusLevelsMasterData row;
        row.SetId(static_cast<uint32_t>(rows->size() + 1));
        row.lv = static_cast<uint16_t>(lv);
        row.threshold = static_cast<uint32_t>(threshold);
        rows->push_back(row);
    }
    return StatusLevelTable(rows);
}

TEST(StatusLevelTable, LevelNIsRowNMinusOne)
{
    auto table = Table({{1, 0}, {2, 20}, {3, 60}, {4, 60}, {5, 50}});
    struct Case {
        int level;
        std::optional<int64_t> threshold;
        int64_t need;
    } cases[] = {
        {0, std::nullopt, 0},  // below the table
        {1, 0, 20},
        {2, 20, 40},
        {3, 60, 0},            // two rows with one threshold: no experience to gain
        {4, 60, 0},            // rows out of order never give a negative need
        {5, 50, 0},            // the last row: the top level
        {6, std::nullopt, 0},  // beyond the table
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.Threshold(c.level), c.threshold) << "level " << c.level;
        EXPECT_EQ(table.Need(c.level), c.need) << "level " << c.level;
    }
    EXPECT_EQ(table.HighestLevel(), 5);
    EXPECT_TRUE(table.IsHighestLevel(5));
    EXPECT_FALSE(table.IsHighestLevel(4));
    EXPECT_EQ(table.Row(2)->lv, 2);
}

TEST(StatusLevelTable, AnEmptyTableHasNoLevels)
{
    StatusLevelTable none;
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.HighestLevel(), 0);
    EXPECT_FALSE(none.IsHighestLevel(1));
    EXPECT_EQ(none.Need(1), 0);
    EXPECT_EQ(none.Row(1), nullptr);
}

}  // namespace
