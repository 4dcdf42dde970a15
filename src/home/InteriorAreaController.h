#pragma once
// The room's areas and partition walls.
//
//   InteriorAreaController       one area: a floor, a back wall and a ceiling,
//                                each a mesh with its collider (the "Frame"
//                                surfaces) and its own paper texture
//   InteriorPartitionController  a wall between or at the end of the areas;
//                                its two sides carry the wall papers of the
//                                areas on either side (material 0 the left
//                                side, material 1 the right side), on the
//                                inner and the outer model alike
//
// Papers load as textures by key; each surface (and each partition side)
// keeps at most one load in flight: a newer request cancels the older one,
// so two quick changes end with the second paper whatever order the loads
// finish in. A failed or cancelled load changes nothing; a load that ends
// after its area or partition was destroyed is dropped.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Cancellation.h"
#include "server/bodies/GameBodies.h"

namespace engine {
namespace render {
class MeshRenderer;
}
namespace nav {
class BoxCollider;
}
}  // namespace engine

class InteriorAreaController : public engine::Component {
public:
    using PlacedItem = TN::Network::InteriorPlacementResponseBody::Item;

    /* SET BY THE TEMPLATE */
    engine::Ref<engine::render::MeshRenderer> floorRenderer;
    engine::Ref<engine::render::MeshRenderer> wallRenderer;
    engine::Ref<engine::render::MeshRenderer> ceilRenderer;
    // Taken from the renderers' objects when the area wakes.
    engine::Ref<engine::nav::BoxCollider> floorCollider;
    engine::Ref<engine::nav::BoxCollider> wallCollider;
    engine::Ref<engine::nav::BoxCollider> ceilCollider;

    int Index() const { return index_; }
    const std::optional<PlacedItem>& FloorItem() const { return floorItem_; }
    const std::optional<PlacedItem>& WallItem() const { return wallItem_; }
    const std::optional<PlacedItem>& CeilItem() const { return ceilItem_; }

    // The three papers (none: the default paper), then the index.
    void Initialize(std::optional<PlacedItem> floorItem, std::optional<PlacedItem> wallItem,
                    std::optional<PlacedItem> ceilItem, int index);
    // Stores the placement and loads its texture (the default paper for none).
    void ReplaceFloorPaper(std::optional<PlacedItem> item);
    void ReplaceWallPaper(std::optional<PlacedItem> item);
    void ReplaceCeilPaper(std::optional<PlacedItem> item);
    // The shown paper's master id; 0 for the default paper.
    std::uint32_t GetFloorPaperId() const { return floorItem_ ? floorItem_->mstItemId : 0; }
    std::uint32_t GetWallPaperId() const { return wallItem_ ? wallItem_->mstItemId : 0; }
    std::uint32_t GetCeilPaperId() const { return ceilItem_ ? ceilItem_->mstItemId : 0; }
    void SetColliderEnabled(bool floor, bool wall, bool ceil);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadPaper(engine::Ref<engine::render::MeshRenderer> renderer, std::optional<engine::CancellationSource>& cts,
                   std::string key);

    int index_ = 0;
    std::optional<PlacedItem> floorItem_, wallItem_, ceilItem_;
    std::optional<engine::CancellationSource> floorPaperLoadCts, wallPaperLoadCts, ceilPaperLoadCts;
};

class InteriorPartitionController : public engine::Component {
public:
    /* SET BY THE TEMPLATE */
    engine::Ref<engine::render::MeshRenderer> outMeshRenderer;  // an end wall
    engine::Ref<engine::render::MeshRenderer> inMeshRenderer;   // a wall between two areas
    bool isInnerWall = false;

    bool IsInnerWall() const { return isInnerWall; }
    // A change switches the model.
    void SetIsInnerWall(bool value);
    void SwitchModel();
    // Side 0 is the left side, 1 the right side; id 0 is the default paper.
    void SetWallPaper(int materialIndex, std::uint32_t id);
    void SetRightWallPaper(std::uint32_t id) { SetWallPaper(1, id); }
    void SetLeftWallPaper(std::uint32_t id) { SetWallPaper(0, id); }
    // The paper last asked for on a side (0 the default).
    std::uint32_t WallPaperId(int materialIndex) const;

protected:
    void Awake() override { SwitchModel(); }
    void OnDestroy() override;

private:
    std::array<std::optional<engine::CancellationSource>, 2> ctSources;
    std::array<std::uint32_t, 2> paperIds_{};
};

// The texture key of a paper of each surface: the master's path, the
// default paper's for id 0, for a row of another kind and for an id the
// table does not have (logged).
std::string FloorPaperKey(std::uint32_t id);
std::string WallPaperKey(std::uint32_t id);
std::string CeilPaperKey(std::uint32_t id);
