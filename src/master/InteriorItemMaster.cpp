/*
 * Loads interior items and turns them into asset keys. Convert and Mapping fill the same row from
 * a JSON record or a CSV line. The floor, wall and ceiling getters each pass a PaperKind to a
 * shared lookup, which hands the found row, or null for the default paper, to PaperPath. Get
 * versions throw when the lookup fails, while Find versions return an empty optional. Thumbnail
 * keys depend on the item's own kind instead.
 */
#include "master/InteriorItemMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(InteriorItem::Data, id, name, name_kana, description, asset, type, genre, cost, like_tove, like_orla,
               like_nanse, like_pell, like_kelda, add_fanrank_point, add_follower_num)

InteriorItem InteriorItem::Convert(const Data& data)
{
    InteriorItem row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.Name = data.name;
    row.Name_kana = data.name_kana;
    row.Description = data.description;
    row.Asset = data.asset;
    // The leading :: is needed because inside InteriorItem the plain name means the field. A
    // number outside the enum, such as 9, is kept and later counts as a non-paper item.
    row.InteriorType = static_cast<::InteriorType>(data.type);
    // Only the low 8 bits survive: 256 becomes 0.
    row.Genre = static_cast<std::uint8_t>(data.genre);
    row.Cost = data.cost;
    row.LikeTove = data.like_tove > 0;
    row.LikeOrla = data.like_orla > 0;
    row.LikeNanse = data.like_nanse > 0;
    row.LikePell = data.like_pell > 0;
    row.LikeKelda = data.like_kelda > 0;
    row.AddFanrankPoint = static_cast<std::uint16_t>(data.add_fanrank_point);
    row.AddFollowerNum = static_cast<std::uint16_t>(data.add_follower_num);
    return row;
}

void InteriorItem::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    Name = csv.Text(1);
    Name_kana = csv.Text(2);
    Description = csv.Text(3);
    Asset = csv.Text(4);
    InteriorType = static_cast<::InteriorType>(csv.I32(5));
    Genre = static_cast<std::uint8_t>(csv.I32(6));
    Cost = csv.I32(7);
    LikeTove = csv.LikeFlag(8);
    LikeOrla = csv.LikeFlag(9);
    LikeNanse = csv.LikeFlag(10);
    LikePell = csv.LikeFlag(11);
    LikeKelda = csv.LikeFlag(12);
    AddFanrankPoint = csv.U16(13);
    AddFollowerNum = csv.U16(14);
}

void InteriorFloorPaper::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    Name = csv.Text(1);
    Path = csv.Text(2);
}

void InteriorWallPaper::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    Name = csv.Text(1);
    Path = csv.Text(2);
}

InteriorItemMaster::InteriorItemMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

namespace {
constexpr auto kFloor = ::InteriorType::FloorPaper;
constexpr auto kWall = ::InteriorType::WallPaper;
constexpr auto kCeil = ::InteriorType::CeilPaper;
}  // namespace

// A null row asks for the default paper. A row of another kind also gets the default, so an item's
// asset is never joined to the wrong folder: a WallPaper row asked for as floor gives
// "InteriorItem/FloorPaper/itr8000a".
std::string InteriorItemMaster::PaperPath(const PaperKind& kind, const InteriorItem* row)
{
    const std::string asset = row && row->InteriorType == kind.type ? row->Asset : std::string(kind.defaultAsset);
    return kind.prefix + asset;
}

std::string InteriorItemMaster::GetPaperPath(const PaperKind& kind, std::uint32_t id) const
{
    // Answered before the lookup, so the default paper needs no row in the table.
    if (id == DefaultPaperId) return PaperPath(kind, nullptr);
    InteriorItem row = GetItem(id);
    return PaperPath(kind, &row);
}

std::optional<std::string> InteriorItemMaster::FindPaperPath(const PaperKind& kind, std::uint32_t id) const
{
    if (id == DefaultPaperId) return PaperPath(kind, nullptr);
    auto row = FindItem(id);
    // Only a failed lookup gives no key; a row that exists but is of another kind still yields the
    // default paper's key.
    if (!row) return std::nullopt;
    return PaperPath(kind, &*row);
}

std::string InteriorItemMaster::GetFloorPaperPath(std::uint32_t floorPaperId) const
{
    // The braces follow PaperKind's order: type, default asset, prefix. The last two are both C
    // strings, so swapping them would still compile and build a wrong key.
    return GetPaperPath({kFloor, DefaultFloorPaperPath, FloorPaperPathRoot}, floorPaperId);
}
std::string InteriorItemMaster::GetWallPaperPath(std::uint32_t wallPaperId) const
{
    return GetPaperPath({kWall, DefaultWallPaperPath, WallPaperPathRoot}, wallPaperId);
}
std::string InteriorItemMaster::GetCeilPaperPath(std::uint32_t ceilPaperId) const
{
    return GetPaperPath({kCeil, DefaultCeilPaperPath, CeilPaperPathRoot}, ceilPaperId);
}
std::optional<std::string> InteriorItemMaster::FindFloorPaperPath(std::uint32_t floorPaperId) const
{
    return FindPaperPath({kFloor, DefaultFloorPaperPath, FloorPaperPathRoot}, floorPaperId);
}
std::optional<std::string> InteriorItemMaster::FindWallPaperPath(std::uint32_t wallPaperId) const
{
    return FindPaperPath({kWall, DefaultWallPaperPath, WallPaperPathRoot}, wallPaperId);
}
std::optional<std::string> InteriorItemMaster::FindCeilPaperPath(std::uint32_t ceilPaperId) const
{
    return FindPaperPath({kCeil, DefaultCeilPaperPath, CeilPaperPathRoot}, ceilPaperId);
}

// No default is substituted here: a CeilPaper item with Asset "itr6000a" gives
// "ThumbnailInteriorItem/CeilPaper/thumbnail_itr6000a".
std::string InteriorItemMaster::GetThumbnailPath(const InteriorItem& item)
{
    switch (item.InteriorType) {
        case ::InteriorType::FloorPaper:
            return FloorPaperThumbnailPathRoot + item.Asset;
        case ::InteriorType::WallPaper:
            return WallPaperThumbnailPathRoot + item.Asset;
        case ::InteriorType::CeilPaper:
            return CeilPaperThumbnailPathRoot + item.Asset;
        // Floor, Wall, Rug and Ceiling objects share this prefix, as does any number outside the
        // enum.
        default:
            return InteriorItemThumbnailPathRoot + item.Asset;
    }
}

std::string InteriorItemMaster::GetThumbnailPath(std::uint32_t itemId) const
{
    return GetThumbnailPath(GetItem(itemId));
}

std::optional<std::string> InteriorItemMaster::FindThumbnailPath(std::uint32_t itemId) const
{
    auto row = FindItem(itemId);
    if (!row) return std::nullopt;
    return GetThumbnailPath(*row);
}

bool InteriorItemMaster::IsPaper(::InteriorType interiorType)
{
    return interiorType == kFloor || interiorType == kWall || interiorType == kCeil;
}

// Id 0 has no special meaning here, unlike in the paper getters; it is looked up like any other
// id.
bool InteriorItemMaster::IsPaper(std::uint32_t itemId) const { return IsPaper(GetItem(itemId).InteriorType); }

template class Master<InteriorItemMaster, InteriorItem>;
