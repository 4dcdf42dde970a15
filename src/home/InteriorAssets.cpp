/*
 * Builds the room's furniture, cats, gifts, areas and partitions in code from shape tables and
 * master rows, without authored template files. RegisterInteriorAssets ties asset keys to builder
 * functions and then lists the keys in the asset store. InstantiateInteriorAsset accepts a key
 * only when both the store and the template registry know it, so registration has to come first. A
 * builder gets a bare root object, adds children and components, and fills in the Refs that the
 * room's controllers work through. Materials are shared between builders by name.
 */
#include "home/InteriorAssets.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/Physics.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tasks/Scheduler.h"
#include "home/InteriorAreaController.h"
#include "home/InteriorCatController.h"
#include "home/InteriorRoomRangeDefines.h"
#include "home/InteriorUserItemController.h"
#include "home/HomeAnimations.h"
#include "master/GiftItemMaster.h"
#include "shop/GiftItemController.h"

namespace Interior {

namespace {

using engine::Vec3;
using engine::render::Material;
using engine::render::Mesh;
using engine::render::MeshRenderer;

// Slots in the shape table carry their direction as a plain number; BuildItem casts it back to
// ActionDirection.
constexpr int kRight = static_cast<int>(ActionDirection::Right);
constexpr int kLeft = static_cast<int>(ActionDirection::Left);
constexpr int kNone = static_cast<int>(ActionDirection::None);

struct CatSpec {
    const char* key;
    const char* name;
    engine::Color color;
};
// The order matters: a cat's position here becomes its charaIndex, so moving a row renumbers the
// cats.
const CatSpec kCats[] = {
    {"InteriorCat/cat_tove", "cat_tove", {0.95f, 0.75f, 0.45f, 1}},
    {"InteriorCat/cat_orla", "cat_orla", {0.55f, 0.55f, 0.6f, 1}},
    {"InteriorCat/cat_nanse", "cat_nanse", {0.95f, 0.95f, 0.92f, 1}},
    {"InteriorCat/cat_pell", "cat_pell", {0.35f, 0.3f, 0.3f, 1}},
    {"InteriorCat/cat_kelda", "cat_kelda", {0.9f, 0.55f, 0.35f, 1}},
};

std::shared_ptr<Material> SharedMaterial(const std::string& name, engine::Color color)
{
    // The name alone is the cache key, and the colour counts only on the first request. Two
    // callers that share a name must therefore pass the same colour, as BuildItem and BuildHolder
    // do for Item/DisplayBox.
    static std::map<std::string, std::shared_ptr<Material>> materials;
    auto& m = materials[name];
    if (!m) m = Material::Make(name, color);
    return m;
}

MeshRenderer* AddBox(engine::SceneObject& object, Vec3 center, Vec3 size, std::shared_ptr<Material> material)
{
    auto* r = object.AddComponent<MeshRenderer>();
    r->mesh = Mesh::MakeBox(center, size);
    r->SetSharedMaterial(std::move(material));
    return r;
}

// Where the box of a shape lies from the object's origin.
Vec3 BoxCenter(const ItemShape& shape)
{
    // The origin is the point of attachment. A wall item 0.3 deep is centred at z -0.15 and
    // reaches from -0.3 to 0, a ceiling item 2 high hangs from 0 down to -2, and anything else
    // stands on y 0, so a table 1.4 high is centred at 0.7.
    switch (shape.type) {
    case InteriorType::Wall: return {0, 0, -shape.size.z / 2};
    case InteriorType::Ceiling: return {0, -shape.size.y / 2, 0};
    default: return {0, shape.size.y / 2, 0};
    }
}

void BuildItem(engine::SceneObject& root, const ItemShape& shape)
{
    root.SetLayer(kInteriorItemLayer);
    auto* modifier = root.AddComponent<engine::nav::NavMeshModifier>();
    Vec3 center = BoxCenter(shape);

    auto* model = root.CreateChild("Model");
    model->SetLayer(kInteriorItemLayer);
    AddBox(*model, center, shape.size, SharedMaterial("Item/" + shape.asset, shape.color));

    // The overlap box: a rug's reaches the height of the cats' probe rays.
    auto* colliderObject = root.CreateChild("Collider");
    colliderObject->SetLayer(kInteriorItemLayer);
    auto* collider = colliderObject->AddComponent<engine::nav::BoxCollider>();
    // A trigger reports overlaps without pushing other bodies.
    collider->isTrigger = true;
    collider->center = center;
    collider->size = shape.size;
    // A rug's own box would be 0.05 high; the collider runs from y 0 to 0.3 instead, while the
    // visible model stays flat.
    if (shape.type == InteriorType::Rug) {
        collider->size.y = 0.3f;
        collider->center.y = 0.15f;
    }

    auto* contextObject = root.CreateChild("Context");
    auto* context = contextObject->AddComponent<InteriorItemContext>();
    context->navMeshModifier = engine::Ref<engine::nav::NavMeshModifier>(modifier);
    auto* boxObject = contextObject->CreateChild("DisplayBox");
    // Adding 0.2 to the size around the same centre leaves a margin of 0.1 beyond each face of the
    // model.
    auto* displayBox =
        AddBox(*boxObject, center, shape.size + Vec3{0.2f, 0.2f, 0.2f}, SharedMaterial("Item/DisplayBox", {0.4f, 0.9f, 0.5f, 0.35f}));
    displayBox->sortingOrder = 1;  // see-through: drawn over the solid objects
    context->displayBox = engine::Ref<MeshRenderer>(displayBox);
    auto* pivot = contextObject->CreateChild("UIPivot");
    // The pivot sits 0.5 above the top of the box: for a table 1.4 high that is 0.7 + 0.7 + 0.5 =
    // 1.9.
    pivot->GetTransform().localPosition = center + Vec3{0, shape.size.y / 2 + 0.5f, 0};
    context->uiPivot = engine::Ref<engine::SceneObject>(pivot);
    // The animators: one drives every slot, or each slot has its own. A
    // slot's pivot and the heart that follows its cat lie below the animator
    // that drives it.
    std::vector<engine::SceneObject*> actions;
    for (int i = 0; i < shape.animators; ++i) actions.push_back(contextObject->CreateChild("Action" + std::to_string(i)));
    // With one action object all slots go under it, so both sofa seats land in Action0. With
    // several, slot i goes under action i, as the table's second seat does under Action1. A slot
    // without an action, or an item with no animators, falls back to the context object.
    auto driver = [&](size_t slot) {
        if (actions.size() == 1) return actions.front();
        return slot < actions.size() ? actions[slot] : contextObject;
    };
    // Action contexts and heart followers are appended in the same pass, so index i means the same
    // slot in both lists.
    for (size_t i = 0; i < shape.slots.size(); ++i) {
        auto* parent = driver(i);
        auto* slot = parent->CreateChild("Slot" + std::to_string(i));
        slot->GetTransform().localPosition = shape.slots[i].pivot;
        context->actionContexts.push_back(
            {engine::Ref<engine::SceneObject>(slot), static_cast<ActionDirection>(shape.slots[i].direction)});
        context->traceTargetTransforms.emplace_back(AddCatFollower(*parent, "Heart" + std::to_string(i), *parent));
    }
    for (size_t i = 0; i < actions.size(); ++i) {
        auto* animator = actions[i]->AddComponent<engine::Animator>();
        const bool shared = actions.size() == 1;
        // The arguments follow the split made by driver: a shared animator gets 0 and the slot
        // count, so the tower passes 0 and 3, while separate ones get their own index and 1, so
        // the table passes 0, 1 and then 1, 1.
        animator->SetController(ItemActionAnimation(shared ? 0 : static_cast<int>(i),
                                                    shared ? static_cast<int>(shape.slots.size()) : 1));
        // Starts disabled, so the action does not play until other code enables the animator.
        animator->SetEnabled(false);
        context->animators.emplace_back(animator);
    }
}

// The agent and animator are added before the cat controller so that its Refs can point at them.
// The index is stored as charaIndex and must match the cat's place in CatAssetKeys.
void BuildCat(engine::SceneObject& root, const CatSpec& spec, int index)
{
    auto* agent = root.AddComponent<engine::nav::NavMeshAgent>();
    auto* bodyAnimator = root.AddComponent<engine::Animator>();
    bodyAnimator->SetController(CatBodyAnimation());
    auto* cat = root.AddComponent<InteriorCatController>();
    cat->animator = engine::Ref<engine::Animator>(bodyAnimator);
    cat->agent = engine::Ref<engine::nav::NavMeshAgent>(agent);
    cat->walkSpeed = 1.5f;
    cat->runSpeed = 3.0f;
    cat->charaIndex = index;

    auto* animRoot = root.CreateChild("AnimRoot");
    cat->animRoot = engine::Ref<engine::SceneObject>(animRoot);
    auto* library = animRoot->AddComponent<engine::media::SpriteLibrary>();
    // Both library assets use the same category and label, Body and Idle. Swapping the asset
    // therefore changes the picture while the resolver's setting stays as it is.
    auto normal = std::make_shared<engine::media::SpriteLibraryAsset>();
    const std::string sprite = std::string("InteriorCat/Sprite/") + spec.name;
    normal->AddEntry("Body", "Idle", RoomSprite(sprite, {120, 120}));
    auto mirrored = std::make_shared<engine::media::SpriteLibraryAsset>();
    mirrored->AddEntry("Body", "Idle", RoomSprite(sprite + "_mirror", {120, 120}));
    library->SetSpriteLibraryAsset(normal);

    auto* body = animRoot->CreateChild("Body");
    body->GetTransform().localPosition = {0, 0.6f, 0};
    body->AddComponent<engine::render::SpriteRenderer>();
    body->AddComponent<engine::media::SpriteResolver>()->SetCategoryAndLabel("Body", "Idle");
    auto* inversion = body->AddComponent<InteriorCatInversionController>();
    inversion->spriteLibrary = engine::Ref<engine::media::SpriteLibrary>(library);
    // The order is fixed by position: index 0 is the normal picture, index 1 the mirrored one.
    inversion->spriteLibraryAssets = {normal, mirrored};
}

void BuildGift(engine::SceneObject& root, const GiftItem& item)
{
    auto* gift = root.AddComponent<GiftItemController>();
    auto* model = root.CreateChild("Model");
    AddBox(*model, {0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, SharedMaterial("Gift/" + item.Asset, {0.95f, 0.45f, 0.6f, 1}));
    auto* animator = root.AddComponent<engine::Animator>();
    animator->SetController(GiftAnimation());
    animator->SetEnabled(false);
    gift->animator = engine::Ref<engine::Animator>(animator);
    auto* pivot = root.CreateChild("ActionPivot");
    // The box reaches 0.3 from the centre, so the pivot at 0.9 stands 0.6 clear of its side.
    pivot->GetTransform().localPosition = {0.9f, 0, 0};
    gift->actionPivot = engine::Ref<engine::SceneObject>(pivot);
    gift->traceTargetTransforms.emplace_back(AddCatFollower(root, "Heart0", root));
}

// The holder has no model of its own; it carries the two display box materials, one for an
// overlapping position and one for a position where the item can be fixed. The second is the same
// shared object BuildItem gives its display boxes.
void BuildHolder(engine::SceneObject& root)
{
    root.SetLayer(kInteriorItemLayer);
    auto* holder = root.AddComponent<InteriorUserItemController>();
    holder->overlappedMaterial = SharedMaterial("Item/DisplayBox/Overlapped", {0.95f, 0.25f, 0.25f, 0.45f});
    holder->fixabledMaterial = SharedMaterial("Item/DisplayBox", {0.4f, 0.9f, 0.5f, 0.35f});
}

void BuildArea(engine::SceneObject& root)
{
    auto* area = root.AddComponent<InteriorAreaController>();
    // The mesh and the collider take the same centre and size, so what is seen is what is hit. The
    // collider must sit on the renderer's own object, because InteriorAreaController::Awake looks
    // for it there.
    auto surface = [&](const char* name, Vec3 center, Vec3 size, bool obstacle) {
        auto* object = root.CreateChild(name);
        object->SetLayer(kFrameLayer);
        auto* renderer = AddBox(*object, center, size, SharedMaterial("Room/Paper", engine::Color::White()));
        renderer->sortingOrder = -1;  // the room's shell: behind everything in it
        auto* collider = object->AddComponent<engine::nav::BoxCollider>();
        collider->center = center;
        collider->size = size;
        // The wall and the ceiling get a modifier and the floor does not.
        if (obstacle) object->AddComponent<engine::nav::NavMeshModifier>();
        return engine::Ref<MeshRenderer>(renderer);
    };
    area->floorRenderer = surface("Floor", kFloorCenter, kFloorSize, false);
    area->wallRenderer = surface("Wall", kWallCenter, kWallSize, true);
    area->ceilRenderer = surface("Ceil", kCeilCenter, kCeilSize, true);
}

// A partition's model: material 0 on its left side, material 1 on its right
// side, facing the area on that side.
MeshRenderer* AddWall(engine::SceneObject& object, Vec3 center, Vec3 size, const std::shared_ptr<Material>& paper)
{
    auto* r = object.AddComponent<MeshRenderer>();
    auto mesh = Mesh::MakeBox(center, size);
    // Index 1 here is the side that SetRightWallPaper addresses, so the face and the paper side
    // must change together.
    mesh->SetFaceMaterial(Mesh::Face::Right, 1);
    r->mesh = std::move(mesh);
    // Two entries are needed even though both start as the same paper, since SetWallPaper asks for
    // materials 0 and 1 separately.
    r->SetSharedMaterials({paper, paper});
    return r;
}

void BuildPartition(engine::SceneObject& root)
{
    auto* partition = root.AddComponent<InteriorPartitionController>();
    root.AddComponent<engine::nav::NavMeshModifier>();
    auto paper = SharedMaterial("Room/Paper", engine::Color::White());
    // The outer wall covers z -3 to 11.2 and the inner one 5.2 to 11.2: both end at the same back
    // edge, and the inner wall leaves the front 8.2 units open. A height of 14.4 centred at 7.2
    // puts both on y 0.
    auto* out = AddWall(*root.CreateChild("Outer"), {0, 7.2f, 4.1f}, {1, 14.4f, 14.2f}, paper);
    // An inner wall stands at the back half: the cats pass in front of it.
    auto* in = AddWall(*root.CreateChild("Inner"), {0, 7.2f, 8.2f}, {0.6f, 14.4f, 6}, paper);
    partition->outMeshRenderer = engine::Ref<MeshRenderer>(out);
    partition->inMeshRenderer = engine::Ref<MeshRenderer>(in);
}

void AddTemplateCatalog(const std::vector<std::string>& keys)
{
    auto& store = engine::assets::AssetStore::Shared();
    nlohmann::json entries = nlohmann::json::array();
    // Keys the store can already locate are left out, so a repeated call adds just the new ones,
    // or returns early when there are none.
    for (const auto& key : keys)
        if (!store.Locate(key)) entries.push_back({{"key", key}, {"kind", "template"}, {"labels", {"RoomAssets"}}});
    if (entries.empty()) return;
    std::string error;
    auto catalog = engine::assets::Catalog::Parse(nlohmann::json{{"version", 1}, {"entries", entries}}.dump(), "", &error);
    // On a parse error the store is left unchanged, and keys missing from it will later be refused
    // by InstantiateInteriorAsset.
    if (!catalog) {
        engine::Log::Error("部屋: テンプレートの目録を作れません: {}", error);
        return;
    }
    store.AddCatalog(std::move(*catalog));
}

}  // namespace

// Each row gives asset, type, size, slots, animator count and colour. The animator count should be
// 0 without slots, 1 for a shared animator, or equal to the slot count. A slot's pivot is measured
// from the item's origin: the table is 4 wide, so its cats at -2.6 and 2.6 stand 0.6 beyond the
// ends, facing inwards.
const std::vector<ItemShape>& ItemShapes()
{
    static const std::vector<ItemShape> shapes = {
        // A table: a cat at each end, each with its own animator.
        {"itr1001a", InteriorType::Floor, {4, 1.4f, 2.4f}, {{{-2.6f, 0, 0}, kRight}, {{2.6f, 0, 0}, kLeft}}, 2,
         {0.72f, 0.52f, 0.32f, 1}},
        // A sofa: two seats on one animator, so the cats sit down together.
        {"itr1002a", InteriorType::Floor, {5, 1.6f, 2}, {{{-1.2f, 1.0f, -0.2f}, kNone}, {{1.2f, 1.0f, -0.2f}, kNone}}, 1,
         {0.86f, 0.45f, 0.55f, 1}},
        // A cat tower: three floors on one animator.
        {"itr1003a", InteriorType::Floor, {2, 4.5f, 2},
         {{{0, 1.5f, -1.2f}, kNone}, {{0, 3.0f, -1.2f}, kNone}, {{0, 4.5f, 0}, kNone}}, 1, {0.8f, 0.7f, 0.55f, 1}},
        {"itr2001a", InteriorType::Wall, {1.5f, 1.5f, 0.3f}, {}, 0, {0.95f, 0.95f, 0.9f, 1}},
        {"itr2002a", InteriorType::Wall, {2, 3, 0.1f}, {}, 0, {0.4f, 0.6f, 0.95f, 1}},
        // Rugs: one cat, or two each on its own animator.
        {"itr3001a", InteriorType::Rug, {4, 0.05f, 4}, {{{0, 0.05f, 0}, kNone}}, 1, {0.6f, 0.8f, 0.9f, 1}},
        {"itr3002a", InteriorType::Rug, {5, 0.05f, 3}, {{{-1.2f, 0.05f, 0}, kRight}, {{1.2f, 0.05f, 0}, kLeft}}, 2,
         {0.95f, 0.8f, 0.6f, 1}},
        {"itr5001a", InteriorType::Ceiling, {1.2f, 2, 1.2f}, {}, 0, {1, 0.9f, 0.5f, 1}},
        {"itr5002a", InteriorType::Ceiling, {3, 2.5f, 3}, {}, 0, {1, 0.85f, 0.3f, 1}},
    };
    return shapes;
}

ItemShape ShapeOf(const std::string& asset, ::InteriorType type)
{
    for (const auto& s : ItemShapes())
        if (s.asset == asset) return s;
    ItemShape plain;
    plain.asset = asset;
    plain.type = type;
    // Rugs stay flat and wall items thin, so that BoxCenter still places them properly; floor and
    // ceiling items become cubes of 2.
    plain.size = type == InteriorType::Rug ? Vec3{3, 0.05f, 3} : type == InteriorType::Wall ? Vec3{2, 2, 0.2f} : Vec3{2, 2, 2};
    plain.color = {0.8f, 0.8f, 0.8f, 1};
    return plain;
}

const std::vector<std::string>& CatAssetKeys()
{
    // Built once, in the order of kCats, so a key's index here equals the charaIndex of the cat it
    // builds.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& c : kCats) k.push_back(c.key);
        return k;
    }();
    return keys;
}

std::shared_ptr<const engine::ui::Sprite> RoomSprite(std::string_view key, engine::Vec2 size)
{
    // A shipped picture is used as it is; the size applies only to the blank sprite made when
    // there is none.
    if (auto shipped = engine::assets::ShippedSprite(key)) return shipped;
    auto slash = key.rfind('/');
    // The blank sprite is named after the last path part: InteriorCat/Sprite/cat_tove gives
    // cat_tove. A key without a slash is used whole.
    std::string name(slash == std::string_view::npos ? key : key.substr(slash + 1));
    return std::make_shared<const engine::ui::Sprite>(name, size);
}

std::vector<std::string> InteriorTemplateKeys()
{
    std::vector<std::string> keys = {kInteriorObjectTemplate, kAreaTemplate, kPartitionTemplate};
    auto addItem = [&](const std::string& asset) {
        std::string key = InteriorItemMaster::InteriorItemPathRoot + asset;
        // A master row may name an asset that ItemShapes already lists, and the search keeps such
        // a key from entering twice.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    };
    for (const auto& s : ItemShapes()) addItem(s.asset);
    // A table without rows is skipped. Papers are left out because they load as textures, not as
    // objects.
    if (auto rows = InteriorItemMaster::Instance().Items)
        for (const auto& row : *rows)
            if (!InteriorItemMaster::IsPaper(row.InteriorType)) addItem(row.Asset);
    for (const auto& key : CatAssetKeys()) keys.push_back(key);
    if (auto rows = GiftItemMaster::Instance().Items)
        for (const auto& row : *rows) keys.push_back(GiftItemMaster::GetPath(row));
    return keys;
}

// Master rows contribute only if their tables are filled when this runs. A later call picks up
// rows that were absent before, since known keys are skipped both here and in the catalog.
void RegisterInteriorAssets()
{
    DefineRoomLayers();
    auto& templates = engine::assets::ObjectTemplates::Shared();
    auto registerOnce = [&](const std::string& key, engine::assets::ObjectTemplates::Builder builder) {
        // The first builder registered for a key stays; a later one for the same key is dropped.
        if (!templates.Contains(key)) templates.Register(key, std::move(builder));
    };
    registerOnce(kInteriorObjectTemplate, BuildHolder);
    registerOnce(kAreaTemplate, BuildArea);
    registerOnce(kPartitionTemplate, BuildPartition);
    for (const auto& s : ItemShapes())
        registerOnce(InteriorItemMaster::InteriorItemPathRoot + s.asset, [s](engine::SceneObject& root) { BuildItem(root, s); });
    if (auto rows = InteriorItemMaster::Instance().Items)
        for (const auto& row : *rows) {
            if (InteriorItemMaster::IsPaper(row.InteriorType)) continue;
            ItemShape shape = ShapeOf(row.Asset, row.InteriorType);
            // The shape is a local of this loop pass, so the builder keeps its own copy for when
            // it runs.
            registerOnce(InteriorItemMaster::InteriorItemPathRoot + row.Asset,
                         [shape](engine::SceneObject& root) { BuildItem(root, shape); });
        }
    for (size_t i = 0; i < std::size(kCats); ++i) {
        const CatSpec& spec = kCats[i];
        // The spec can be captured by reference because kCats is static; the loop index has to be
        // copied.
        registerOnce(spec.key, [&spec, i](engine::SceneObject& root) { BuildCat(root, spec, static_cast<int>(i)); });
    }
    // The builder copies the row, so it does not depend on the master table staying in place.
    if (auto rows = GiftItemMaster::Instance().Items)
        for (const auto& row : *rows)
            registerOnce(GiftItemMaster::GetPath(row), [row](engine::SceneObject& root) { BuildGift(root, row); });
    // The key list repeats the sources registered above; a new kind of template must be added in
    // both places, or InstantiateInteriorAsset will refuse it.
    AddTemplateCatalog(InteriorTemplateKeys());
}

}  // namespace Interior

engine::Task<engine::SceneObject*> InstantiateInteriorAsset(std::string key, engine::Ref<engine::SceneObject> parent)
{
    const auto* entry = engine::assets::AssetStore::Shared().Locate(key);
    // Settled before the wait, so the entry pointer is not used after the coroutine resumes.
    bool known = entry && entry->kind == engine::assets::AssetKind::Template &&
                 engine::assets::ObjectTemplates::Shared().Contains(key);
    // The wait comes before the error check, so an unknown key also reports its failure after the
    // suspension.
    co_await engine::NextFrame();
    if (!known) {
        engine::Log::Error("部屋: アセット '{}' はありません", key);
        co_return nullptr;
    }
    // The parent is looked up only now because it may have gone away during the wait. That case
    // returns null without a log line, so callers must check the result.
    auto* p = parent.Get();
    if (!p || p->IsDestroying()) co_return nullptr;
    co_return engine::assets::ObjectTemplates::Shared().Instantiate(key, *p);
}
