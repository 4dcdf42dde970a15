/*
 * Fills photo stamp rows from a JSON record through Convert or from a CSV line through Mapping,
 * and holds the table's compiled template code.
 */
#include "master/PhotoStampsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(PhotoStampsMasterData::Data, id, stamp_name, stamp_kana, story_id, fanrank, follower_num)

PhotoStampsMasterData PhotoStampsMasterData::Convert(const Data& data)
{
    PhotoStampsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.stamp_name = data.stamp_name;
    row.stamp_kana = data.stamp_kana;
    row.story_id = static_cast<std::uint16_t>(data.story_id);
    row.fanrank = static_cast<std::uint16_t>(data.fanrank);
    row.follower_num = static_cast<std::uint32_t>(data.follower_num);
    return row;
}

void PhotoStampsMasterData::Mapping(const std::vector<std::string>& data)
{
    // Columns keeps a reference to data, so it must not outlive the vector passed in.
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    stamp_name = csv.Text(1);
    stamp_kana = csv.Text(2);
    story_id = csv.U16(3);
    fanrank = csv.U16(4);
    follower_num = csv.U32(5);
}

PhotoStampsMaster::PhotoStampsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

// The header declares this instantiation extern, so other files that include it rely on this
// definition when linking.
template class Master<PhotoStampsMaster, PhotoStampsMasterData>;
