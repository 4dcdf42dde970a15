/*
 * Fills gift rows from JSON records or CSV lines and derives a gift's two asset paths from its
 * Asset name. Both ways of filling set the same thirteen values, so a new column needs a place in
 * each, and in the JSON key list as well.
 */
#include "master/GiftItemMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(GiftItem::Data, id, grade, name, name_kana, description, asset, like_tove, like_orla, like_nanse,
               like_pell, like_kelda, add_fanrank_point, add_follower_num)

GiftItem GiftItem::Convert(const Data& data)
{
    GiftItem row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.Grade = static_cast<std::uint16_t>(data.grade);
    row.Name = data.name;
    row.Name_kana = data.name_kana;
    row.Description = data.description;
    row.Asset = data.asset;
    // Any count above zero becomes true; zero and negative values become false.
    row.LikeTove = data.like_tove > 0;
    row.LikeOrla = data.like_orla > 0;
    row.LikeNanse = data.like_nanse > 0;
    row.LikePell = data.like_pell > 0;
    row.LikeKelda = data.like_kelda > 0;
    // Points and followers are cut to 16 bits unchecked: 65536 would be stored as 0.
    row.AddFanrankPoint = static_cast<std::uint16_t>(data.add_fanrank_point);
    row.AddFollowerNum = static_cast<std::uint16_t>(data.add_follower_num);
    return row;
}

void GiftItem::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    Grade = csv.U16(1);
    Name = csv.Text(2);
    Name_kana = csv.Text(3);
    Description = csv.Text(4);
    Asset = csv.Text(5);
    LikeTove = csv.LikeFlag(6);
    LikeOrla = csv.LikeFlag(7);
    LikeNanse = csv.LikeFlag(8);
    LikePell = csv.LikeFlag(9);
    LikeKelda = csv.LikeFlag(10);
    AddFanrankPoint = csv.U16(11);
    AddFollowerNum = csv.U16(12);
}

GiftItemMaster::GiftItemMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

// Nothing is put between root and name, so any separator has to be part of the root.
std::string GiftItemMaster::GetPath(const GiftItem& item) { return GiftItemPathRoot + item.Asset; }

std::string GiftItemMaster::GetThumbnailPath(const GiftItem& item) { return GiftItemThumbnailPathRoot + item.Asset; }

template class Master<GiftItemMaster, GiftItem>;
