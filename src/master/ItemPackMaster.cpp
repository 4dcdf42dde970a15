/*
 * Builds an item pack row from a JSON record or a CSV line, for the table instantiated at the end.
 */
#include "master/ItemPackMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(ItemPack::Data, id, name, name_kana, description, asset, type)

ItemPack ItemPack::Convert(const Data& data)
{
    ItemPack row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.Name = data.name;
    row.Name_Kana = data.name_kana;
    row.Description = data.description;
    row.Asset = data.asset;
    row.Type = data.type;
    return row;
}

// The CSV line has no type column, so Type is left as it was: 0 in a fresh row.
void ItemPack::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    Name = csv.Text(1);
    Name_Kana = csv.Text(2);
    Description = csv.Text(3);
    Asset = csv.Text(4);
}

ItemPackMaster::ItemPackMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<ItemPackMaster, ItemPack>;
