#pragma once
// The room's assets: the objects of the interior items, the cats and the
// gift objects, as object templates listed in a catalogue of their own, and
// the load that puts one under a parent.
//
//   RegisterInteriorAssets();                                  // the room scene does it
//   auto* made = co_await InstantiateInteriorAsset("InteriorItem/itr1001a", holder);
//
// Keys resolve only through the asset store's catalogues: a key that no
// catalogue lists as an object template fails the load (logged); nothing is
// ever made of a key's text.
//
// The item objects are boxes of the item's real footprint (ItemShapes), on
// the "InteriorItem" layer: a model, a trigger collider, the context with
// the cats' slots, the item's animators and the display box.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "master/InteriorItemMaster.h"

namespace engine {
class SceneObject;
struct AnimatorController;
namespace ui {
class Sprite;
}
}  // namespace engine

namespace Interior {

// The shape of an item's object: the box (width, height, depth) and the cats'
// slots. The object's origin is where the room puts it: the middle of the
// bottom for floor items and rugs, the middle of the back for wall items, the
// middle of the top for ceiling items.
struct ItemShape {
    struct Slot {
        engine::Vec3 pivot;  // from the object's origin
        int direction = 0;   // an Interior::ActionDirection value
    };
    std::string asset;
    ::InteriorType type = ::InteriorType::Floor;
    engine::Vec3 size{1, 1, 1};
    std::vector<Slot> slots;
    int animators = 0;
    engine::Color color = engine::Color::White();
};

// The shapes of the shipped interior items (papers have none).
const std::vector<ItemShape>& ItemShapes();
// The shape of an asset; a plain box of its type when the list has none.
ItemShape ShapeOf(const std::string& asset, ::InteriorType type);

// The cats of the room, in cat id order (0 Tove … 4 Kelda).
const std::vector<std::string>& CatAssetKeys();

// The room's own templates: a placed object's holder, an area, a partition.
inline constexpr const char* kInteriorObjectTemplate = "Room/InteriorObject";
inline constexpr const char* kAreaTemplate = "Room/Area";
inline constexpr const char* kPartitionTemplate = "Room/Partition";
// The area's surfaces in its own space (centred on its origin, 30 wide).
inline constexpr engine::Vec3 kFloorCenter{0, -0.05f, 4.1f}, kFloorSize{30, 0.1f, 14.2f};
inline constexpr engine::Vec3 kWallCenter{0, 7.2f, 11.3f}, kWallSize{30, 14.4f, 0.2f};
inline constexpr engine::Vec3 kCeilCenter{0, 14.45f, 4.1f}, kCeilSize{30, 0.1f, 14.2f};

// Registers the object templates of every interior item of the master table
// (and of the shapes list), of the cats and of the gift objects of the
// gift-item table, and a catalogue that lists them. Safe to call again.
void RegisterInteriorAssets();
// Every template key RegisterInteriorAssets lists.
std::vector<std::string> InteriorTemplateKeys();

// A sprite the room's templates and screens show, by key, from the shipped
// catalogues; a picture-less sprite of that size where none lists it (tests).
std::shared_ptr<const engine::ui::Sprite> RoomSprite(std::string_view key, engine::Vec2 size);

}  // namespace Interior

// Makes the object template of `key` under `parent`, a frame later as a load
// would. Nullptr (logged) when no catalogue lists the key as an object
// template, when its template is missing, or when the parent was destroyed
// meanwhile (then nothing is made).
engine::Task<engine::SceneObject*> InstantiateInteriorAsset(std::string key, engine::Ref<engine::SceneObject> parent);
