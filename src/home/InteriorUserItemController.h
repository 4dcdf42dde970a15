#pragma once
// A placed interior object of the room, and what the cats can do with it.
//
//   InteriorUserItemController  the holder made from a template by the room
//                               builder: loads the item's object into itself,
//                               knows its master row and placement, keeps
//                               itself inside its area when moved, truncates
//                               its position to three decimals, and tracks
//                               the other objects it overlaps
//   Interior::InteriorItemContext  inside the loaded object: the cats' action
//                               slots, the item's animators, the display box
//                               that frames it while edited
//
// Overlaps: a rug never conflicts with furniture, two rugs do; the holder is
// fixable exactly when it overlaps nothing. The display box shows the
// overlapped look while the object overlaps something.
//
// A load that fails (no such asset) leaves the holder without an object: it
// reports IsReady (so nothing waits for it for ever) and IsLoadFailed, and
// is logged.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/nav/Physics.h"
#include "master/InteriorItemMaster.h"
#include "server/bodies/GameBodies.h"
#include "ui/TraceTargetTransform.h"

namespace engine {
class Animator;
namespace render {
class MeshRenderer;
class Material;
}  // namespace render
namespace nav {
class NavMeshModifier;
}
}  // namespace engine
class InteriorCatController;

namespace Interior {

enum class ActionDirection {
    None = 0,   // the pivot keeps the rotation of the asset
    Right = 1,  // turned 180° about the vertical axis
    Left = 2,   // not turned
};

// One cat action slot of an item.
struct InteriorItemActionContext {
    engine::Ref<engine::SceneObject> PivotTransform;  // where the cat stands and acts
    ::Interior::ActionDirection ActionDirection = ::Interior::ActionDirection::None;
};

class InteriorItemContext : public engine::Component {
public:
    /* SET BY THE ASSET */
    engine::Ref<engine::SceneObject> uiPivot;  // where the edit menu anchors; none: the context's object
    engine::Ref<engine::nav::NavMeshModifier> navMeshModifier;
    engine::Ref<engine::render::MeshRenderer> displayBox;
    std::vector<InteriorItemActionContext> actionContexts;
    std::vector<engine::Ref<engine::Animator>> animators;
    std::vector<engine::Ref<TraceTargetTransform>> traceTargetTransforms;
    // The cat holding each slot, or none; one entry per slot from wake on.
    std::vector<engine::Ref<InteriorCatController>> charaSlots;

    engine::SceneObject* UIPivot() const;
    engine::nav::NavMeshModifier* NavMeshModifier() const { return navMeshModifier.Get(); }
    engine::render::MeshRenderer* DisplayBox() const { return displayBox.Get(); }
    const std::vector<InteriorItemActionContext>& ActionContexts() const { return actionContexts; }
    const std::vector<engine::Ref<engine::Animator>>& Animators() const { return animators; }
    const std::vector<engine::Ref<InteriorCatController>>& CharaSlots() const { return charaSlots; }

    // A free slot chosen uniformly; false with -1 when every slot is held.
    bool TryGetRandomUnusedActionContextIndex(int& index) const;
    // Records the cat (or none) in a slot; an index outside the slots does nothing.
    void SetUsed(InteriorCatController* usedChara, int index);
    // False as soon as a slot is free or its cat is not waiting on its pivot;
    // true for an item without slots.
    bool IsUsedFull() const;
    // One animator over more than one slot: the cats on it act together.
    bool IsSyncAnimation() const { return animators.size() == 1 && actionContexts.size() > 1; }
    // Animation events: a follower follows a named transform, or stops.
    void SetTraceTargetData(const TraceTargetAnimationEventData& eventData);
    void RemoveTraceTarget(int index);

protected:
    void Awake() override;
};

}  // namespace Interior

class InteriorUserItemController : public engine::Component, public engine::nav::ITriggerHandler {
public:
    using PlacedItem = TN::Network::InteriorPlacementResponseBody::Item;

    /* SET BY THE TEMPLATE */
    std::shared_ptr<engine::render::Material> overlappedMaterial;
    std::shared_ptr<engine::render::Material> fixabledMaterial;
    engine::Ref<engine::nav::BoxCollider> objectCollider;        // the loaded object's when not set
    engine::Ref<Interior::InteriorItemContext> context;          // the loaded object's when not set

    const InteriorItem& ItemInfo() const { return interiorItem; }
    const PlacedItem& PlaceItemInfo() const { return placeItemInfo; }
    engine::nav::BoxCollider* Collider() const { return objectCollider.Get(); }
    Interior::InteriorItemContext* Context() const { return context.Get(); }
    engine::SceneObject* ItemObject() const { return itemObject.Get(); }
    bool IsReady() const { return isReady_; }
    bool IsLoadFailed() const { return loadFailed_; }
    bool IsFixable() const;
    // The placed objects this one overlaps now.
    std::vector<InteriorUserItemController*> EnterItems() const;

    // Takes the placement and the master row and stands at the placement's
    // position at once; with load, the item's object is loaded into the holder.
    void Initialize(const PlacedItem& item, bool load);
    // Keeps the object inside area areaIndex by its type and bounds, then
    // truncates each coordinate to three decimals. The placement is not
    // changed (Commit does that).
    void SetPosition(engine::Vec3 position, int areaIndex);
    // Each coordinate truncated toward zero to `decimalPoint` decimals.
    static engine::Vec3 GetRoundVector3(engine::Vec3 value, int decimalPoint);
    // The placement at the object's world position with room number 0.
    PlacedItem CreateInteriorUserItem();
    // Drops destroyed objects from the overlap set.
    void ValidateEnterColliders();
    bool IsHitable(::InteriorType otherType) const;
    // Whether the two would overlap where they stand now, by the rules of the
    // overlap tracking (same layer, a rug only against a rug, boxes sharing
    // some volume); it needs no trigger step, so a new position is judged at once.
    bool Overlaps(const InteriorUserItemController& other) const;
    // Leaves every other object's overlap set (runs when destroyed).
    void RemoveThisOtherController();

    /* DISPLAY BOX */
    void SetDisplayBoxVisible(bool visible);
    bool IsDisplayBoxVisible() const;
    // The material the display box shows now.
    const engine::render::Material* DisplayBoxMaterial() const;

    void OnTriggerEnter(engine::nav::BoxCollider& other) override;
    void OnTriggerExit(engine::nav::BoxCollider& other) override;

protected:
    void OnDestroy() override { RemoveThisOtherController(); }

private:
    engine::Task<void> LoadObject(std::string key);
    InteriorUserItemController* OtherOf(engine::nav::BoxCollider& other) const;
    void SetDisplayBoxMaterial(const std::shared_ptr<engine::render::Material>& material);
    bool IsEditingItem() const;

    InteriorItem interiorItem;
    PlacedItem placeItemInfo;
    engine::Ref<engine::SceneObject> itemObject;
    std::vector<engine::Ref<InteriorUserItemController>> enterItems;
    bool isReady_ = false;
    bool loadFailed_ = false;
};
