/*
 * Fills one item-to-hashtag link row, either from a JSON record or from CSV columns read by
 * position, for the table instantiated at the end.
 */
#include "master/InteriorHashtagsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(InteriorHashtagsMasterData::Data, id, item_id, hashtag_id)

InteriorHashtagsMasterData InteriorHashtagsMasterData::Convert(const Data& data)
{
    InteriorHashtagsMasterData row;
    // The casts wrap a negative number rather than reject it: -1 becomes 4294967295.
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.item_id = static_cast<std::uint32_t>(data.item_id);
    row.hashtag_id = static_cast<std::uint32_t>(data.hashtag_id);
    return row;
}

void InteriorHashtagsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    item_id = csv.U32(1);
    hashtag_id = csv.U32(2);
}

InteriorHashtagsMaster::InteriorHashtagsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<InteriorHashtagsMaster, InteriorHashtagsMasterData>;
