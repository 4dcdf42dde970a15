#pragma once
// ShopItemMaster: one row per shop entry, an item pack (Type 0) or an interior item (Type 1). The shop takes
// prices and dates from the server's list and reads only IsLoaded here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/text/DateTime.h"
#include "master/Master.h"

struct ShopItem {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t type = 0;
        std::int32_t item_id = 0;
        std::int32_t shop_point = 0;
        std::int32_t normal_ticket = 0;
        std::int32_t story_id = 0;
        std::int32_t fanrank = 0;
        std::string start_at;
        std::string finish_at;
        std::string new_at;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint8_t Type = 0;                     // 0 an item pack, 1 an interior item
    std::uint32_t ItemId = 0;                  // the ItemPack or InteriorItem Id
    std::int32_t PointPrice = 0;               // price in shop points
    std::int32_t NTicketPrice = 0;             // price in N tickets
    std::uint32_t StoryId = 0;                 // a story, by its name
    std::uint32_t Fanrank = 0;                 // a fan rank, by its name
    std::optional<engine::DateTime> StartAt;   // start of the sale
    std::optional<engine::DateTime> FinishAt;  // end of the sale
    std::optional<engine::DateTime> NewAt;     // a date tied to the new mark

    static ShopItem Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 Type, 2 ItemId, 3 PointPrice, 4 NTicketPrice, 6 StoryId, 7 Fanrank, 8
    // StartAt, 9 FinishAt, 10 NewAt.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(ShopItem::Data);

class ShopItemMaster : public Master<ShopItemMaster, ShopItem> {
public:
    static constexpr const char* fileName = "mst_shops";
    const std::string masterPath;  // "/DataMaster/mst_shops"

    ShopItemMaster();

    // The one entry (Type 0) that sells the pack packItemId; throws MasterLookupError otherwise.
    ShopItem GetItemFromPackItemId(std::uint32_t packItemId) const;
    // The one entry (Type 1) that sells the interior item; throws MasterLookupError otherwise.
    ShopItem GetItemFromInteriorItemId(std::uint32_t interiorItemId) const;
};
extern template class Master<ShopItemMaster, ShopItem>;
