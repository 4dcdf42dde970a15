#pragma once
// PackItemsMaster: the contents of the packs: one row per (pack, gift item) with the item's rate.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct PackItems {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t pack_id = 0;
        std::int32_t item_id = 0;
        std::int32_t rate = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint32_t PackId = 0;  // the ItemPack Id
    std::uint32_t ItemId = 0;  // the GiftItem Id
    std::uint32_t Rate = 0;    // the item's rate in the pack, in tenths of a percent

    static PackItems Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 PackId, 2 ItemId, 3 Rate.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(PackItems::Data);

class PackItemsMaster : public Master<PackItemsMaster, PackItems> {
public:
    static constexpr const char* fileName = "mst_pack_items";
    const std::string masterPath;  // "/DataMaster/mst_pack_items"

    PackItemsMaster();

    // The one row of gift item itemId in pack packId. The ids compare as
    // numbers, so a negative argument matches no row. Throws MasterLookupError
    // for no row or several.
    PackItems GetItemFromPackAndItemId(std::int32_t packId, std::int32_t itemId) const;
    // As GetItemFromPackAndItemId; a miss is logged and gives no row.
    std::optional<PackItems> FindItemFromPackAndItemId(std::int32_t packId, std::int32_t itemId) const;
};
extern template class Master<PackItemsMaster, PackItems>;
