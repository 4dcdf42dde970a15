// The room's content as the build ships it: every key the tables and screens
// build (item objects, papers' textures, thumbnails, cats and their pictures,
// gift objects, banners) is listed by a catalogue with the right kind, and
// each item object loads with its own footprint.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "home/InteriorAssets.h"
#include "home/RoomFixture.h"
#include "master/GiftItemMaster.h"

namespace {

using engine::assets::AssetKind;

// Builds on RoomTest, whose constructor runs first and points the shared asset store at the
// build's content and catalogues. Only then are the tables loaded and the interior assets
// registered, so both tests read shipped rows instead of rows made up by SetInteriorRows.
class RoomContentTest : public tn_test::RoomTest {
protected:
    RoomContentTest()
    {
        tn_test::LoadContentTables();
        Interior::RegisterInteriorAssets();
    }
    // Papers are expected as sprites under a root of their own, while the other interior types are
    // expected as object templates. The first test uses this to choose kind and root, the second
    // to leave papers out, since it checks colliders.
    static bool IsPaper(InteriorType type)
    {
        return type == InteriorType::FloorPaper || type == InteriorType::WallPaper || type == InteriorType::CeilPaper;
    }
    // Ask only for a type that IsPaper accepts: whatever is neither floor nor wall falls through
    // to the ceiling root.
    static const char* PaperRoot(InteriorType type)
    {
        return type == InteriorType::FloorPaper  ? InteriorItemMaster::FloorPaperPathRoot
               : type == InteriorType::WallPaper ? InteriorItemMaster::WallPaperPathRoot
                                                 : InteriorItemMaster::CeilPaperPathRoot;
    }
};

}  // namespace

TEST_F(RoomContentTest, EveryKeyTheRoomBuildsIsListedWithItsKind)
{
    struct Key {
        std::string key;
        AssetKind kind;
    };
    // The keys are gathered first and looked up in one loop at the end, so a new source of keys
    // only has to push its key and expected kind here.
    std::vector<Key> keys;
    const auto& items = InteriorItemMaster::Instance();
    // With an empty table the loop below would add nothing and the test would pass without having
    // looked at a row.
    ASSERT_FALSE(items.Items->empty());
    for (const auto& row : *items.Items) {
        keys.push_back({items.GetThumbnailPath(row.Id()), AssetKind::Sprite});
        if (IsPaper(row.InteriorType))
            keys.push_back({PaperRoot(row.InteriorType) + row.Asset, AssetKind::Sprite});
        else
            keys.push_back({InteriorItemMaster::InteriorItemPathRoot + row.Asset, AssetKind::Template});
    }
    // The default papers are reached by id through the path getters, the way a caller without a
    // row would ask for them.
    keys.push_back({items.GetFloorPaperPath(InteriorItemMaster::DefaultPaperId), AssetKind::Sprite});
    keys.push_back({items.GetWallPaperPath(InteriorItemMaster::DefaultPaperId), AssetKind::Sprite});
    keys.push_back({items.GetCeilPaperPath(InteriorItemMaster::DefaultPaperId), AssetKind::Sprite});
    keys.push_back({InteriorItemMaster::DefaultPaperThumbnailPath, AssetKind::Sprite});
    for (const auto& cat : Interior::CatAssetKeys()) {
        keys.push_back({cat, AssetKind::Template});
        // Takes what follows the last slash: a key "A/B/cat01" gives "cat01", hence
        // "InteriorCat/Sprite/cat01" and "InteriorCat/Sprite/cat01_mirror". A key without a slash
        // is kept whole, because npos + 1 wraps round to 0.
        std::string name = cat.substr(cat.rfind('/') + 1);
        keys.push_back({"InteriorCat/Sprite/" + name, AssetKind::Sprite});
        keys.push_back({"InteriorCat/Sprite/" + name + "_mirror", AssetKind::Sprite});
    }
    ASSERT_FALSE(GiftItemMaster::Instance().Items->empty());
    for (const auto& gift : *GiftItemMaster::Instance().Items)
        keys.push_back({GiftItemMaster::GetPath(gift), AssetKind::Template});
    // The banners the server's login lists.
    keys.push_back({"Home/Banner/banner_mission", AssetKind::Sprite});
    keys.push_back({"Home/Banner/banner_notice", AssetKind::Sprite});

    auto& store = engine::assets::AssetStore::Shared();
    for (const auto& [key, kind] : keys) {
        SCOPED_TRACE(key);
        const auto* entry = store.Locate(key);
        // Fatal, because the entry is dereferenced next. A wrong kind is only recorded, so the
        // remaining keys are still checked.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, kind);
        // Being listed is not enough: a template must also be known to ObjectTemplates under the
        // same key, and a sprite's location must name a real file below the content folder.
        if (kind == AssetKind::Template)
            EXPECT_TRUE(engine::assets::ObjectTemplates::Shared().Contains(key));
        else
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TN_BINARY_DIR "/content") / entry->location));
    }
}

TEST_F(RoomContentTest, EveryItemObjectLoadsWithItsOwnFootprint)
{
    AddScene("Holder");
    auto* holder = Eng().GetSceneManager().LoadScene(ScenePath("Holder"))->CreateObject("Holder");
    for (const auto& row : *InteriorItemMaster::Instance().Items) {
        if (IsPaper(row.InteriorType)) continue;
        SCOPED_TRACE(row.Asset);
        const auto& shapes = Interior::ItemShapes();
        auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const auto& s) { return s.asset == row.Asset; });
        // Fatal as well, since shape is dereferenced below and end() must not be.
        ASSERT_NE(shape, shapes.end());  // not the plain box of its type
        EXPECT_EQ(shape->type, row.InteriorType);
        auto made = InstantiateInteriorAsset(InteriorItemMaster::InteriorItemPathRoot + row.Asset,
                                             engine::Ref<engine::SceneObject>(holder));
        // The object is made over several frames, so the engine is stepped, ten frames at most,
        // before Result is read.
        ASSERT_TRUE(RunUntil([&] { return made.IsDone(); }, 10));
        auto* object = made.Result();
        ASSERT_NE(object, nullptr);
        auto* collider = object->GetComponentInChildren<engine::nav::BoxCollider>(true);
        ASSERT_NE(collider, nullptr);
        // The footprint; a rug's box is raised to the cats' probe height.
        EXPECT_EQ(collider->size.x, shape->size.x);
        EXPECT_EQ(collider->size.z, shape->size.z);
    }
}
