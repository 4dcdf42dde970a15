/*
 * Builds a training row from a JSON record or a legacy CSV line, with the JSON path alone
 * supplying the start date.
 */
#include "master/TrainingsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(TrainingsMasterData::Data, id, training_name, training_kana, asset_name, scene_name, status_type,
               add_fanrank_point, add_follower_num, start_at)

TrainingsMasterData TrainingsMasterData::Convert(const Data& data)
{
    TrainingsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.TrainingName = data.training_name;
    row.TrainingKana = data.training_kana;
    row.AssetName = data.asset_name;
    row.SceneName = data.scene_name;
    row.StatusType = static_cast<std::uint8_t>(data.status_type);
    row.AddFanrankPoint = static_cast<std::uint16_t>(data.add_fanrank_point);
    row.AddFollowerNum = static_cast<std::uint16_t>(data.add_follower_num);
    row.Start_At = MasterSupport::ParseDate(data.start_at);
    return row;
}

// Reads the columns by position, so their order has to match the CSV line exactly. Start_At is
// left as it was, which on a fresh row means empty.
void TrainingsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    TrainingName = csv.Text(1);
    TrainingKana = csv.Text(2);
    AssetName = csv.Text(3);
    SceneName = csv.Text(4);
    StatusType = csv.U8(5);
    AddFanrankPoint = csv.U16(6);
    AddFollowerNum = csv.U16(7);
}

TrainingsMaster::TrainingsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

// The header declares this instantiation extern, so the table's members are generated here.
template class Master<TrainingsMaster, TrainingsMasterData>;
