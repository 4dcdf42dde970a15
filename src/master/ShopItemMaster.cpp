/*
 * Turns JSON records or legacy CSV lines into the same shop rows, then finds the single row that
 * sells a given pack or interior item.
 */
#include "master/ShopItemMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(ShopItem::Data, id, type, item_id, shop_point, normal_ticket, story_id, fanrank, start_at, finish_at,
               new_at)

ShopItem ShopItem::Convert(const Data& data)
{
    ShopItem row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.Type = static_cast<std::uint8_t>(data.type);
    row.ItemId = static_cast<std::uint32_t>(data.item_id);
    row.PointPrice = data.shop_point;
    row.NTicketPrice = data.normal_ticket;
    row.StoryId = static_cast<std::uint32_t>(data.story_id);
    row.Fanrank = static_cast<std::uint32_t>(data.fanrank);
    row.StartAt = MasterSupport::ParseDate(data.start_at);
    row.FinishAt = MasterSupport::ParseDate(data.finish_at);
    row.NewAt = MasterSupport::ParseDate(data.new_at);
    return row;
}

void ShopItem::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    Type = csv.U8(1);
    ItemId = csv.U32(2);
    PointPrice = csv.I32(3);
    NTicketPrice = csv.I32(4);
    // Column 5 is not read, so from here on the column index runs one ahead of the field order.
    StoryId = csv.U32(6);
    Fanrank = csv.U32(7);
    StartAt = csv.Date(8);
    FinishAt = csv.Date(9);
    NewAt = csv.Date(10);
}

ShopItemMaster::ShopItemMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

ShopItem ShopItemMaster::GetItemFromPackItemId(std::uint32_t packItemId) const
{
    // ItemId holds a pack Id or an interior item Id depending on Type, so the same number can
    // occur in both kinds; without the Type test, pack 5 could match interior item 5.
    return Single([packItemId](const ShopItem& row) { return row.Type == 0 && row.ItemId == packItemId; },
                  "pack " + std::to_string(packItemId));
}

ShopItem ShopItemMaster::GetItemFromInteriorItemId(std::uint32_t interiorItemId) const
{
    return Single([interiorItemId](const ShopItem& row) { return row.Type == 1 && row.ItemId == interiorItemId; },
                  "interior " + std::to_string(interiorItemId));
}

// Supplies the one instantiation that the header declares extern.
template class Master<ShopItemMaster, ShopItem>;
