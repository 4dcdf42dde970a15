#pragma once
// InteriorCreator: builds and holds the player's room. The room is a row of
// equal areas along x with partition walls between them; the builder makes
// as many areas as the room grade allows, dresses them with their papers,
// places the objects of the interior inventory, applies the edits of the
// edit screen and the room camera to both the room and the inventory, sums
// the interior cost against the limit, keeps the snapshot that a cancelled
// edit returns to, and tracks the one object being edited.
//
// One builder lives with the room, which "Home", "Interior" (edit mode) and
// "ItemGift" show. In "Home" the home screen calls Initialize once its
// request set the room grade and the cost limit; in every other group the
// builder calls it itself when its scene starts.
//
//   creator->Initialize();                        // areas for the grade, then the build
//   creator->Commit(item);                        // where it stands, into the inventory
//   if (InteriorCreator::IsCostOver()) ...        // against the limit
//
// Papers: restoring or rebuilding the room (InitInterior) dresses the areas
// and partitions from the inventory without touching it; only the edit
// operations (Replace*Paper, Commit, Stock) change the inventory.
//
// An object whose asset does not load counts as ready without an object, so
// the navigation mesh is built and the cats come anyway (logged).

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "home/UserStockInteriorItemInfo.h"

namespace engine::nav {
class NavMeshSurface;
}
class InteriorUserItemController;
class InteriorAreaController;
class InteriorPartitionController;
class InteriorUIController;

class InteriorCreator : public engine::Component {
public:
    using PlacedItem = TN::Network::InteriorPlacementResponseBody::Item;

    /* CLASS-WIDE */
    // The builder of the current room; none once it is gone.
    static InteriorCreator* Instance() { return instance_.Get(); }
    static InteriorUserItemController* EditingItem() { return editingItem_.Get(); }
    // The cost limit of the player data.
    static int Cost();
    static void SetCost(int value);
    // The player data's inventory; an empty one is stored first when there is none.
    static UserStockInteriorItemInfo& responseUserInteriorItems();
    static void SetResponseUserInteriorItems(std::shared_ptr<UserStockInteriorItemInfo> info);
    // The limit is below the total.
    static bool IsCostOver() { return Cost() < GetUserItemTotalCost(); }
    // Σ over the kinds of the master cost × the placements (papers included).
    static int GetUserItemTotalCost();

    /* SET BY THE SCENE */
    engine::assets::TemplateReference interiorObjectBaseTemplate;
    engine::Ref<engine::SceneObject> interiorObjectsRoot;
    engine::assets::TemplateReference areaBaseObj;
    engine::Ref<engine::SceneObject> areaParent;
    engine::Ref<InteriorUIController> interiorUIController;
    engine::assets::TemplateReference partitionTemplate;
    engine::Ref<engine::SceneObject> partitionRoot;
    engine::Ref<engine::nav::NavMeshSurface> navMeshSurface;

    /* STATE */
    engine::Vec3 initSize;  // the surface's volume size at wake (one area)
    engine::Event<int> OnAreaSizeChanged;
    engine::Event<InteriorUserItemController*> OnEditingItemChanged;
    bool IsReady() const { return isReady_; }
    const std::vector<engine::Ref<InteriorPartitionController>>& PartitionList() const { return partitionList; }
    const std::vector<engine::Ref<InteriorAreaController>>& AreaList() const { return areaList; }
    std::vector<InteriorUserItemController*> InteriorObjects() const;
    int AreaCount() const { return static_cast<int>(areaList.size()); }
    // True while the last started room build has not finished.
    bool IsBuilding() const { return building_ > 0; }

    /* BUILDING */
    // Adds the areas the room grade allows (never removes any), builds the
    // room the first time, reports the area count.
    void Initialize();
    void AddArea();
    void LastAreaReduction();

    /* EDITING */
    bool IsDirty() const;
    void SaveBeforeEditing();
    void LoadBeforeEditing();
    void RefreshStockItemsUI(std::uint32_t id);
    // Each: false when nothing would change; else the inventory and the room
    // change, the old paper's instance returns to stock and oldPaperId names it.
    bool ReplaceFloorPaper(std::optional<PlacedItem> paperItem, int areaIndex, std::uint32_t& oldPaperId);
    bool ReplaceWallPaper(std::optional<PlacedItem> paperItem, int areaIndex, std::uint32_t& oldPaperId);
    bool ReplaceCeilPaper(std::optional<PlacedItem> paperItem, int areaIndex, std::uint32_t& oldPaperId);
    // A new room object (not yet committed), loading its asset.
    InteriorUserItemController* CreateInteriorObject(const PlacedItem& item);
    void Commit(InteriorUserItemController* target);
    void Stock(InteriorUserItemController* target);
    void Revert(InteriorUserItemController* target);
    void RevertAll();
    int GetAreaIndexFromPosX(float x) const;
    // Commits every object up to the first that overlaps another; false there.
    bool IsAllItemFixed();
    void SetAreaFrameColliderEnabled(bool floor, bool wall, bool ceil);
    void SelectEditingItem(InteriorUserItemController* item);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> StartRoutine();
    engine::Task<void> InitInterior();
    void CreateArea();
    bool ReplacePaper(int kind, std::optional<PlacedItem> paperItem, int areaIndex, std::uint32_t& oldPaperId);
    bool Listed(const InteriorUserItemController* target) const;

    static engine::Ref<InteriorCreator> instance_;
    static engine::Ref<InteriorUserItemController> editingItem_;

    std::optional<UserStockInteriorItemInfo> beforeEditingUserStockItemInfo;
    std::vector<engine::Ref<InteriorPartitionController>> partitionList;
    std::vector<engine::Ref<InteriorUserItemController>> interiorUserItemControllerList;
    std::vector<engine::Ref<InteriorAreaController>> areaList;
    bool isReady_ = false;
    int building_ = 0;
};
