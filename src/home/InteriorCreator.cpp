/*
 * The scene's areas, partitions and objects mirror the player's inventory: the build reads the
 * inventory and dresses the scene, and the edit operations change both. Initialize makes the areas
 * first and then spawns InitInterior, which applies papers, creates objects, waits for them to
 * load and builds the navigation mesh last. The paper code relies on area i standing between
 * partitions i and i + 1, with face 1 of the left one and face 0 of the right one turned to it. An
 * object counts as committed when it is in interiorUserItemControllerList, and Commit, Stock and
 * Revert branch on that.
 */
#include "home/InteriorCreator.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "frame/Common.h"
#include "frame/SceneGroupLoader.h"
#include "home/InteriorAreaController.h"
#include "home/InteriorRoomRangeDefines.h"
#include "home/InteriorUIController.h"
#include "home/InteriorUserItemController.h"
#include "master/InteriorItemMaster.h"
#include "savedata/UserData.h"

engine::Ref<InteriorCreator> InteriorCreator::instance_;
engine::Ref<InteriorUserItemController> InteriorCreator::editingItem_;

namespace {

// How long the build waits for the objects' assets before it builds the
// navigation mesh anyway (every load ends by itself; this is the backstop).
constexpr double kObjectWaitSeconds = 10;

TN::Data::UserData* Data()
{
    auto* hub = Common::Instance();
    return hub ? hub->UserData() : nullptr;
}

enum PaperKind { kFloor, kWall, kCeil };

// Rebuilds every active surface, not just navMeshSurface. It uses no member of the builder, so
// InitInterior can call it after a wait during which the builder may have gone.
void RebuildNavigation()
{
    for (auto* surface : engine::nav::NavMeshSurface::ActiveSurfaces()) surface->BuildNavMesh();
}

}  // namespace

/* ------------------------------------------------------------ class-wide */

int InteriorCreator::Cost()
{
    auto* data = Data();
    return data ? data->InteriorInfo.cost : 0;
}

void InteriorCreator::SetCost(int value)
{
    if (auto* data = Data()) data->InteriorInfo.cost = value;
}

// The reference leads into the object the player data holds. Fetch it again after
// SetResponseUserInteriorItems, which swaps that object and may free the old one.
UserStockInteriorItemInfo& InteriorCreator::responseUserInteriorItems()
{
    static UserStockInteriorItemInfo detached;  // without player data (never reached in the app)
    auto* data = Data();
    if (!data) return detached;
    auto& info = data->InteriorInfo.userStockInteriorInfo;
    if (!info) info = std::make_shared<UserStockInteriorItemInfo>();
    return *info;
}

void InteriorCreator::SetResponseUserInteriorItems(std::shared_ptr<UserStockInteriorItemInfo> info)
{
    if (auto* data = Data()) data->InteriorInfo.userStockInteriorInfo = std::move(info);
}

// Multiplies each kind's cost by its placed count: four pieces at cost 3 and one paper at cost 5
// give 17. Stocked pieces that are not placed add nothing, and neither does a kind without a
// master row.
int InteriorCreator::GetUserItemTotalCost()
{
    int total = 0;
    for (auto& kind : responseUserInteriorItems().GetValues()) {
        if (!kind->cacheInteriorType) continue;  // not in the table: costs nothing
        if (auto row = InteriorItemMaster::Instance().FindItem(kind->mstItemId))
            total += row->Cost * kind->GetPlaceItemCount();
    }
    return total;
}

/* ------------------------------------------------------------ lifecycle */

void InteriorCreator::Awake()
{
    // The first builder to wake takes the place. A Ref whose object is gone tests as empty, so the
    // builder of the next room can take it without a reset in OnDestroy.
    if (!instance_) instance_ = engine::Ref<InteriorCreator>(this);
    // CreateArea computes every later width from this one-area size, so it has to be read before
    // the surface is first widened.
    if (auto* surface = navMeshSurface.Get()) initSize = surface->size;
}

void InteriorCreator::Start() { Spawn(StartRoutine()); }

void InteriorCreator::OnDestroy()
{
    OnAreaSizeChanged.Clear();
    OnEditingItemChanged.Clear();
}

engine::Task<void> InteriorCreator::StartRoutine()
{
    auto* hub = Common::Instance();
    auto* loader = hub ? hub->SceneGroupLoader() : nullptr;
    if (!loader) co_return;
    // The loader can disappear during the two waits below, so it is reached through a Ref
    // afterwards and not through the raw pointer.
    engine::Ref<Utilities::SceneGroupLoader> loaderRef(loader);
    co_await loader->WaitForLoadAsync();
    co_await engine::EndOfFrame();
    if (!loaderRef) co_return;
    // In "Home" nothing is built here, because the grade has not necessarily arrived yet; the home
    // screen makes the call instead.
    if (loaderRef->CurrentGroupName() != "Home") Initialize();
}

/* ------------------------------------------------------------ building */

void InteriorCreator::Initialize()
{
    auto* data = Data();
    // Counted once before the loop, so an area that cannot be made does not keep the loop going.
    // Grade 3 with one area standing gives 2; a grade below the current count gives a negative
    // number and no pass.
    int missing = (data ? data->InteriorInfo.roomGrade : 0) - AreaCount();
    for (int i = 0; i < missing; ++i) {
        CreateArea();
        if (AreaCount() >= 2)
            if (auto* ui = interiorUIController.Get()) ui->AddAreaButton();
    }
    // The areas have to exist by now, since the build dresses only those in areaList. Later calls
    // find isReady_ set and can add areas, but do not build the objects a second time.
    if (!isReady_) Spawn(InitInterior());
    OnAreaSizeChanged.Invoke(AreaCount());
    // Ready means that the areas stand, not that the objects have loaded; IsBuilding tells about
    // the latter.
    isReady_ = true;
}

// Appends one area at the right end, with the partition on its right; the very first area also
// gets the one on its left. Area a is centred on width × a. For a width of 30, area 0 lies between
// partitions at -15 and 15, and area 1, centred on 30, between those at 15 and 45.
void InteriorCreator::CreateArea()
{
    const int a = AreaCount();
    auto* partitions = partitionRoot.Get();
    auto makePartition = [&](float x) -> InteriorPartitionController* {
        auto* object = partitions && partitionTemplate.IsSet() ? partitionTemplate.Instantiate(*partitions) : nullptr;
        auto* partition = object ? object->GetComponent<InteriorPartitionController>() : nullptr;
        if (!partition) {
            engine::Log::Error("部屋: 仕切りのテンプレートがありません");
            return nullptr;
        }
        object->GetTransform().localPosition = {x, 0, 0};
        partitionList.emplace_back(partition);
        return partition;
    };
    const float width = InteriorRoomRangeDefines::AreaWidth;
    const float half = InteriorRoomRangeDefines::AreaWidthHalf();
    if (partitionList.empty()) makePartition(-half);
    makePartition(half + width * static_cast<float>(a));

    if (auto* surface = navMeshSurface.Get()) {
        // Computed from initSize and not from the current size, so widening does not accumulate.
        // The centre moves half a width per extra area, which keeps the left edge fixed: a box 30
        // wide spans -15 to 15 with one area, and with two it is 60 wide around 15, spanning -15
        // to 45.
        surface->size = {initSize.x + width * static_cast<float>(a), initSize.y, initSize.z};
        surface->center.x = half * static_cast<float>(a);
    }

    auto* parent = areaParent.Get();
    auto* object = parent && areaBaseObj.IsSet() ? areaBaseObj.Instantiate(*parent) : nullptr;
    auto* area = object ? object->GetComponent<InteriorAreaController>() : nullptr;
    if (!area) {
        engine::Log::Error("部屋: エリアのテンプレートがありません");
        return;
    }
    object->SetActive(true);
    object->GetTransform().localPosition = {width * static_cast<float>(a), 0, 0};
    // No papers are passed, so a new area starts with the defaults; InitInterior puts on the
    // stored ones.
    area->Initialize(std::nullopt, std::nullopt, std::nullopt, a);
    areaList.emplace_back(area);

    if (static_cast<size_t>(a) < partitionList.size())
        if (auto* left = partitionList[static_cast<size_t>(a)].Get()) {
            left->SetWallPaper(1, 0);
            // From the second area on, the left partition was the outer right wall until now and
            // has a room on both sides from here.
            if (a >= 1) left->SetIsInnerWall(true);
        }
    if (static_cast<size_t>(a + 1) < partitionList.size())
        if (auto* right = partitionList[static_cast<size_t>(a + 1)].Get()) right->SetWallPaper(0, 0);
}

void InteriorCreator::AddArea()
{
    // The grade is raised together with the area, so a later Initialize does not count this area
    // as missing and add it again.
    if (auto* data = Data()) ++data->InteriorInfo.roomGrade;
    CreateArea();
    OnAreaSizeChanged.Invoke(AreaCount());
}

void InteriorCreator::LastAreaReduction()
{
    if (AreaCount() < 2) return;
    if (auto* area = areaList.back().Get()) engine::Destroy(area->Owner());
    areaList.pop_back();
    OnAreaSizeChanged.Invoke(AreaCount());
}

// Dresses the room in two passes, defaults first and then the inventory, so papers from an earlier
// build do not linger where the inventory names none. Objects are only appended to the list, so a
// caller that rebuilds has to clear it beforehand, as LoadBeforeEditing does.
engine::Task<void> InteriorCreator::InitInterior()
{
    engine::Ref<InteriorCreator> self(this);
    // A counter and not a flag, because LoadBeforeEditing can start a second build while the first
    // still waits for its objects. Done lowers it on every way out of the coroutine, and its Ref
    // covers the builder being destroyed first.
    ++building_;
    struct Done {
        engine::Ref<InteriorCreator> self;
        ~Done()
        {
            if (auto* c = self.Get()) --c->building_;
        }
    } done{self};

    // The areas and partitions show the default papers; the inventory is not touched.
    for (size_t i = 0; i < areaList.size(); ++i) {
        auto* area = areaList[i].Get();
        if (!area) continue;
        area->ReplaceCeilPaper(std::nullopt);
        area->ReplaceFloorPaper(std::nullopt);
        area->ReplaceWallPaper(std::nullopt);
        if (i < partitionList.size())
            if (auto* p = partitionList[i].Get()) p->SetWallPaper(1, 0);
        if (i + 1 < partitionList.size())
            if (auto* p = partitionList[i + 1].Get()) p->SetWallPaper(0, 0);
    }

    for (auto& kind : responseUserInteriorItems().GetValues()) {
        if (!kind->cacheInteriorType) continue;  // no master row: nothing to build
        for (const auto& placement : kind->responseRoomPlaceItemList) {
            // An entry with roomNo -1 builds nothing. Papers also need an existing area: with two
            // areas, a paper for room 2 is skipped. Objects are created without an area lookup.
            if (placement.roomNo == -1) continue;
            auto type = *kind->cacheInteriorType;
            bool paper = InteriorItemMaster::IsPaper(type);
            auto* area = paper && placement.roomNo >= 0 && placement.roomNo < AreaCount()
                             ? areaList[static_cast<size_t>(placement.roomNo)].Get()
                             : nullptr;
            if (paper && !area) continue;  // an area the room does not have
            switch (type) {
            case InteriorType::WallPaper: {
                area->ReplaceWallPaper(placement);
                size_t i = static_cast<size_t>(placement.roomNo);
                if (i < partitionList.size())
                    if (auto* p = partitionList[i].Get()) p->SetWallPaper(1, placement.mstItemId);
                // The right partition is shared with the next area, so only its face 0 changes
                // here; face 1 belongs to the paper of area i + 1.
                if (i + 1 < partitionList.size())
                    if (auto* p = partitionList[i + 1].Get()) p->SetWallPaper(0, placement.mstItemId);
                break;
            }
            case InteriorType::CeilPaper:
                area->ReplaceCeilPaper(placement);
                break;
            case InteriorType::FloorPaper:
                area->ReplaceFloorPaper(placement);
                break;
            default:
                if (auto* object = CreateInteriorObject(placement))
                    interiorUserItemControllerList.emplace_back(object);
                break;
            }
        }
    }
    if (auto* ui = interiorUIController.Get()) ui->RefreshCost();

    // The predicate runs over later frames and therefore holds a Ref. A vanished builder ends the
    // wait at once, and an object destroyed meanwhile is passed over instead of holding it up.
    auto bounded = engine::WaitUntil([self] {
            if (!self) return true;
            for (auto& r : self->interiorUserItemControllerList)
                if (auto* o = r.Get(); o && !o->IsReady()) return false;
            return true;
        }, engine::WaitBound(kObjectWaitSeconds, engine::DelayType::Unscaled, "部屋の置物の読み込み"));
    co_await bounded;
    // Comes last because the mesh has to take the loaded furniture into account; built earlier, it
    // would lack the objects still loading.
    RebuildNavigation();
}

/* ------------------------------------------------------------ editing */

std::vector<InteriorUserItemController*> InteriorCreator::InteriorObjects() const
{
    std::vector<InteriorUserItemController*> out;
    for (auto& r : interiorUserItemControllerList)
        if (auto* o = r.Get()) out.push_back(o);
    return out;
}

bool InteriorCreator::IsDirty() const
{
    // Without a snapshot there is nothing to compare with, so the room counts as unchanged.
    if (!beforeEditingUserStockItemInfo) return false;
    return !(*beforeEditingUserStockItemInfo == responseUserInteriorItems());
}

void InteriorCreator::SaveBeforeEditing() { beforeEditingUserStockItemInfo.emplace(responseUserInteriorItems()); }

// Returns the room to the snapshot by throwing away its objects and building them anew. The
// inventory has to be put back before the stock display and the build, since both work from it.
// The snapshot itself is kept, so the same state can be restored again.
void InteriorCreator::LoadBeforeEditing()
{
    for (auto& r : interiorUserItemControllerList)
        if (auto* o = r.Get()) engine::Destroy(o->Owner());
    interiorUserItemControllerList.clear();
    if (beforeEditingUserStockItemInfo)
        SetResponseUserInteriorItems(std::make_shared<UserStockInteriorItemInfo>(*beforeEditingUserStockItemInfo));
    for (auto& kind : responseUserInteriorItems().GetValues()) RefreshStockItemsUI(kind->mstItemId);
    Spawn(InitInterior());
}

void InteriorCreator::RefreshStockItemsUI(std::uint32_t id)
{
    if (auto* ui = interiorUIController.Get()) {
        ui->InitializeUserStockItems(id);
        ui->RefreshCost();
    }
}

// Common path of the three paper edits. Setting paper 7 over paper 4 places 7, returns 4 to stock
// and reports 4; passing no paper over 4 returns 4 to stock and shows the default. The same id
// again, or no paper where none is set, changes nothing and gives false. oldPaperId can be
// non-zero on such a false, so callers have to go by the result.
bool InteriorCreator::ReplacePaper(int kind, std::optional<PlacedItem> paperItem, int areaIndex,
                                   std::uint32_t& oldPaperId)
{
    oldPaperId = 0;
    if (areaIndex < 0 || areaIndex >= AreaCount()) {
        engine::Log::Warning("部屋: エリア {} はありません", areaIndex);
        return false;
    }
    auto* area = areaList[static_cast<size_t>(areaIndex)].Get();
    if (!area) return false;
    const auto& current = kind == kFloor ? area->FloorItem() : kind == kWall ? area->WallItem() : area->CeilItem();
    oldPaperId = kind == kFloor ? area->GetFloorPaperId() : kind == kWall ? area->GetWallPaperId() : area->GetCeilPaperId();
    auto& stock = responseUserInteriorItems();
    if (paperItem) {
        if (paperItem->mstItemId == oldPaperId) return false;
        stock.PlaceItem(*paperItem);
    } else if (oldPaperId == 0) {
        return false;
    }
    // Done before the area takes its new paper, because current may refer to the item stored in
    // the area, which the replacement overwrites.
    if (current) stock.RemovalItem(*current);
    switch (kind) {
    case kFloor: area->ReplaceFloorPaper(paperItem); break;
    case kWall: area->ReplaceWallPaper(paperItem); break;
    default: area->ReplaceCeilPaper(paperItem); break;
    }
    return true;
}

bool InteriorCreator::ReplaceFloorPaper(std::optional<PlacedItem> paperItem, int areaIndex, std::uint32_t& oldPaperId)
{
    return ReplacePaper(kFloor, std::move(paperItem), areaIndex, oldPaperId);
}

bool InteriorCreator::ReplaceCeilPaper(std::optional<PlacedItem> paperItem, int areaIndex, std::uint32_t& oldPaperId)
{
    return ReplacePaper(kCeil, std::move(paperItem), areaIndex, oldPaperId);
}

bool InteriorCreator::ReplaceWallPaper(std::optional<PlacedItem> paperItem, int areaIndex, std::uint32_t& oldPaperId)
{
    // Read before paperItem is moved from. No paper becomes id 0, the value the partitions also
    // get for the default paper.
    std::uint32_t id = paperItem ? paperItem->mstItemId : 0;
    if (!ReplacePaper(kWall, std::move(paperItem), areaIndex, oldPaperId)) return false;
    size_t i = static_cast<size_t>(areaIndex);
    if (i < partitionList.size())
        if (auto* p = partitionList[i].Get()) p->SetWallPaper(1, id);
    if (i + 1 < partitionList.size())
        if (auto* p = partitionList[i + 1].Get()) p->SetWallPaper(0, id);
    return true;
}

InteriorUserItemController* InteriorCreator::CreateInteriorObject(const PlacedItem& item)
{
    auto* root = interiorObjectsRoot.Get();
    auto* object = root && interiorObjectBaseTemplate.IsSet() ? interiorObjectBaseTemplate.Instantiate(*root) : nullptr;
    auto* controller = object ? object->GetComponent<InteriorUserItemController>() : nullptr;
    if (!controller) {
        engine::Log::Error("部屋: 置物のテンプレートがありません");
        if (object) engine::Destroy(object);
        return nullptr;
    }
    // The object is not in the list yet. InitInterior adds it directly, as it comes from the
    // inventory, while an object made for editing gets there through Commit.
    controller->Initialize(item, true);
    return controller;
}

bool InteriorCreator::Listed(const InteriorUserItemController* target) const
{
    return std::any_of(interiorUserItemControllerList.begin(), interiorUserItemControllerList.end(),
                       [target](auto& r) { return r.Get() == target; });
}

// Stores where the object stands now. The first commit also lists it and refreshes the stock
// display, as one more piece is in use; a later one only updates the placement and leaves the
// number of pieces in use as it was.
void InteriorCreator::Commit(InteriorUserItemController* target)
{
    if (!target) return;
    if (!Listed(target)) {
        interiorUserItemControllerList.emplace_back(target);
        responseUserInteriorItems().PlaceItem(target->CreateInteriorUserItem());
        RefreshStockItemsUI(target->PlaceItemInfo().mstItemId);
    } else {
        responseUserInteriorItems().PlaceItem(target->CreateInteriorUserItem());
    }
}

// Takes the object out of the room. One that was never committed has no inventory entry to give
// back and is just destroyed.
void InteriorCreator::Stock(InteriorUserItemController* target)
{
    if (!target) return;
    if (Listed(target)) {
        responseUserInteriorItems().RemovalItem(target->PlaceItemInfo());
        // Entries whose object has gone are swept out in the same pass.
        interiorUserItemControllerList.erase(
            std::remove_if(interiorUserItemControllerList.begin(), interiorUserItemControllerList.end(),
                           [target](auto& r) { return !r || r.Get() == target; }),
            interiorUserItemControllerList.end());
        RefreshStockItemsUI(target->PlaceItemInfo().mstItemId);
    }
    // Destroyed last, since the lines above still read the object's placement.
    engine::Destroy(target->Owner());
}

// Undoes a move by setting the object up again from the placement it holds, with false where a new
// object passes true. An object never committed has no place to return to and is removed.
void InteriorCreator::Revert(InteriorUserItemController* target)
{
    if (!target) return;
    if (!Listed(target)) {
        engine::Destroy(target->Owner());
        return;
    }
    target->Initialize(target->PlaceItemInfo(), false);
}

void InteriorCreator::RevertAll()
{
    // Goes over listed objects only; one being placed for the first time is not among them and
    // stays as it is.
    for (auto* o : InteriorObjects()) o->Initialize(o->PlaceItemInfo(), false);
}

int InteriorCreator::GetAreaIndexFromPosX(float x) const
{
    int n = AreaCount();
    // Besides the shortcut for a single area, this keeps an empty room away from std::clamp, whose
    // upper bound would be -1 and below the lower one.
    if (n < 2) return 0;
    // Shifting by half a width puts the borders between areas on whole multiples. For a width of
    // 30 and two areas, x = 14 gives 29 / 30 = 0, x = 15 gives 1, and x = 100 gives 3, clamped to
    // 1.
    int index = static_cast<int>((x + InteriorRoomRangeDefines::AreaWidthHalf()) / InteriorRoomRangeDefines::AreaWidth);
    return std::clamp(index, 0, n - 1);
}

// Works in list order and does not roll back: if the third of five objects overlaps, the first two
// are already committed and the last two have not been looked at.
bool InteriorCreator::IsAllItemFixed()
{
    for (auto* o : InteriorObjects()) {
        if (!o->IsFixable()) {
            // A negative answer may rest on contacts that have ended, so they are checked again
            // before the object is refused.
            o->ValidateEnterColliders();
            if (!o->IsFixable()) return false;
        }
        Commit(o);
    }
    return true;
}

void InteriorCreator::SetAreaFrameColliderEnabled(bool floor, bool wall, bool ceil)
{
    for (auto& r : areaList)
        if (auto* a = r.Get()) a->SetColliderEnabled(floor, wall, ceil);
}

void InteriorCreator::SelectEditingItem(InteriorUserItemController* item)
{
    // An object that still overlaps keeps its box when the selection moves on, so it stays marked.
    // The old box is hidden before the new one is shown; in the other order, selecting the same
    // object again would leave it without one.
    if (auto* old = editingItem_.Get(); old && old->IsFixable()) old->SetDisplayBoxVisible(false);
    editingItem_ = engine::Ref<InteriorUserItemController>(item);
    if (item) {
        item->SetDisplayBoxVisible(true);
        item->ValidateEnterColliders();
    }
    // Sent after the contacts have been checked, so listeners can read an up-to-date IsFixable.
    // They are also called with null when the selection is cleared.
    OnEditingItemChanged.Invoke(item);
    if (auto* ui = interiorUIController.Get()) ui->SetEditingItem(item);
}
