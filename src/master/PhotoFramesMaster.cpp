/*
 * Fills photo frame rows from a JSON record or a CSV line, with the texts copied unchanged and the
 * numbers brought to the row's unsigned types.
 */
#include "master/PhotoFramesMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(PhotoFramesMasterData::Data, id, frame_name, frame_kana, story_id, fanrank, follower_num)

PhotoFramesMasterData PhotoFramesMasterData::Convert(const Data& data)
{
    PhotoFramesMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.frame_name = data.frame_name;
    row.frame_kana = data.frame_kana;
    // Values from 0 to 65535 survive this cast; 65536 would wrap to 0, while U16 in Mapping throws
    // for it.
    row.story_id = static_cast<std::uint16_t>(data.story_id);
    row.fanrank = static_cast<std::uint16_t>(data.fanrank);
    row.follower_num = static_cast<std::uint32_t>(data.follower_num);
    return row;
}

void PhotoFramesMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    frame_name = csv.Text(1);
    frame_kana = csv.Text(2);
    story_id = csv.U16(3);
    fanrank = csv.U16(4);
    follower_num = csv.U32(5);
}

PhotoFramesMaster::PhotoFramesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<PhotoFramesMaster, PhotoFramesMasterData>;
