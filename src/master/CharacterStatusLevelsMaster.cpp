/*
 * Turns JSON records or CSV columns into rows with narrower unsigned fields, and looks a row up by
 * its position in the table.
 */
#include "master/CharacterStatusLevelsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(CharacterStatusLevelsMasterData::Data, id, lv, threshold)

CharacterStatusLevelsMasterData CharacterStatusLevelsMasterData::Convert(const Data& data)
{
    CharacterStatusLevelsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.lv = static_cast<std::uint16_t>(data.lv);
    row.threshold = static_cast<std::uint32_t>(data.threshold);
    return row;
}

void CharacterStatusLevelsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    lv = csv.U16(1);
    threshold = csv.U32(2);
}

CharacterStatusLevelsMaster::CharacterStatusLevelsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

std::optional<CharacterStatusLevelsMasterData> CharacterStatusLevelsMaster::FindItemFromLevel(std::int64_t level) const
{
    // Items is tested first because size() needs it. Level 1 reads index 0, and with 50 rows level
    // 50 reads index 49 while 51 is a miss. The comparison is signed, so a negative level cannot
    // pass as a huge one.
    if (!Items || level < 1 || level > static_cast<std::int64_t>(Items->size())) {
        MasterSupport::LogLookupMiss(fileName, "lv " + std::to_string(level), 0, Items != nullptr);
        return std::nullopt;
    }
    return (*Items)[static_cast<std::size_t>(level - 1)];
}

template class Master<CharacterStatusLevelsMaster, CharacterStatusLevelsMasterData>;
