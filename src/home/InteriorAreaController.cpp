/*
 * Turns placed paper items and wall paper ids into texture keys, loads the textures and puts them
 * on the materials of a room's areas and partition walls. A request records the new paper first,
 * then goes through LoadTexture, which replaces the surface's cancellation source and hands the
 * finished sprite to a callback. The callbacks hold a Ref to their component and test it before
 * touching anything, since a load can outlive the object that asked for it.
 */
#include "home/InteriorAreaController.h"

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/nav/Physics.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "home/InteriorRoomRangeDefines.h"
#include "master/InteriorItemMaster.h"
#include "ui/assets/InteriorAssetLoader.h"

namespace {

using SpritePtr = std::shared_ptr<const engine::ui::Sprite>;

// Cancels the side's pending load and starts a new one with a fresh source.
void LoadTexture(const std::string& key, std::optional<engine::CancellationSource>& cts,
                 std::function<void(SpritePtr)> apply)
{
    // The old load has to be cancelled before emplace, which replaces the source and leaves no way
    // to reach that load.
    if (cts) cts->Cancel();
    cts.emplace();
    InteriorAssetLoader::Load<engine::ui::Sprite>(key, cts->Token(), nullptr, nullptr, std::move(apply), nullptr);
}

// The member pointer picks the surface's lookup, so floor, wall and ceiling share one fallback
// rule. The default id skips the table, and an id whose lookup yields nothing ends at the same
// root plus default asset.
std::string PaperKey(std::optional<std::string> (InteriorItemMaster::*find)(std::uint32_t) const, const char* root,
                     const char* defaultAsset, std::uint32_t id)
{
    if (id != InteriorItemMaster::DefaultPaperId)
        if (auto key = (InteriorItemMaster::Instance().*find)(id)) return *key;
    return std::string(root) + defaultAsset;
}

}  // namespace

std::string FloorPaperKey(std::uint32_t id)
{
    return PaperKey(&InteriorItemMaster::FindFloorPaperPath, InteriorItemMaster::FloorPaperPathRoot,
                    InteriorItemMaster::DefaultFloorPaperPath, id);
}
std::string WallPaperKey(std::uint32_t id)
{
    return PaperKey(&InteriorItemMaster::FindWallPaperPath, InteriorItemMaster::WallPaperPathRoot,
                    InteriorItemMaster::DefaultWallPaperPath, id);
}
std::string CeilPaperKey(std::uint32_t id)
{
    return PaperKey(&InteriorItemMaster::FindCeilPaperPath, InteriorItemMaster::CeilPaperPathRoot,
                    InteriorItemMaster::DefaultCeilPaperPath, id);
}

void Interior::DefineRoomLayers()
{
    engine::nav::LayerMask::SetLayerName(kFrameLayer, kFrameLayerName);
    engine::nav::LayerMask::SetLayerName(kInteriorItemLayer, kInteriorItemLayerName);
}

/* ------------------------------------------------------------ area */

void InteriorAreaController::Awake()
{
    // A missing renderer gives an empty Ref, which SetColliderEnabled later skips.
    auto colliderOf = [](const engine::Ref<engine::render::MeshRenderer>& r) {
        return engine::Ref<engine::nav::BoxCollider>(r ? r->GetComponent<engine::nav::BoxCollider>() : nullptr);
    };
    floorCollider = colliderOf(floorRenderer);
    wallCollider = colliderOf(wallRenderer);
    ceilCollider = colliderOf(ceilRenderer);
}

void InteriorAreaController::OnDestroy()
{
    // A source exists only while a load is pending or after one that never reached its callback,
    // so empty slots are passed over.
    for (auto* cts : {&floorPaperLoadCts, &wallPaperLoadCts, &ceilPaperLoadCts})
        if (*cts) (*cts)->Cancel();
}

void InteriorAreaController::Initialize(std::optional<PlacedItem> floorItem, std::optional<PlacedItem> wallItem,
                                        std::optional<PlacedItem> ceilItem, int index)
{
    ReplaceFloorPaper(std::move(floorItem));
    ReplaceWallPaper(std::move(wallItem));
    ReplaceCeilPaper(std::move(ceilItem));
    index_ = index;
}

void InteriorAreaController::LoadPaper(engine::Ref<engine::render::MeshRenderer> renderer,
                                       std::optional<engine::CancellationSource>& cts, std::string key)
{
    engine::Ref<InteriorAreaController> self(this);
    // The slot is a member of this area, so the pointer may be followed only after the callback
    // has seen that self still stands.
    auto* slot = &cts;
    LoadTexture(key, cts, [self, renderer, slot](SpritePtr texture) {
        if (!self) return;
        if (auto* r = renderer.Get())
            if (auto* material = r->GetMaterial()) material->mainTexture = std::move(texture);
        // Clearing the source marks the surface as idle, so neither the next request nor OnDestroy
        // cancels a finished load.
        slot->reset();
    });
}

void InteriorAreaController::ReplaceFloorPaper(std::optional<PlacedItem> item)
{
    // Stored before the load because GetFloorPaperId reads it: with no item the id is 0 and the
    // key is the default paper's. Walls and ceilings follow the same order.
    floorItem_ = std::move(item);
    LoadPaper(floorRenderer, floorPaperLoadCts, FloorPaperKey(GetFloorPaperId()));
}

void InteriorAreaController::ReplaceWallPaper(std::optional<PlacedItem> item)
{
    wallItem_ = std::move(item);
    LoadPaper(wallRenderer, wallPaperLoadCts, WallPaperKey(GetWallPaperId()));
}

void InteriorAreaController::ReplaceCeilPaper(std::optional<PlacedItem> item)
{
    ceilItem_ = std::move(item);
    LoadPaper(ceilRenderer, ceilPaperLoadCts, CeilPaperKey(GetCeilPaperId()));
}

void InteriorAreaController::SetColliderEnabled(bool floor, bool wall, bool ceil)
{
    if (auto* c = floorCollider.Get()) c->SetEnabled(floor);
    if (auto* c = wallCollider.Get()) c->SetEnabled(wall);
    if (auto* c = ceilCollider.Get()) c->SetEnabled(ceil);
}

/* ------------------------------------------------------------ partition */

void InteriorPartitionController::SetIsInnerWall(bool value)
{
    // An equal value does no work; the first choice of model comes from Awake, which calls
    // SwitchModel itself.
    if (value == isInnerWall) return;
    isInnerWall = value;
    SwitchModel();
}

void InteriorPartitionController::SwitchModel()
{
    // The renderers' whole objects are switched, with opposite values, so the inner and outer
    // models are not shown together.
    if (auto* r = inMeshRenderer.Get()) r->Owner()->SetActive(isInnerWall);
    if (auto* r = outMeshRenderer.Get()) r->Owner()->SetActive(!isInnerWall);
}

void InteriorPartitionController::SetWallPaper(int materialIndex, std::uint32_t id)
{
    if (materialIndex < 0 || materialIndex > 1) {
        engine::Log::Warning("仕切り: 壁紙の面 {} はありません", materialIndex);
        return;
    }
    // Recorded before the load ends, so WallPaperId gives the requested id even while the texture
    // is pending or if it fails.
    paperIds_[static_cast<size_t>(materialIndex)] = id;
    engine::Ref<InteriorPartitionController> self(this);
    size_t side = static_cast<size_t>(materialIndex);
    LoadTexture(WallPaperKey(id), ctSources[side], [self, side](SpritePtr texture) {
        auto* p = self.Get();
        if (!p) return;
        // The hidden model is textured too, so a later SwitchModel needs no new load. The sprite
        // is copied rather than moved because both models take it.
        for (auto* r : {p->inMeshRenderer.Get(), p->outMeshRenderer.Get()})
            if (r)
                if (auto* material = r->GetMaterial(side)) material->mainTexture = texture;
    });
}

std::uint32_t InteriorPartitionController::WallPaperId(int materialIndex) const
{
    // A side outside 0 and 1 reads as 0, the same answer as the default paper.
    return materialIndex == 0 || materialIndex == 1 ? paperIds_[static_cast<size_t>(materialIndex)] : 0;
}

void InteriorPartitionController::OnDestroy()
{
    for (auto& cts : ctSources)
        if (cts) cts->Cancel();
}
