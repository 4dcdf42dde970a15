#pragma once
// GiftItemMaster: the gift items a player gives to the cats.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct GiftItem {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t grade = 0;
        std::string name;
        std::string name_kana;
        std::string description;
        std::string asset;
        std::int32_t like_tove = 0;
        std::int32_t like_orla = 0;
        std::int32_t like_nanse = 0;
        std::int32_t like_pell = 0;
        std::int32_t like_kelda = 0;
        std::int32_t add_fanrank_point = 0;
        std::int32_t add_follower_num = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t Grade = 0;            // the grade (index into the grade pictures)
    std::string Name;                   // display name
    std::string Name_kana;              // the name's reading (not read)
    std::string Description;            // the item information text
    std::string Asset;                  // the asset name of the object and the thumbnail
    bool LikeTove = false;              // Tove likes it (JSON: value > 0; CSV: value 1); not read
    bool LikeOrla = false;              // the same for Orla
    bool LikeNanse = false;             // the same for Nanse
    bool LikePell = false;              // the same for Pell
    bool LikeKelda = false;             // the same for Kelda
    std::uint16_t AddFanrankPoint = 0;  // not read
    std::uint16_t AddFollowerNum = 0;   // not read

    static GiftItem Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 Grade, 2 Name, 3 Name_kana, 4 Description, 5 Asset, 6 LikeTove, 7
    // LikeOrla, 8 LikeNanse, 9 LikePell, 10 LikeKelda, 11 AddFanrankPoint, 12 AddFollowerNum.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(GiftItem::Data);

class GiftItemMaster : public Master<GiftItemMaster, GiftItem> {
public:
    static constexpr const char* GiftItemPathRoot = "GiftItem/";
    static constexpr const char* GiftItemThumbnailPathRoot = "ThumbnailGiftItem/thumbnail_";
    static constexpr const char* fileName = "mst_item_uses";
    const std::string masterPath;  // "/DataMaster/mst_item_uses"

    GiftItemMaster();

    // The asset address of the gift object: GiftItemPathRoot + Asset.
    static std::string GetPath(const GiftItem& item);
    // The asset address of the thumbnail: GiftItemThumbnailPathRoot + Asset.
    static std::string GetThumbnailPath(const GiftItem& item);
};
extern template class Master<GiftItemMaster, GiftItem>;
