/*
 * Builds one row of a song's expected levels, either from a JSON record through Convert or from
 * CSV columns through Mapping, for the table instantiated at the end.
 */
#include "master/LiveConditionsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(LiveConditionsMasterData::Data, id, live_id, story_id, rank, follower_num, vocal_lv, teamwork_lv,
               performance_lv, mental_lv, intelligence_lv)

LiveConditionsMasterData LiveConditionsMasterData::Convert(const Data& data)
{
    LiveConditionsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    // The 16-bit casts here and below keep the low bits without a range check: 65537 would become
    // 1.
    row.live_id = static_cast<std::uint16_t>(data.live_id);
    row.story_id = static_cast<std::uint16_t>(data.story_id);
    row.rank = static_cast<std::uint16_t>(data.rank);
    // Kept at 32 bits, so counts above 65535 survive.
    row.follower_num = static_cast<std::uint32_t>(data.follower_num);
    row.vocal_lv = static_cast<std::uint16_t>(data.vocal_lv);
    row.teamwork_lv = static_cast<std::uint16_t>(data.teamwork_lv);
    row.performance_lv = static_cast<std::uint16_t>(data.performance_lv);
    row.mental_lv = static_cast<std::uint16_t>(data.mental_lv);
    row.intelligence_lv = static_cast<std::uint16_t>(data.intelligence_lv);
    return row;
}

void LiveConditionsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    live_id = csv.U16(1);
    story_id = csv.U16(2);
    rank = csv.U16(3);
    follower_num = csv.U32(4);
    // Columns are matched by position alone, so these five indices must keep the file's level
    // order.
    vocal_lv = csv.U16(5);
    teamwork_lv = csv.U16(6);
    performance_lv = csv.U16(7);
    mental_lv = csv.U16(8);
    intelligence_lv = csv.U16(9);
}

// The std::string wrapper is needed because a literal and a const char* cannot be added.
LiveConditionsMaster::LiveConditionsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<LiveConditionsMaster, LiveConditionsMasterData>;
