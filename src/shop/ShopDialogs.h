#pragma once
// The shop's windows (all of the InteriorWindowBase family, lying in the
// shop's scene) and the box a bought pack opens in:
//
//   ShopPurchaseDialog            coins or tickets, with the prices and balances
//   ShopPurchaseConfirmDialog     price, balance and balance after the purchase
//   ShopGiftItemPackInfoDialog    what a pack may give, best grade first, with the rates
//   ShopGiftItemPackBox           the box opening on the drawn gift item
//   ShopGiftItemPackResultDialog  the drawn item; Present hands it to the gift scene
//   ShopInteriorItemInfoDialog    an interior item's (or a gift item's) name, text and picture
//   ShopInteriorItemResultDialog  the bought interior item
//
// Texts set on the windows in the scene are formats: {0} the item's name,
// {1} the currency word ("コイン" or "Nチケット").

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"
#include "master/GiftItemMaster.h"
#include "master/InteriorItemMaster.h"
#include "server/bodies/SharedRecords.h"
#include "ui/audio/SoundInfo.h"

class ShopPriceUI;
namespace engine {
class Animator;
namespace ui {
class Graphic;
class Image;
class Sprite;
class Text;
}  // namespace ui
}  // namespace engine

/* ------------------------------------------------------------ the purchase */

// The values of BuyPoint and BuyNormalTicket travel to the server as the purchase type.
enum class ShopPurchaseDialogResult { BuyPoint = 0, BuyNormalTicket = 1, Cancel = 3 };
class ShopPurchaseDialogButton : public DialogButton<ShopPurchaseDialogResult> {
public:
    using DialogResult = ShopPurchaseDialogResult;
};

// "コイン", "Nチケット", or the empty text for another result.
std::string CurrencyWord(ShopPurchaseDialogResult method);

class ShopPurchaseDialog : public InteriorWindowBase<ShopPurchaseDialogButton> {
public:
    /* SET BY THE SCENE (buttons: coins, tickets, cancel) */
    engine::Ref<engine::ui::Text> itemPackTipText;
    engine::Ref<engine::ui::Text> hasPointText;
    engine::Ref<engine::ui::Text> hasNTicketText;
    engine::Ref<ShopPriceUI> priceUI;

    void Initialize(const TN::Network::ItemPack& pack, const std::string& itemName);
    void Initialize(const TN::Network::InteriorItem& item, const std::string& itemName);
    ShopPurchaseDialogButton* CoinButton() const { return ButtonAt(0); }
    ShopPurchaseDialogButton* TicketButton() const { return ButtonAt(1); }

private:
    void Initialize(bool isItemPack, int pointPrice, int nTicketPrice, const std::string& itemName);
    ShopPurchaseDialogButton* ButtonAt(size_t i) const { return i < buttons.size() ? buttons[i].Get() : nullptr; }

    std::string descriptionFormat;
};

enum class ShopPurchaseConfirmDialogResult { Yes = 0, Cancel = 1 };
class ShopPurchaseConfirmDialogButton : public DialogButton<ShopPurchaseConfirmDialogResult> {
public:
    using DialogResult = ShopPurchaseConfirmDialogResult;
};

class ShopPurchaseConfirmDialog : public InteriorWindowBase<ShopPurchaseConfirmDialogButton> {
public:
    /* SET BY THE SCENE (buttons: yes, cancel) */
    std::vector<engine::Ref<engine::ui::Graphic>> shopPointGraphics;
    std::vector<engine::Ref<engine::ui::Graphic>> nTicketGraphics;
    engine::Ref<engine::ui::Text> requireNumText;
    engine::Ref<engine::ui::Text> hasNumText;
    engine::Ref<engine::ui::Text> remainNumText;

    // The method the window was filled for (the result windows read it).
    ShopPurchaseDialogResult BuyMethod = ShopPurchaseDialogResult::BuyNormalTicket;

    void Initialize(int shopPoint, int nTicketPrice, const std::string& itemName, ShopPurchaseDialogResult buyMethod);

private:
    std::string descriptionFormat;
};

/* ------------------------------------------------------------ packs */

// A content line of the pack window.
class ShopGiftItemUI : public engine::Component {
public:
    /* SET BY THE SCENE (the last three may be missing) */
    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::ui::Image> itemImage;
    engine::Ref<engine::ui::Text> numText;
    engine::Ref<engine::ui::Text> rateText;  // its scene text is the format, {0} the rate in percent
    engine::Ref<engine::ui::Image> gradeImage;

    const GiftItem& ItemData() const { return itemData_; }
    // Name, picture and grade only when the gift item changes; count and rate always.
    void Initialize(const GiftItem& itemData, int num, std::shared_ptr<const engine::ui::Sprite> gradeSprite, int rate);
    // A rate in tenths of a percent with one decimal: 125 -> "12.5".
    static std::string RateText(int rate);

private:
    GiftItem itemData_;
    std::string rateTextFormat;
};

enum class ShopGiftItemPackInfoDialogResult { Close = 0 };
class ShopGiftItemPackInfoDialogButton : public DialogButton<ShopGiftItemPackInfoDialogResult> {};

class ShopGiftItemPackInfoDialog : public InteriorWindowBase<ShopGiftItemPackInfoDialogButton> {
public:
    // One content entry; a gift id without a master row has a default row.
    struct ShopPackItemWithSortInfo {
        TN::Network::ShopPackItem Item;
        GiftItem ItemData;

        explicit ShopPackItemWithSortInfo(TN::Network::ShopPackItem item);
        // Grade descending, then id ascending.
        int CompareTo(const ShopPackItemWithSortInfo& other) const;
        static int CompareGrade(const ShopPackItemWithSortInfo& x, const ShopPackItemWithSortInfo& y);
        static int CompareId(const ShopPackItemWithSortInfo& x, const ShopPackItemWithSortInfo& y);
    };

    /* SET BY THE SCENE */
    engine::Ref<engine::SceneObject> packItemBase;  // the line template, hidden
    std::vector<std::shared_ptr<const engine::ui::Sprite>> gradeSprites;

    // Asks for the pack's contents and fills the lines; true when it may open.
    engine::Task<bool> Initialize(TN::Network::ItemPack shopItem);
    const std::vector<engine::Ref<ShopGiftItemUI>>& Lines() const { return packItemsList; }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<ShopGiftItemUI>> packItemsList;
};

class ShopGiftItemPackBox : public engine::Component {
public:
    // How long the box waits for the drawn item's picture before it opens without.
    static constexpr double kPictureWaitSeconds = 5;
    static constexpr float kOpenSoundAt = 0.6666667f;

    /* SET BY THE SCENE */
    engine::Ref<engine::Animator> animator;  // trigger "Enter", states "Enter" and "Off"
    std::vector<std::shared_ptr<const engine::ui::Sprite>> boxASprites;  // by the pack's type
    engine::Ref<engine::ui::Image> boxAImage;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> boxBSprites;
    engine::Ref<engine::ui::Image> boxBImage;
    engine::Ref<engine::ui::Image> itemImage;
    std::optional<SoundInfo> startSe;
    std::optional<SoundInfo> openSe;

    void Initialize(int type, const GiftItem& giftItem);
    engine::Task<void> Open();

private:
    bool pictureDone_ = false;
    int load_ = 0;
};

enum class ShopGiftItemPackResultDialogResult { Present = 0, Close = 1 };
class ShopGiftItemPackResultDialogButton : public DialogButton<ShopGiftItemPackResultDialogResult> {
public:
    using DialogResult = ShopGiftItemPackResultDialogResult;
};

class ShopGiftItemPackResultDialog : public InteriorWindowBase<ShopGiftItemPackResultDialogButton> {
public:
    /* SET BY THE SCENE (buttons: present, close) */
    std::vector<std::shared_ptr<const engine::ui::Sprite>> gradeSprites;
    engine::Ref<engine::ui::Image> gradeImage;  // may be missing
    engine::Ref<engine::ui::Image> itemImage;

    GiftItem BoughtItemData;

    void Initialize(const GiftItem& giftItem, ShopPurchaseDialogResult buyMethod);

private:
    std::string descriptionFormat;
};

/* ------------------------------------------------------------ interior items */

enum class ShopInteriorItemInfoDialogResult { Close = 0 };
class ShopInteriorItemInfoDialogButton : public DialogButton<ShopInteriorItemInfoDialogResult> {};

class ShopInteriorItemInfoDialog : public InteriorWindowBase<ShopInteriorItemInfoDialogButton> {
public:
    engine::Ref<engine::ui::Image> thumbnailImage;

    // A catalogue record: its master row, when the table has one.
    void Initialize(const TN::Network::InteriorItem& shopItem);
    void Initialize(const InteriorItem& itemData);
    void Initialize(const GiftItem& itemData);

private:
    void Show(const std::string& name, const std::string& description, const std::string& thumbnail);
};

enum class ShopInteriorItemResultDialogResult { Close = 0 };
class ShopInteriorItemResultDialogButton : public DialogButton<ShopInteriorItemResultDialogResult> {};

class ShopInteriorItemResultDialog : public InteriorWindowBase<ShopInteriorItemResultDialogButton> {
public:
    engine::Ref<engine::ui::Image> thumbnailImage;

    void Initialize(const InteriorItem& itemData, ShopPurchaseDialogResult buyMethod);

private:
    std::string descriptionFormat;
};

// Loads the sprite at `key` into `image` when it arrives (a failed load leaves the picture).
void LoadPicture(engine::Ref<engine::ui::Image> image, const std::string& key);
