#pragma once
// ItemPackMaster: one row per item pack of the shop.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct ItemPack {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::string name;
        std::string name_kana;
        std::string description;
        std::string asset;
        std::int32_t type = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::string Name;         // display name
    std::string Name_Kana;    // the name's reading (not read)
    std::string Description;  // not read
    std::string Asset;        // full asset address of the pack's thumbnail
    std::int32_t Type = 0;    // the kind of box it opens in (index into the box pictures)

    static ItemPack Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 Name, 2 Name_Kana, 3 Description, 4 Asset.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(ItemPack::Data);

class ItemPackMaster : public Master<ItemPackMaster, ItemPack> {
public:
    static constexpr const char* fileName = "mst_packs";
    const std::string masterPath;  // "/DataMaster/mst_packs"

    ItemPackMaster();
};
extern template class Master<ItemPackMaster, ItemPack>;
