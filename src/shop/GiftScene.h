#pragma once
// The gift scene ("ItemGift"): the gift items the player holds, in cells over
// the room; a cell's info button shows the item, its action button asks which
// cat receives it. Giving sends "item/present", takes the answer into the
// player data, has the room camera put the gift beside the cat (whose gift
// animation starts) and goes back to the home screen.
//
//   Common::SceneArgument = ItemGiftUIController::SceneArgument(gift);   // preselects it
//   Common::LoadScene("ItemGift", true, true);
//
// The wait for the gift object in the room is bounded: the server has taken
// the gift by then, so the scene goes home whether or not the object came.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "frame/DialogButton.h"
#include "frame/ISceneArgument.h"
#include "frame/InteriorWindowBase.h"
#include "master/GiftItemMaster.h"
#include "server/bodies/GameBodies.h"
#include "ui/ContentMenuItemBase.h"
#include "ui/audio/SoundAssets.h"

class ShopInteriorItemInfoDialog;
class TabButtonGroup;
namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine::ui

enum class ItemGiftCharaSelectDialogResult { Present = 0, Cancel = 1 };
class ItemGiftCharaSelectDialogButton : public DialogButton<ItemGiftCharaSelectDialogResult> {
public:
    using DialogResult = ItemGiftCharaSelectDialogResult;
};

// Which cat receives the gift: one tab per cat (the tab index is the cat's id).
class ItemGiftCharaSelectDialog : public InteriorWindowBase<ItemGiftCharaSelectDialogButton> {
public:
    /* SET BY THE SCENE (buttons: present, cancel) */
    engine::Ref<TabButtonGroup> catSelectTabButtonGroup;
    engine::Ref<engine::ui::Text> charaNameText;

    const std::array<std::string, 5> catNames = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};

    int SelectedCatIndex() const;
    // The description from its scene text as the format, {0} the gift's name.
    void Initialize(const GiftItem& giftItem);

protected:
    void Awake() override;

private:
    void ShowName();
    std::string descriptionFormat;
};

// One held gift item.
class GiftItemContentMenuItem : public ContentMenuItemBase {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Button> infoButton;
    engine::Ref<engine::ui::Image> gradeImage;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> gradeSprites;  // by grade

    const GiftItem& ItemData() const { return itemData_; }

    using ContentMenuItemBase::Initialize;
    // An id without a master row shows an empty cell (nothing to give from it).
    void Initialize(std::uint32_t id, int num, std::function<void()> infoButtonClickedAction);

protected:
    void OnDestroy() override;

private:
    GiftItem itemData_;
};

class ItemGiftUIController : public engine::Component {
public:
    struct SceneArgument : SceneArgumentRecord<SceneArgument> {
        SceneArgument() = default;
        explicit SceneArgument(GiftItem item) : PresentItem(std::move(item)) {}
        GiftItem PresentItem;  // the gift to preselect (its Id is read)
    };

    // How long the room may take to put the gift beside the cat.
    static constexpr double kSpawnWaitSeconds = 10;

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::RectTransform> contentRoot;
    engine::Ref<engine::SceneObject> giftItemMenuItemBase;  // the template cell, hidden once the cells are made
    engine::Ref<ItemGiftCharaSelectDialog> itemGiftCharaSelectDialog;
    engine::Ref<ShopInteriorItemInfoDialog> itemInfoDialog;
    std::shared_ptr<const HomeBgms> homeBgms;
    engine::Ref<engine::ui::Canvas> canvas;

    int presentItemIndex = -1;

    // The player's held gift items (the player data's list).
    std::vector<TN::Network::ItemListUsesResponseBody::Item>& usesItems();
    const std::vector<engine::Ref<GiftItemContentMenuItem>>& Cells() const { return cells_; }
    bool IsStartSequenceDone() const { return started_; }

    void OpenSelectPresentTargetUI(const GiftItem& giftItem);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<void> StartSequence();
    engine::Task<void> Give(int catIndex);
    void OnCell(int index);
    void OnCellInfo(int index);

    std::vector<engine::Ref<GiftItemContentMenuItem>> cells_;
    bool started_ = false;
    bool giving_ = false;
};
