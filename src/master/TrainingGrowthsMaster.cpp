/*
 * Builds a growth row from a JSON record or a legacy CSV line and instantiates the table class
 * that holds such rows.
 */
#include "master/TrainingGrowthsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(TrainingGrowthsMasterData::Data, id, training_id, success_type, threshold, up_value)

TrainingGrowthsMasterData TrainingGrowthsMasterData::Convert(const Data& data)
{
    TrainingGrowthsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.training_id = static_cast<std::uint32_t>(data.training_id);
    // The three fields from here on are cut to 8 bits, so values above 255 wrap: a threshold of
    // 300 would be stored as 44.
    row.success_type = static_cast<std::uint8_t>(data.success_type);
    row.threshold = static_cast<std::uint8_t>(data.threshold);
    row.up_value = static_cast<std::uint8_t>(data.up_value);
    return row;
}

void TrainingGrowthsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    training_id = csv.U32(1);
    success_type = csv.U8(2);
    threshold = csv.U8(3);
    up_value = csv.U8(4);
}

TrainingGrowthsMaster::TrainingGrowthsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<TrainingGrowthsMaster, TrainingGrowthsMasterData>;
