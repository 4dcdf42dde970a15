#pragma once
// The rows of the shop's two pages and the price cell they share:
//
//   ShopPriceUI               the coin and ticket prices, "‐" and the second
//                             picture for a currency the item is not sold for
//   ShopGiftItemMenuItem      a pack: name, thumbnail (the pack's plain asset
//                             key), prices, sale period, info and buy buttons
//   ShopInteriorItemMenuItem  an interior item: name, thumbnail, prices, the
//                             count owned, sale period, info and buy buttons
//
// A row whose id has no master row, or whose dates do not read, is still
// built: it shows what it has (an unreadable date counts as none).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/text/DateTime.h"
#include "master/InteriorItemMaster.h"
#include "server/bodies/SharedRecords.h"
#include "ui/ContentMenuItemBase.h"

namespace engine::ui {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine::ui

struct ShopItem;

class ShopPriceUI : public engine::Component {
public:
    /* SET BY THE SCENE (sprites: 0 sold for this currency, 1 not) */
    engine::Ref<engine::ui::Text> shopPointText;
    engine::Ref<engine::ui::Image> shopPointImage;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> shopPointSprites;
    engine::Ref<engine::ui::Text> nTicketText;
    engine::Ref<engine::ui::Image> nTicketImage;
    std::vector<std::shared_ptr<const engine::ui::Sprite>> nTicketSprites;

    static constexpr const char* NotSold = "‐";  // U+2010

    void Initialize(int shopPoint, int nTicket);
    // The prices of a shop entry of the tables.
    void Initialize(const ShopItem& item);

private:
    static void SetPrice(engine::ui::Text* text, engine::ui::Image* image, int price,
                         const std::vector<std::shared_ptr<const engine::ui::Sprite>>& sprites);
};

// What a catalogue row shows of its sale period.
struct SaleTimes {
    std::optional<engine::DateTime> StartAt;
    std::optional<engine::DateTime> FinishAt;

    static SaleTimes Parse(const std::string& startAt, const std::string& finishAt);
};

class ShopGiftItemMenuItem : public ContentMenuItemBase {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::ui::Button> infoButton;
    engine::Ref<engine::SceneObject> limitedFrame;
    engine::Ref<engine::ui::Text> limitText;
    engine::Ref<ShopPriceUI> priceUI;

    const TN::Network::ItemPack& ResponseInfo() const { return responseInfo_; }

    using ContentMenuItemBase::Initialize;
    void Initialize(const TN::Network::ItemPack& shopItem, std::function<void()> infoButtonAction,
                    bool enableLimitedImage, bool updateSprite);

protected:
    void OnDestroy() override;

private:
    TN::Network::ItemPack responseInfo_;
};

class ShopInteriorItemMenuItem : public ContentMenuItemBase {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::SceneObject> limitedFrame;
    engine::Ref<engine::ui::Text> limitText;
    engine::Ref<engine::ui::Button> infoButton;
    engine::Ref<ShopPriceUI> priceUI;

    // The master row; a default row (id 0) when the table has none for the id.
    const InteriorItem& InteriorItemInfo() const { return interiorItemInfo_; }
    const TN::Network::InteriorItem& ResponseInfo() const { return responseInfo_; }
    void SetResponseInfo(TN::Network::InteriorItem info) { responseInfo_ = std::move(info); }
    const std::optional<engine::DateTime>& StartAt() const { return times_.StartAt; }
    const std::optional<engine::DateTime>& FinishAt() const { return times_.FinishAt; }
    // On sale until a date (a finish that does not read is none).
    bool IsLimitedItem() const { return times_.FinishAt.has_value(); }

    using ContentMenuItemBase::Initialize;
    void Initialize(const TN::Network::InteriorItem& responseItem, std::function<void()> infoButtonAction,
                    bool enableLimitedImage, bool updateSprite);
    void SetItemNum(int num);
    void UpdateNum() { SetRemainItemNum(responseInfo_.num); }
    // The count owned; the buy button stays usable whatever it is.
    void SetRemainItemNum(int num) override;

protected:
    void OnDestroy() override;

private:
    InteriorItem interiorItemInfo_;
    TN::Network::InteriorItem responseInfo_;
    SaleTimes times_;
};

// The remaining time of a sale ("あと…") or nothing without an end.
void ShowRemainingTime(engine::ui::Text* text, const std::optional<engine::DateTime>& finishAt);
