/*
 * Builds a hashtag row from a JSON record through Convert or from split CSV columns through
 * Mapping, for the Master table instantiated below.
 */
#include "master/HashtagsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(HashtagsMasterData::Data, id, name, name_kana, order)

HashtagsMasterData HashtagsMasterData::Convert(const Data& data)
{
    HashtagsMasterData row;
    row.id = data.id;
    row.name = data.name;
    row.name_kana = data.name_kana;
    row.order = data.order;
    return row;
}

void HashtagsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    // SetId casts to the signed field: 4294967295 is stored as -1, and Id() turns it back.
    SetId(csv.U32(0));
    name = csv.Text(1);
    name_kana = csv.Text(2);
    order = csv.I32(3);
}

HashtagsMaster::HashtagsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<HashtagsMaster, HashtagsMasterData>;
