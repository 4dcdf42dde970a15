/*
 * Fills mission rows from two sources: Convert takes a parsed JSON record, Mapping the columns of
 * a CSV line. Both bring the numbers to the row's field widths and turn the date texts into
 * optional dates.
 */
#include "master/MissionsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(MissionsMasterData::Data, id, order, mission_type, gauge_type, count_type, count_condition,
               mission_value, gauge_point, description, start_at, finish_at)

MissionsMasterData MissionsMasterData::Convert(const Data& data)
{
    MissionsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.Order = static_cast<std::uint16_t>(data.order);
    // The cast keeps the low 8 bits, so 257 would become 1, whereas U8 in Mapping throws for it.
    row.MissionType = static_cast<std::uint8_t>(data.mission_type);
    row.GaugeType = static_cast<std::uint16_t>(data.gauge_type);
    row.CountType = static_cast<std::uint8_t>(data.count_type);
    row.CountCondition = static_cast<std::uint32_t>(data.count_condition);
    row.MissionValue = static_cast<std::uint32_t>(data.mission_value);
    row.GaugePoint = static_cast<std::uint16_t>(data.gauge_point);
    row.Description = data.description;
    // An empty or unreadable date leaves the field without a value; the row is still made.
    row.StartAt = MasterSupport::ParseDate(data.start_at);
    row.FinishAt = MasterSupport::ParseDate(data.finish_at);
    return row;
}

void MissionsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    // Fields are set in column order, so a throw at a later column leaves the earlier ones already
    // overwritten.
    id_ = csv.U32(0);
    Order = csv.U16(1);
    MissionType = csv.U8(2);
    GaugeType = csv.U16(3);
    CountType = csv.U8(4);
    CountCondition = csv.U32(5);
    MissionValue = csv.U32(6);
    GaugePoint = csv.U16(7);
    Description = csv.Text(8);
    StartAt = csv.Date(9);
    FinishAt = csv.Date(10);
}

MissionsMaster::MissionsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<MissionsMaster, MissionsMasterData>;
