#pragma once
// InteriorItemMaster: the catalogue of interior items, and the asset keys of objects, papers and thumbnails.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

// The kind of an interior item (the room's and the shop's tabs group them).
enum class InteriorType : std::int32_t {
    Floor = 0,       // an object standing on the floor
    Wall = 1,        // an object hung on a wall
    WallPaper = 2,   // a wall texture
    Rug = 3,         // an object lying on the floor
    FloorPaper = 4,  // a floor texture
    Ceiling = 5,     // an object hung from the ceiling
    CeilPaper = 6,   // a ceiling texture
};

struct InteriorItem {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::string name;
        std::string name_kana;
        std::string description;
        std::string asset;
        std::int32_t type = 0;
        std::int32_t genre = 0;
        std::int32_t cost = 0;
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
    std::string Name;                                     // display name
    std::string Name_kana;                                // the name's reading (not read)
    std::string Description;                              // the shop's item information text
    std::string Asset;                                    // the asset name the keys are made of
    ::InteriorType InteriorType = ::InteriorType::Floor;  // the kind (no range check)
    std::uint8_t Genre = 0;                               // not read
    std::int32_t Cost = 0;                                // room cost of one placed piece
    bool LikeTove = false;                                // Tove likes it (JSON: value > 0; CSV: value 1); not read
    bool LikeOrla = false;                                // the same for Orla
    bool LikeNanse = false;                               // the same for Nanse
    bool LikePell = false;                                // the same for Pell
    bool LikeKelda = false;                               // the same for Kelda
    std::uint16_t AddFanrankPoint = 0;                    // not read
    std::uint16_t AddFollowerNum = 0;                     // not read

    static InteriorItem Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 Name, 2 Name_kana, 3 Description, 4 Asset, 5 InteriorType, 6 Genre, 7
    // Cost, 8 LikeTove, 9 LikeOrla, 10 LikeNanse, 11 LikePell, 12 LikeKelda, 13 AddFanrankPoint, 14
    // AddFollowerNum.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(InteriorItem::Data);

// Legacy paper rows: a Mapping only; no table is built over them.
struct InteriorFloorPaper {
    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::string Name;
    std::string Path;
    // The legacy CSV line: 0 Id, 1 Name, 2 Path.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
struct InteriorWallPaper {
    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::string Name;
    std::string Path;
    // The legacy CSV line: 0 Id, 1 Name, 2 Path.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};

class InteriorItemMaster : public Master<InteriorItemMaster, InteriorItem> {
public:
    static constexpr const char* InteriorItemPathRoot = "InteriorItem/";
    static constexpr const char* InteriorItemThumbnailPathRoot = "ThumbnailInteriorItem/thumbnail_";
    static constexpr const char* FloorPaperPathRoot = "InteriorItem/FloorPaper/";
    static constexpr const char* WallPaperPathRoot = "InteriorItem/WallPaper/";
    static constexpr const char* CeilPaperPathRoot = "InteriorItem/CeilPaper/";
    static constexpr const char* FloorPaperThumbnailPathRoot = "ThumbnailInteriorItem/FloorPaper/thumbnail_";
    static constexpr const char* WallPaperThumbnailPathRoot = "ThumbnailInteriorItem/WallPaper/thumbnail_";
    static constexpr const char* CeilPaperThumbnailPathRoot = "ThumbnailInteriorItem/CeilPaper/thumbnail_";
    static constexpr const char* DefaultPaperThumbnailPath = "ThumbnailInteriorItem/icon_remove";
    static constexpr const char* DefaultFloorPaperPath = "itr8000a";
    static constexpr const char* DefaultWallPaperPath = "itr4000a";
    static constexpr const char* DefaultCeilPaperPath = "itr6000a";
    static constexpr const char* fileName = "mst_item_interiors";
    const std::string masterPath;  // "/DataMaster/mst_item_interiors"

    // The paper id that stands for the default paper.
    static constexpr std::uint32_t DefaultPaperId = 0;

    InteriorItemMaster();

    /* ASSET KEYS */
    // The texture key of a floor paper: FloorPaperPathRoot + the row's Asset
    // when the row is a FloorPaper, else the default paper's; id 0 gives the
    // default without a lookup. Throws MasterLookupError for a non-zero id
    // without exactly one row. Wall and ceiling alike.
    std::string GetFloorPaperPath(std::uint32_t floorPaperId) const;
    std::string GetWallPaperPath(std::uint32_t wallPaperId) const;
    std::string GetCeilPaperPath(std::uint32_t ceilPaperId) const;
    // The same; a missing row is logged and gives no key.
    std::optional<std::string> FindFloorPaperPath(std::uint32_t floorPaperId) const;
    std::optional<std::string> FindWallPaperPath(std::uint32_t wallPaperId) const;
    std::optional<std::string> FindCeilPaperPath(std::uint32_t ceilPaperId) const;

    // The thumbnail key of an item: the prefix of its kind, then its Asset.
    static std::string GetThumbnailPath(const InteriorItem& item);
    // The same by id; throws MasterLookupError without exactly one row.
    std::string GetThumbnailPath(std::uint32_t itemId) const;
    // The same; a missing row is logged and gives no key.
    std::optional<std::string> FindThumbnailPath(std::uint32_t itemId) const;

    // True for FloorPaper, WallPaper and CeilPaper.
    static bool IsPaper(::InteriorType interiorType);
    // The same for the row of itemId; throws MasterLookupError without exactly one row.
    bool IsPaper(std::uint32_t itemId) const;

private:
    struct PaperKind {
        ::InteriorType type;
        const char* defaultAsset;
        const char* prefix;
    };
    static std::string PaperPath(const PaperKind& kind, const InteriorItem* row);
    std::string GetPaperPath(const PaperKind& kind, std::uint32_t id) const;
    std::optional<std::string> FindPaperPath(const PaperKind& kind, std::uint32_t id) const;
};
extern template class Master<InteriorItemMaster, InteriorItem>;
