/*
 * Answers level questions from a shared row list by position, with Row as the one bounds check
 * that the threshold and need lookups rest on.
 */
#include "master/StatusLevelTable.h"

StatusLevelTable StatusLevelTable::FromMaster() { return StatusLevelTable(CharacterStatusLevelsMaster::Instance().Items); }

const CharacterStatusLevelsMasterData* StatusLevelTable::Row(int64_t level) const
{
    if (!rows_ || level < 1 || level > static_cast<int64_t>(rows_->size())) return nullptr;
    return &(*rows_)[static_cast<size_t>(level - 1)];
}

std::optional<int64_t> StatusLevelTable::Threshold(int64_t level) const
{
    const auto* row = Row(level);
    if (!row) return std::nullopt;
    return static_cast<int64_t>(row->threshold);
}

int64_t StatusLevelTable::Need(int64_t level) const
{
    auto from = Threshold(level);
    auto to = Threshold(level + 1);
    // With thresholds 0, 100 and 250, Need(2) is 150, while Need(3) is 0 because level 4 has no
    // row.
    if (!from || !to || *to < *from) return 0;
    return *to - *from;
}

int StatusLevelTable::HighestLevel() const { return Empty() ? 0 : static_cast<int>(rows_->back().lv); }
