#pragma once
// CharacterStatusLevelsMaster: one row per level of the five training statuses, from level 1 upwards without
// gaps:
// the row at position L-1 describes level L (readers go by position, never by lv).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct CharacterStatusLevelsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t lv = 0;
        std::int32_t threshold = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t lv = 0;         // the status level
    std::uint32_t threshold = 0;  // total experience where the level begins

    static CharacterStatusLevelsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 lv, 2 threshold.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(CharacterStatusLevelsMasterData::Data);

class CharacterStatusLevelsMaster : public Master<CharacterStatusLevelsMaster, CharacterStatusLevelsMasterData> {
public:
    static constexpr const char* fileName = "mst_character_status_levels";
    const std::string masterPath;  // "/DataMaster/mst_character_status_levels"

    CharacterStatusLevelsMaster();

    // The row of status level `level`, the row at position level - 1. A level
    // below 1 or beyond the last row, or a table never loaded, is logged and
    // gives no row (readers index by level, so a bad level must not read
    // outside the rows).
    std::optional<CharacterStatusLevelsMasterData> FindItemFromLevel(std::int64_t level) const;
};
extern template class Master<CharacterStatusLevelsMaster, CharacterStatusLevelsMasterData>;
