#pragma once
// SetRows<Table>(rows): a master table holding rows of the test's own, as a
// finished load leaves it (Items set, IsLoaded true).
//
//   tn_test::SetRows<CitiesMaster>({City(1, "北海道"), City(13, "東京都")});

#include <memory>
#include <utility>
#include <vector>

namespace tn_test {

template <typename Table>
void SetRows(std::vector<typename Table::Row> rows)
{
    Table::Instance().Items = std::make_shared<const std::vector<typename Table::Row>>(std::move(rows));
    Table::Instance().SetIsLoaded(true);
}

}  // namespace tn_test
