/*
 * Fills the shop's rows from server records joined with master rows. Each row's Initialize keeps a
 * copy of its record, looks the id up in the master table, and passes prices to ShopPriceUI and
 * the thumbnail to ContentMenuItemBase. Scene references that are not set are skipped. Initialize
 * adds a listener to the info button and OnDestroy clears it, so a row should be initialized once.
 */
#include "shop/ShopRows.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "master/ItemPackMaster.h"
#include "master/ShopItemMaster.h"

namespace {

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value)
{
    if (auto* t = text.Get()) t->SetText(value);
}

}  // namespace

/* ------------------------------------------------------------ prices */

void ShopPriceUI::Initialize(int shopPoint, int nTicket)
{
    SetPrice(shopPointText.Get(), shopPointImage.Get(), shopPoint, shopPointSprites);
    SetPrice(nTicketText.Get(), nTicketImage.Get(), nTicket, nTicketSprites);
}

void ShopPriceUI::Initialize(const ShopItem& item) { Initialize(item.PointPrice, item.NTicketPrice); }

void ShopPriceUI::SetPrice(engine::ui::Text* text, engine::ui::Image* image, int price,
                           const std::vector<std::shared_ptr<const engine::ui::Sprite>>& sprites)
{
    // Zero and negative prices both count as not sold. Initialize(300, 0) writes "300" with sprite
    // 0 for points, and the dash with sprite 1 for tickets.
    const bool sold = price > 0;
    if (text) text->SetText(sold ? std::to_string(price) : NotSold);
    const size_t look = sold ? 0 : 1;
    // With fewer than two sprites set, the image may keep the picture it already has.
    if (image && look < sprites.size()) image->SetSprite(sprites[look]);
}

/* ------------------------------------------------------------ sale times */

SaleTimes SaleTimes::Parse(const std::string& startAt, const std::string& finishAt)
{
    // An empty or unreadable text is no bound.
    return {engine::DateTime::Parse(startAt), engine::DateTime::Parse(finishAt)};
}

// Without a finish date the label is left untouched, not emptied, so it keeps the text it had
// before.
void ShowRemainingTime(engine::ui::Text* text, const std::optional<engine::DateTime>& finishAt)
{
    if (text && finishAt) text->SetText(Common::GetRemainDateTimeString(*finishAt));
}

/* ------------------------------------------------------------ packs */

void ShopGiftItemMenuItem::Initialize(const TN::Network::ItemPack& shopItem, std::function<void()> infoButtonAction,
                                      bool enableLimitedImage, bool updateSprite)
{
    responseInfo_ = shopItem;
    auto& table = ItemPackMaster::Instance();
    // The sign is tested before the cast, because -1 would become 4294967295 and be looked up like
    // a real id.
    auto row = shopItem.id >= 0 && table.Items ? table.FindItem(static_cast<std::uint32_t>(shopItem.id)) : std::nullopt;
    SetText(itemNameText, row ? row->Name : std::string());
    if (auto* info = infoButton.Get(); info && infoButtonAction) info->OnClick().Add(std::move(infoButtonAction));
    if (auto* frame = limitedFrame.Get()) frame->SetActive(enableLimitedImage);
    if (!shopItem.finishAt.empty()) ShowRemainingTime(limitText.Get(), engine::DateTime::Parse(shopItem.finishAt));
    if (auto* prices = priceUI.Get()) prices->Initialize(shopItem.shopPoint, shopItem.nTicket);
    // The pack's thumbnail is its plain asset key; a pack without a row shows none.
    ContentMenuItemBase::Initialize(row ? row->Asset : std::string(), updateSprite && row.has_value());
    // Set both ways, so the picture also comes back on when a known id follows an unknown one.
    if (auto* thumbnail = thumbnailImage.Get()) thumbnail->SetEnabled(row.has_value());
}

void ShopGiftItemMenuItem::OnDestroy()
{
    if (auto* info = infoButton.Get()) info->OnClick().Clear();
    ContentMenuItemBase::OnDestroy();
}

/* ------------------------------------------------------------ interior items */

void ShopInteriorItemMenuItem::Initialize(const TN::Network::InteriorItem& responseItem,
                                          std::function<void()> infoButtonAction, bool enableLimitedImage,
                                          bool updateSprite)
{
    responseInfo_ = responseItem;
    auto& table = InteriorItemMaster::Instance();
    auto row = responseItem.id >= 0 && table.Items ? table.FindItem(static_cast<std::uint32_t>(responseItem.id))
                                                   : std::nullopt;
    // The default row keeps InteriorItemInfo readable for the scene's sorting and filtering, which
    // take its id 0 as "no master row".
    interiorItemInfo_ = row ? *row : InteriorItem{};
    SetText(itemNameText, interiorItemInfo_.Name);
    if (auto* info = infoButton.Get(); info && infoButtonAction) info->OnClick().Add(std::move(infoButtonAction));
    if (auto* frame = limitedFrame.Get()) frame->SetActive(enableLimitedImage);
    times_ = SaleTimes::Parse(responseItem.startAt, responseItem.finishAt);
    ShowRemainingTime(limitText.Get(), times_.FinishAt);
    if (auto* prices = priceUI.Get()) prices->Initialize(responseItem.shopPoint, responseItem.nTicket);
    // The path depends on the lookup result, not on interiorItemInfo_, so a default row asks for
    // no thumbnail.
    ContentMenuItemBase::Initialize(row ? InteriorItemMaster::GetThumbnailPath(*row) : std::string(), responseInfo_.num,
                                    updateSprite && row.has_value());
    if (auto* thumbnail = thumbnailImage.Get()) thumbnail->SetEnabled(row.has_value());
}

// Changes the record and the label together. SetRemainItemNum alone touches only the label, and a
// later UpdateNum would bring the recorded count back.
void ShopInteriorItemMenuItem::SetItemNum(int num)
{
    responseInfo_.num = num;
    SetRemainItemNum(num);
}

void ShopInteriorItemMenuItem::SetRemainItemNum(int num)
{
    if (auto* text = numText.Get()) text->SetText(std::to_string(num));
}

void ShopInteriorItemMenuItem::OnDestroy()
{
    if (auto* info = infoButton.Get()) info->OnClick().Clear();
    ContentMenuItemBase::OnDestroy();
}
