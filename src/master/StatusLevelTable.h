#pragma once
// StatusLevelTable: the five training statuses' level table read by
// position. Row n - 1 describes level n: level n begins at the experience
// total threshold(n) = rows[n - 1].threshold, the experience from level L to
// L + 1 is need(L) = threshold(L + 1) - threshold(L), and the highest level is
// the lv of the last row. The song select, the status window and the training
// result all read levels through this one helper.
//
//   auto table = StatusLevelTable::FromMaster();
//   int64_t need = table.Need(value.curLv);   // 0 at the top or outside the table
//   bool top = table.IsHighestLevel(value.curLv);

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "master/CharacterStatusLevelsMaster.h"

class StatusLevelTable {
public:
    using Rows = std::shared_ptr<const std::vector<CharacterStatusLevelsMasterData>>;

    StatusLevelTable() = default;
    explicit StatusLevelTable(Rows rows) : rows_(std::move(rows)) {}
    // The rows of CharacterStatusLevelsMaster as loaded now (none before the login).
    static StatusLevelTable FromMaster();

    /* ROWS */
    bool Empty() const { return !rows_ || rows_->empty(); }
    int RowCount() const { return rows_ ? static_cast<int>(rows_->size()) : 0; }
    const Rows& Items() const { return rows_; }
    // The row of level n (row n - 1); nullptr for a level outside the table.
    const CharacterStatusLevelsMasterData* Row(int64_t level) const;

    /* LEVELS */
    // The experience total at which level n begins; nullopt outside the table.
    std::optional<int64_t> Threshold(int64_t level) const;
    // Experience from level L to L + 1. 0 when L is the last row or outside
    // the table, and never negative (rows out of order give 0): callers that
    // divide by it test for 0.
    int64_t Need(int64_t level) const;
    // The lv of the last row; 0 for an empty table.
    int HighestLevel() const;
    bool IsHighestLevel(int64_t level) const { return !Empty() && level >= HighestLevel(); }

private:
    Rows rows_;
};
