#pragma once
// InteriorUIController: the edit screen of the room. Its menus show while the
// scene group "Interior" is loaded (the room camera switches them): the stock
// list (a cell per owned kind with its counts, cost and new mark, and a
// default-paper cell per surface), the type tabs with a sub-tab per type and
// the search tab with the hashtag filter, the area tabs, the selection menu
// over the item being edited (commit, stock, move handle), the cost display,
// and the return (leave without saving) and enter (save) buttons.
//
// Placing an object from a cell is done by the room camera on
// OnPlaceButtonClicked; papers are applied here. Saving sends the whole
// placement ("room/setting") and loads "Home" with a Home::SceneArgument.
//
// Waits: the thumbnails' preload and the wait for the save window to close
// are bounded; a thumbnail that does not load leaves its cell's picture.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "home/InteriorEditCells.h"
#include "home/InteriorWindows.h"
#include "home/UserStockInteriorItemInfo.h"
#include "master/InteriorItemMaster.h"
#include "ui/TabButtons.h"
#include "ui/audio/SoundInfo.h"

namespace engine {
class Camera;
namespace ui {
class Button;
class Canvas;
class RectTransform;
class ScrollRect;
class Sprite;
}  // namespace ui
}  // namespace engine
class InteriorCreator;
class InteriorUserItemController;
class HashTagGroup;

class InteriorUIController : public engine::Component {
public:
    static constexpr double kThumbnailWaitSeconds = 10;
    static constexpr double kWindowWaitSeconds = 10;
    static constexpr const char* kTitle = "インテリア設定";
    static constexpr const char* kDirtyQuestion = "決定せずに戻ると\n家具レイアウトが保存されません。\nよろしいですか？";
    static constexpr const char* kCleanQuestion = "ハウスに戻りますか？";
    static constexpr const char* kSaveQuestion = "この家具レイアウトを\n保存します。";

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::RectTransform> selectUIRoot;
    engine::Ref<engine::ui::Button> commitButton;
    engine::Ref<engine::SceneObject> movePivotUIObject;
    engine::Ref<engine::ui::Button> stockButton;
    engine::assets::TemplateReference stockItemTemplate, floorPaperItemTemplate, wallPaperItemTemplate,
        ceilPaperItemTemplate;
    engine::Ref<engine::ui::ScrollRect> interiorItemScrollRect;
    engine::Ref<engine::ui::Button> returnMenuButton, enterMenuButton;
    engine::Ref<engine::SceneObject> placeMenuRoot;
    engine::Ref<TabButtonGroup> areaTabButtonGroup;
    engine::Ref<InteriorCreator> interiorCreator;
    engine::Ref<TabButtonGroup> mainTabButtonGroup;  // tabs of TabButtonWithNoticeIcon; the last is search
    std::vector<engine::Ref<TabButtonGroup>> subTypeGroups;
    engine::Ref<engine::SceneObject> searchTab;
    engine::Ref<InteriorCostUI> costUI;
    engine::Ref<InteriorWindow> cancelReturnWindow, editCompleteWindow;
    engine::Ref<InteriorErrorWindow> interiorErrorWindow;
    engine::Ref<CostOverWindow> costOverWindow;
    std::shared_ptr<const engine::ui::Sprite> commitButtonSprite, commitNGSprite;
    engine::Ref<HashTagGroup> hashTagGroup;
    std::optional<SoundInfo> placeSoundInfo, storageSoundInfo;
    // The camera the selection menu follows the edited item through (the room's).
    engine::Ref<engine::Camera> worldCamera;

    /* EVENTS (master item id; 0 the default paper) */
    engine::Event<std::uint32_t> OnPlaceButtonClicked;
    engine::Event<std::uint32_t> OnReplaceWallButtonClicked;
    engine::Event<std::uint32_t> OnReplaceFloorButtonClicked;
    engine::Event<std::uint32_t> OnReplaceCeilButtonClicked;
    std::function<void()> sortAction;
    const std::vector<std::vector<::InteriorType>> tabTypes = {
        {::InteriorType::Floor, ::InteriorType::Rug, ::InteriorType::FloorPaper},
        {::InteriorType::Wall, ::InteriorType::WallPaper},
        {::InteriorType::Ceiling, ::InteriorType::CeilPaper},
    };

    bool IsShowSelectUI() const { return isShowSelectUI_; }
    void SetIsShowSelectUI(bool value) { isShowSelectUI_ = value; }
    engine::SceneObject* MovePivotUIObject() const { return movePivotUIObject.Get(); }
    engine::ui::Button* ReturnMenuButton() const { return returnMenuButton.Get(); }
    engine::ui::Button* EnterMenuButton() const { return enterMenuButton.Get(); }
    engine::SceneObject* ReturnMenuButtonObject() const;
    engine::SceneObject* EnterMenuButtonObject() const;
    engine::SceneObject* PlaceMenuRoot() const { return placeMenuRoot.Get(); }
    TabButtonGroup* AreaTabButtonGroup() const { return areaTabButtonGroup.Get(); }
    // The cells in list order.
    std::vector<InteriorItemContentMenuItem*> Cells() const;

    /* CALLED BY THE ROOM */
    // Loads the stock list from the server and builds or refreshes the
    // cells; false when the request failed (the title is then loading).
    engine::Task<bool> CreateUserStockItemsUI();
    void AddAreaButton();
    // Refreshes the counts of the cell of that kind (no thumbnail reload).
    void InitializeUserStockItems(std::uint32_t itemId);
    void RefreshCost();
    void SetEditingItem(InteriorUserItemController* editingItem);

    /* THE LIST */
    void FilterInteriorType(const std::vector<::InteriorType>& interiorTypes);
    void FilterInteriorHashTagIds(const std::vector<int>& searchTagIds, bool andSearch);
    static int CompareDefaultPaperId(const InteriorItemContentMenuItem& a, const InteriorItemContentMenuItem& b);
    static int CompareNotice(const InteriorItemContentMenuItem& a, const InteriorItemContentMenuItem& b);
    static int CompareItemId(const InteriorItemContentMenuItem& a, const InteriorItemContentMenuItem& b);
    void Sort();

    /* BUTTONS (what their clicks do) */
    void OnCommitButton();
    void OnStockButton();
    void OnReturnButton();
    void OnEnterButton();
    void ReplaceFloorPaper(std::uint32_t id);
    void ReplaceWallPaper(std::uint32_t id);
    void ReplaceCeilPaper(std::uint32_t id);
    // The save after the save question's Yes; exposed for the tests that wait for it.
    engine::Task<void> Save();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    template <typename T>
    InteriorItemContentMenuItem* CreateUI(std::shared_ptr<UserStockInteriorItem> item,
                                          const engine::assets::TemplateReference& itemTemplate,
                                          std::function<void()> action);
    InteriorItemContentMenuItem* FindCell(std::uint32_t id) const;
    void OnMainTabChanged();
    void OnSubTabChanged(size_t group);
    void RollUpBadges(size_t group);
    void RefreshTypeBadge(::InteriorType type);
    void ReplacePaper(int kind, std::uint32_t id);
    void UpdateSelectUI(InteriorUserItemController* editing);
    void ResetScroll();
    TabButtonWithNoticeIcon* NoticeTab(TabButtonGroup* group, size_t index) const;
    InteriorCreator* Creator() const;

    bool isShowSelectUI_ = false;
    std::vector<engine::Ref<InteriorItemContentMenuItem>> interiorStockItemControllerList;
    engine::Ref<engine::ui::Canvas> canvas;
    // The inventory kinds the cells listen to, with the listener ids.
    std::vector<std::pair<std::weak_ptr<UserStockInteriorItem>, int>> paramListeners_;
};
