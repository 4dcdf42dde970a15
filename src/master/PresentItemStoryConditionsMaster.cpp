/*
 * Fills the rows that tie a story to one gift item and a cat, from a JSON record or a CSV line.
 */
#include "master/PresentItemStoryConditionsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(PresentItemStoryConditionsMasterData::Data, id, story_id, item_id, cat_id)

PresentItemStoryConditionsMasterData PresentItemStoryConditionsMasterData::Convert(const Data& data)
{
    PresentItemStoryConditionsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.story_id = static_cast<std::uint16_t>(data.story_id);
    // The item id keeps all 32 bits, unlike story_id with 16 and cat_id with 8, so an id such as
    // 70000 is stored unchanged.
    row.item_id = static_cast<std::uint32_t>(data.item_id);
    row.cat_id = static_cast<std::uint8_t>(data.cat_id);
    return row;
}

void PresentItemStoryConditionsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    story_id = csv.U16(1);
    item_id = csv.U32(2);
    cat_id = csv.U8(3);
}

PresentItemStoryConditionsMaster::PresentItemStoryConditionsMaster()
    : masterPath(std::string("/DataMaster/") + fileName)
{
}

template class Master<PresentItemStoryConditionsMaster, PresentItemStoryConditionsMasterData>;
