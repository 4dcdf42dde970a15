#pragma once
// SetRows<Table>(rows): a master table holding rows of the test's own, as a
// finished load leaves it (Items set, IsLoaded true); and row makers of the
// tables that many tests fill. LoadContentRows<Table>() sets the rows of the
// table the app ships (content/master).
//
//   tn_test::SetRows<FanranksMaster>({tn_test::FanrankRow(1, 0), tn_test::FanrankRow(2, 400)});
//   tn_test::LoadContentRows<MissionsMaster>();

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>  // for the tests that build rows' texts as trees

#include "engine/json/JsonDefine.h"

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

template <typename Table>
void LoadContentRows()
{
    using Row = typename Table::Row;
    std::ifstream in(std::string(TN_SOURCE_DIR) + "/content/master/" + Table::fileName + ".json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<typename Row::Data> records;
    engine::json::ReadValueText(text.str(), records);
    std::vector<Row> rows;
    for (const auto& data : records) rows.push_back(Row::Convert(data));
    SetRows<Table>(std::move(rows));
}

}  // namespace tn_test
