/*
 * Loads a placed item's object into its holder, keeps the holder within its area and maintains the
 * list of objects it currently overlaps. Initialize starts the load, which runs on its own and
 * finishes by raising the ready flag; the collider, context and display box can be missing until
 * then, and the methods here allow for that. Trigger enter and exit events edit the overlap list,
 * and the display box's material and visibility follow from it and from which item InteriorCreator
 * holds as the edited one. The slot code in the Interior namespace keeps the record of which cat
 * holds which action slot.
 */
#include "home/InteriorUserItemController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "home/InteriorAssets.h"
#include "home/InteriorCatController.h"
#include "home/InteriorCreator.h"
#include "home/InteriorRandom.h"
#include "home/InteriorRoomRangeDefines.h"

/* ------------------------------------------------------------ the context */

namespace Interior {

engine::SceneObject* InteriorItemContext::UIPivot() const
{
    if (auto* p = uiPivot.Get()) return p;
    return Owner();
}

void InteriorItemContext::Awake()
{
    // Slots and actionContexts share their indices, so the sizes must match: until this runs no
    // slot is found free and SetUsed ignores each index.
    charaSlots.assign(actionContexts.size(), {});
    if (auto* box = displayBox.Get()) {
        // The object is made active and only its renderer is switched off, because
        // SetDisplayBoxVisible later toggles nothing but the renderer.
        box->Owner()->SetActive(true);
        box->SetEnabled(false);
    }
    for (auto& slot : actionContexts) {
        auto* pivot = slot.PivotTransform.Get();
        if (!pivot) continue;
        if (slot.ActionDirection == ActionDirection::Right)
            pivot->GetTransform().localRotation = engine::Quat::AngleAxis(180, {0, 1, 0});
        else if (slot.ActionDirection == ActionDirection::Left)
            pivot->GetTransform().localRotation = engine::Quat::Identity();
    }
}

bool InteriorItemContext::TryGetRandomUnusedActionContextIndex(int& index) const
{
    index = -1;
    std::vector<int> free;
    for (size_t i = 0; i < charaSlots.size(); ++i)
        if (!charaSlots[i]) free.push_back(static_cast<int>(i));
    if (free.empty()) return false;
    // The count is passed as the upper bound, so Range has to exclude it. With slots 0 and 2 free
    // the list is {0, 2}, and a draw of 1 gives slot 2.
    index = free[static_cast<size_t>(InteriorRandom::Range(0, static_cast<int>(free.size())))];
    return true;
}

void InteriorItemContext::SetUsed(InteriorCatController* usedChara, int index)
{
    if (index < 0 || index >= static_cast<int>(charaSlots.size())) return;
    charaSlots[static_cast<size_t>(index)] = engine::Ref<InteriorCatController>(usedChara);
}

bool InteriorItemContext::IsUsedFull() const
{
    // Holding a slot is not enough here: a cat that has reserved one but is in another state than
    // WaitAction still makes the result false.
    for (auto& slot : charaSlots) {
        auto* cat = slot.Get();
        if (!cat || cat->CurrentState() != InteriorCatController::CatState::WaitAction) return false;
    }
    return true;
}

void InteriorItemContext::SetTraceTargetData(const TraceTargetAnimationEventData& eventData)
{
    SetTraceTargetOf(traceTargetTransforms, eventData.Index, eventData.PathName);
}

void InteriorItemContext::RemoveTraceTarget(int index) { SetTraceTargetOf(traceTargetTransforms, index, ""); }

}  // namespace Interior

/* ------------------------------------------------------------ the holder */

namespace {
float ClampValue(float v, float lo, float hi)
{
    // Below the lower bound gives it, else above the upper gives that: an
    // object wider than its area lands on one of them.
    if (v < lo) return lo;
    // With lo 3 and hi 1, a value of 2 gives 3 and a value of 5 gives 1.
    if (v > hi) return hi;
    return v;
}
}  // namespace

bool InteriorUserItemController::IsFixable() const { return enterItems.empty(); }

std::vector<InteriorUserItemController*> InteriorUserItemController::EnterItems() const
{
    std::vector<InteriorUserItemController*> out;
    for (auto& r : enterItems)
        if (auto* o = r.Get()) out.push_back(o);
    return out;
}

void InteriorUserItemController::Initialize(const PlacedItem& item, bool load)
{
    placeItemInfo = item;
    if (auto row = InteriorItemMaster::Instance().FindItem(item.mstItemId)) interiorItem = *row;
    if (load) {
        isReady_ = false;
        loadFailed_ = false;
        // The load is not awaited: the position below is set at once, and callers watch IsReady
        // for the object. Without load both flags keep their values.
        Spawn(LoadObject(InteriorItemMaster::InteriorItemPathRoot + interiorItem.Asset));
    }
    Owner()->GetTransform().localPosition = {item.posX, item.posY, item.posZ};
}

engine::Task<void> InteriorUserItemController::LoadObject(std::string key)
{
    auto* made = co_await InstantiateInteriorAsset(key, engine::Ref<engine::SceneObject>(Owner()));
    if (!made) {
        loadFailed_ = true;
        isReady_ = true;
        co_return;
    }
    itemObject = engine::Ref<engine::SceneObject>(made);
    // This lookup must follow the instantiation, as the parts belong to the new object. The ready
    // flag is raised after it, so whoever waits for that flag can use them.
    if (!objectCollider) objectCollider = engine::Ref<engine::nav::BoxCollider>(Owner()->GetComponentInChildren<engine::nav::BoxCollider>(true));
    if (!context) context = engine::Ref<Interior::InteriorItemContext>(Owner()->GetComponentInChildren<Interior::InteriorItemContext>(true));
    // On for every type except a rug, so that a rug leaves the nav mesh under it unchanged.
    if (auto* c = context.Get())
        if (auto* modifier = c->NavMeshModifier()) modifier->SetEnabled(interiorItem.InteriorType != InteriorType::Rug);
    isReady_ = true;
}

void InteriorUserItemController::SetPosition(engine::Vec3 position, int areaIndex)
{
    // Half sizes of the collider's box; without a collider they are zero and the holder's own
    // point is clamped instead.
    engine::Vec3 h = objectCollider ? objectCollider->WorldBounds().extents : engine::Vec3{};
    const auto& lo = InteriorRoomRangeDefines::ItemAreaMin;
    const auto& hi = InteriorRoomRangeDefines::ItemAreaMax;
    float base = InteriorRoomRangeDefines::AreaWidth * static_cast<float>(areaIndex);
    engine::Vec3 p = position;
    auto type = interiorItem.InteriorType;
    bool standing = type == InteriorType::Floor || type == InteriorType::Wall || type == InteriorType::Rug ||
                    type == InteriorType::Ceiling;
    // Areas lie side by side along x. With a width of 6, limits of -3 and 3 and a half width of 1,
    // area 1 allows x from 4 to 8.
    if (standing) p.x = ClampValue(p.x, base + lo.x + h.x, base + hi.x - h.x);
    switch (type) {
    case InteriorType::Floor:
    case InteriorType::Rug:
        p.z = ClampValue(p.z, lo.z + h.z, hi.z - h.z);
        p.y = lo.y;
        break;
    case InteriorType::Wall:
        p.y = ClampValue(p.y, lo.y + h.y, hi.y - h.y);
        // The depth is fixed to the wall plane without adding the half size, so the object's
        // origin lies on the plane; floor and ceiling heights work likewise.
        p.z = hi.z;
        break;
    case InteriorType::Ceiling:
        p.z = ClampValue(p.z, lo.z + h.z, hi.z - h.z);
        p.y = hi.y;
        break;
    // Other types, such as the papers, are not clamped, only truncated.
    default:
        break;
    }
    Owner()->GetTransform().localPosition = GetRoundVector3(p, 3);
}

engine::Vec3 InteriorUserItemController::GetRoundVector3(engine::Vec3 value, int decimalPoint)
{
    const float scale = std::pow(10.0f, static_cast<float>(decimalPoint));
    // With three decimals 1.2349 becomes 1.234 and -1.2349 becomes -1.234, where flooring would
    // give -1.235.
    auto cut = [scale](float v) { return std::trunc(v * scale) / scale; };
    return {cut(value.x), cut(value.y), cut(value.z)};
}

// Updates the stored placement as well as returning a copy, so PlaceItemInfo reports the new
// position afterwards. Fields not set here stay as Initialize received them.
InteriorUserItemController::PlacedItem InteriorUserItemController::CreateInteriorUserItem()
{
    engine::Vec3 p = Owner()->WorldPosition();
    placeItemInfo.posX = p.x;
    placeItemInfo.posY = p.y;
    placeItemInfo.posZ = p.z;
    placeItemInfo.roomNo = 0;
    return placeItemInfo;
}

void InteriorUserItemController::ValidateEnterColliders()
{
    enterItems.erase(std::remove_if(enterItems.begin(), enterItems.end(),
                                    [](auto& r) { return !r || r->IsDestroying(); }),
                     enterItems.end());
}

bool InteriorUserItemController::IsHitable(::InteriorType otherType) const
{
    auto own = interiorItem.InteriorType;
    // Rug against floor item gives false; rug against rug and wall against floor give true.
    return !(otherType != own && (otherType == InteriorType::Rug || own == InteriorType::Rug));
}

bool InteriorUserItemController::Overlaps(const InteriorUserItemController& other) const
{
    auto* mine = objectCollider.Get();
    auto* theirs = other.objectCollider.Get();
    if (&other == this || !mine || !theirs || mine->Layer() != theirs->Layer()) return false;
    if (!IsHitable(other.interiorItem.InteriorType)) return false;
    engine::Bounds a = mine->WorldBounds(), b = theirs->WorldBounds();
    // Being apart on one axis is enough. Boxes that merely touch count as apart: centres 0 and 2
    // with half sizes of 1 give 2 >= 2, while a distance of 1.9 overlaps.
    auto apart = [](float ca, float ea, float cb, float eb) { return std::abs(ca - cb) >= ea + eb; };
    return !(apart(a.center.x, a.extents.x, b.center.x, b.extents.x) ||
             apart(a.center.y, a.extents.y, b.center.y, b.extents.y) ||
             apart(a.center.z, a.extents.z, b.center.z, b.extents.z));
}

void InteriorUserItemController::RemoveThisOtherController()
{
    for (auto& r : enterItems) {
        auto* other = r.Get();
        if (!other) continue;
        // OtherOf never returns the object itself, so this is always a different list from the one
        // being looped over.
        auto& theirs = other->enterItems;
        theirs.erase(std::remove_if(theirs.begin(), theirs.end(), [this](auto& t) { return !t || t.Get() == this; }),
                     theirs.end());
        // Checked after the removal, so an object that still overlaps a third one keeps its
        // overlapped look.
        if (other->IsFixable()) {
            other->SetDisplayBoxMaterial(other->fixabledMaterial);
            other->SetDisplayBoxVisible(false);
        }
    }
    enterItems.clear();
}

void InteriorUserItemController::SetDisplayBoxVisible(bool visible)
{
    if (auto* c = context.Get())
        if (auto* box = c->DisplayBox()) box->SetEnabled(visible);
}

bool InteriorUserItemController::IsDisplayBoxVisible() const
{
    auto* c = context.Get();
    auto* box = c ? c->DisplayBox() : nullptr;
    return box && box->IsEnabled();
}

const engine::render::Material* InteriorUserItemController::DisplayBoxMaterial() const
{
    auto* c = context.Get();
    auto* box = c ? c->DisplayBox() : nullptr;
    return box ? box->SharedMaterial() : nullptr;
}

void InteriorUserItemController::SetDisplayBoxMaterial(const std::shared_ptr<engine::render::Material>& material)
{
    if (!material) return;
    if (auto* c = context.Get())
        if (auto* box = c->DisplayBox()) box->SetSharedMaterial(material);
}

bool InteriorUserItemController::IsEditingItem() const { return InteriorCreator::EditingItem() == this; }

// Enter and exit share this filter, so what one adds the other can remove. The collider may sit on
// a child, hence the search through its parents.
InteriorUserItemController* InteriorUserItemController::OtherOf(engine::nav::BoxCollider& other) const
{
    if (!other.Owner() || other.Layer() != Owner()->Layer()) return nullptr;
    auto* controller = other.Owner()->GetComponentInParent<InteriorUserItemController>();
    if (!controller || controller == this) return nullptr;
    if (!IsHitable(controller->interiorItem.InteriorType)) return nullptr;
    return controller;
}

void InteriorUserItemController::OnTriggerEnter(engine::nav::BoxCollider& other)
{
    auto* controller = OtherOf(other);
    if (!controller) return;
    // Kept once per object, however often it enters.
    if (std::none_of(enterItems.begin(), enterItems.end(), [controller](auto& r) { return r.Get() == controller; }))
        enterItems.emplace_back(controller);
    SetDisplayBoxMaterial(overlappedMaterial);
    if (IsEditingItem()) controller->SetDisplayBoxVisible(true);
}

void InteriorUserItemController::OnTriggerExit(engine::nav::BoxCollider& other)
{
    auto* controller = OtherOf(other);
    if (!controller) return;
    // If the other object has not handled its own exit yet, its list still holds this one and its
    // box stays on. Its own exit then hides the box, as it is not the edited item, so either order
    // ends the same.
    if (IsEditingItem() && controller->IsFixable()) controller->SetDisplayBoxVisible(false);
    enterItems.erase(std::remove_if(enterItems.begin(), enterItems.end(),
                                    [controller](auto& r) { return !r || r.Get() == controller; }),
                     enterItems.end());
    if (IsFixable()) {
        SetDisplayBoxMaterial(fixabledMaterial);
        // Once free of overlaps, only the edited item keeps its frame.
        SetDisplayBoxVisible(IsEditingItem());
    }
}
