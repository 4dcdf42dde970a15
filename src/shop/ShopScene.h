#pragma once
// ShopScene: the shop screen. It asks the server for the catalogue, builds a
// row per pack and per interior item, sorts the interior rows (limited first,
// the latest sale start first; then by kind; then the highest id), filters
// them by tab and sub-tab, and runs the purchase: method window, confirmation,
// the request, the balances from the server's answer, and the result (a pack
// opens as a box and can be handed to the gift scene).
//
//   ShopSceneTransition on a button (ShopSceneTransition.h): stores
//   ShopScene::SceneArgument{tab} and loads the shop. A tab the shop does not
//   have is ignored.
//
// A purchase the client cannot make a request for (a negative price, no
// method) sends nothing and shows no result: the windows close and the shop
// stays as it was.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "master/InteriorItemMaster.h"
#include "server/bodies/GameBodies.h"
#include "shop/ShopDialogs.h"
#include "shop/ShopSceneTransition.h"
#include "ui/audio/SoundAssets.h"

class ShopGiftItemMenuItem;
class ShopInteriorItemMenuItem;
class TabButtonGroup;
namespace engine::ui {
class Canvas;
class ScrollRect;
}  // namespace engine::ui

class ShopScene : public engine::Component {
public:
    using SceneArgument = ShopSceneArgument;

    struct BuyingItemInfo {
        int Type = 0;  // 0 pack, 1 interior item
        int ItemId = 0;
        int PointPrice = 0;
        int NTicketPrice = 0;
        std::string ItemName;
        ShopPurchaseDialogResult BuyMethod = ShopPurchaseDialogResult::BuyNormalTicket;
    };

    // The rows a page takes, in the server's order (the rest of a longer list
    // is left out and logged): every row costs each frame, and a shop of its
    // tables' size stays far below this.
    static constexpr std::size_t MaxRowsPerPage = 200;

    using Comparison = std::function<int(const ShopInteriorItemMenuItem&, const ShopInteriorItemMenuItem&)>;

    /* SET BY THE SCENE */
    engine::Ref<TabButtonGroup> shopTab;  // 0 packs, 1 interior items
    engine::Ref<engine::SceneObject> itemPackShopRoot;
    engine::Ref<engine::SceneObject> interiorItemShopRoot;
    engine::Ref<engine::SceneObject> giftContentMenuItemTemplate;      // hidden; copied per pack
    engine::Ref<engine::SceneObject> interiorContentMenuItemTemplate;  // hidden; copied per interior item
    engine::Ref<TabButtonGroup> interiorShopTab;  // 0 new, 1 floor, 2 wall, 3 ceiling
    std::vector<engine::Ref<TabButtonGroup>> interiorShopSubTabs;
    engine::Ref<ShopPurchaseDialog> shopPurchaseDialog;
    engine::Ref<ShopPurchaseConfirmDialog> shopPurchaseConfirmDialog;
    engine::Ref<ShopGiftItemPackInfoDialog> shopGiftItemPackInfoDialog;
    engine::Ref<ShopGiftItemPackResultDialog> shopGiftItemPackResultDialog;
    engine::Ref<ShopGiftItemPackBox> giftItemPackBox;
    engine::Ref<ShopInteriorItemInfoDialog> shopInteriorItemInfoDialog;
    engine::Ref<ShopInteriorItemResultDialog> shopInteriorItemResultDialog;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::audio::AudioClipPtr bgmClip;
    std::shared_ptr<const RandomAudioClips> enterVoiceClips;
    engine::assets::TemplateReference tutorialTemplate;

    ShopScene();

    /* THE SCREEN */
    TabButtonGroup* ShopTab() const { return shopTab.Get(); }
    const std::vector<engine::Ref<ShopInteriorItemMenuItem>>& InteriorRows() const { return interiorItemMenuItemList; }
    const std::vector<engine::Ref<ShopGiftItemMenuItem>>& PackRows() const { return packRows_; }
    bool IsStartSequenceDone() const { return started_; }
    const BuyingItemInfo& BuyingItem() const { return buyingItem; }

    /* SORTING AND FILTERS */
    void SortInteriorItem();
    // Negative: a before b. A strict weak order each.
    static int GetSortLimitedItem(const ShopInteriorItemMenuItem& a, const ShopInteriorItemMenuItem& b);
    static int GetSortInteriorType(const ShopInteriorItemMenuItem& a, const ShopInteriorItemMenuItem& b);
    static int GetSortID(const ShopInteriorItemMenuItem& a, const ShopInteriorItemMenuItem& b);
    void FilterNewTab(bool enableNewItemFilter, bool enableLimitedItemFilter, bool enableLastStoryItemFilter);
    void FilterInteriorType(const std::vector<InteriorType>& interiorTypes);
    const std::array<std::vector<InteriorType>, 3>& TabTypes() const { return tabTypes; }

    /* THE PURCHASE */
    bool TryGetBuyPackRequestBody(TN::Network::ShopBuyPackRequestBody& body) const;
    bool TryGetBuyInteriorItemRequestBody(TN::Network::ShopBuyItemIteriorRequestBody& body) const;
    engine::Task<void> BuyConfirmed();
    void UpdateInteriorItemNum(int num);
    // The price of the purchase off the local balance (not used by the flow:
    // the balances come from the server).
    void PayMoneyLocalData();
    engine::Task<void> ShowGiftItemResultDialog(int itemId);
    void ShowInteriorItemResultDialog();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<void> StartSequence();
    void StartPurchase(int type, int id, int pointPrice, int nTicketPrice, const std::string& name);
    void OnPurchaseResult(ShopPurchaseDialogButton* button);
    void OnConfirmResult(ShopPurchaseConfirmDialogButton* button);
    void OnPackResultClosed(ShopGiftItemPackResultDialogButton* button);
    engine::Task<void> ShowPackInfo(TN::Network::ItemPack pack);
    void ResetScroll(engine::ui::ScrollRect* scroll);
    void OnNewItemSubTab();
    void OnKindSubTab(int group);

    std::vector<engine::Ref<ShopInteriorItemMenuItem>> interiorItemMenuItemList;
    std::vector<engine::Ref<ShopGiftItemMenuItem>> packRows_;
    std::array<std::vector<InteriorType>, 3> tabTypes;
    std::vector<Comparison> sortFuncs;
    BuyingItemInfo buyingItem;
    engine::Ref<engine::ui::ScrollRect> itemPackScrollRect;
    engine::Ref<engine::ui::ScrollRect> interiorItemScrollRect;
    bool started_ = false;
};
