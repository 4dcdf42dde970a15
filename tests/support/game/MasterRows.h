#pragma once
// SetRows<Table>(rows): a master table holding rows of the test's own, as a
// finished load leaves it (Items set, IsLoaded true); and row makers of the
// tables that many tests fill.
//
//   tn_test::SetRows<FanranksMaster>({tn_test::FanrankRow(1, 0), tn_test::FanrankRow(2, 400)});

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "master/FanranksMaster.h"

namespace tn_test {

template <typename Table>
void SetRows(std::vector<typename Table::Row> rows)
{
    Table::Instance().Items = std::make_shared<const std::vector<typename Table::Row>>(std::move(rows));
    Table::Instance().SetIsLoaded(true);
}

// The fan rank that begins at `threshold` points (its id is the rank).
inline FanranksMasterData FanrankRow(int rank, unsigned threshold)
{
    FanranksMasterData row;
    row.SetId(static_cast<std::uint32_t>(rank));
    row.Rank = static_cast<std::uint16_t>(rank);
    row.Threshold = threshold;
    return row;
}

}  // namespace tn_test
