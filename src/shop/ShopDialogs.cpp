/*
 * Fills the shop's windows from server records, master rows and the player's balances, and runs
 * the opening of a bought pack. Windows whose scene text is a format keep it on their first
 * Initialize, because the filled text then replaces it on screen; that lets one window be filled
 * again for another item. Pictures arrive later, through LoadPicture or the box's own load, and
 * their callbacks hold Refs, so a target destroyed meanwhile is skipped. The pack contents window
 * asks the server first and may open only on true. The pack box needs Initialize before Open,
 * which waits on the flag Initialize resets.
 */
#include "shop/ShopDialogs.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "master/ItemPackMaster.h"
#include "master/PackItemsMaster.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "shop/HubNetwork.h"
#include "shop/ShopRows.h"
#include "ui/TextFormat.h"
#include "ui/assets/InteriorAssetLoader.h"
#include "ui/audio/AudioManager.h"

namespace {

using Sprites = std::vector<std::shared_ptr<const engine::ui::Sprite>>;

// An index outside the list gives null instead of reading past its end. With three sprites, 2
// gives the last one, while 3 and -1 give null, which clears the image it is set on.
std::shared_ptr<const engine::ui::Sprite> At(const Sprites& sprites, int index)
{
    return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(index)] : nullptr;
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value)
{
    if (auto* t = text.Get()) t->SetText(value);
}

// Null while there is no hub or no user data; the callers then show balances of 0. The pointer
// leads into the hub's own data, so it is read at once and not kept.
const TN::Data::UserInfo* PlayerInfo()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    return data ? &data->Info : nullptr;
}

// The scene's description text, kept as the format on first use.
const std::string& FormatOf(std::string& format, const std::string& description)
{
    // Empty means not kept yet. From the second fill on, the description passed in is the finished
    // text of the previous item, without its placeholders, so it must not replace the kept one.
    if (format.empty()) format = description;
    return format;
}

}  // namespace

void LoadPicture(engine::Ref<engine::ui::Image> image, const std::string& key)
{
    // An empty key starts no load and leaves the current picture, so a caller that needs it gone
    // clears it itself, as the pack's content line does.
    if (!image || key.empty()) return;
    InteriorAssetLoader::Load<engine::ui::Sprite>(
        key, [image](std::shared_ptr<const engine::ui::Sprite> sprite) {
            // The image may be destroyed before the sprite arrives, so the captured Ref is
            // resolved again here.
            if (auto* i = image.Get()) i->SetSprite(std::move(sprite));
        },
        nullptr);
}

std::string CurrencyWord(ShopPurchaseDialogResult method)
{
    switch (method) {
    case ShopPurchaseDialogResult::BuyPoint: return "コイン";
    case ShopPurchaseDialogResult::BuyNormalTicket: return "Nチケット";
    default: return {};
    }
}

/* ------------------------------------------------------------ the purchase */

void ShopPurchaseDialog::Initialize(const TN::Network::ItemPack& pack, const std::string& itemName)
{
    Initialize(true, pack.shopPoint, pack.nTicket, itemName);
}

void ShopPurchaseDialog::Initialize(const TN::Network::InteriorItem& item, const std::string& itemName)
{
    Initialize(false, item.shopPoint, item.nTicket, itemName);
}

// Both public overloads end here. They differ only in the record the prices come from and in
// whether the pack tip is shown.
void ShopPurchaseDialog::Initialize(bool isItemPack, int pointPrice, int nTicketPrice, const std::string& itemName)
{
    const std::string& format = FormatOf(descriptionFormat, Description());
    if (auto* tip = itemPackTipText.Get()) tip->SetEnabled(isItemPack);
    const auto* info = PlayerInfo();
    const int coins = info ? info->shopPoint : 0, tickets = info ? info->nTicket : 0;
    SetText(hasPointText, std::to_string(coins));
    SetText(hasNTicketText, std::to_string(tickets));
    // A button works only for a positive price the balance covers: with 300 coins a price of 300
    // enables it and 301 does not. A price of 0 keeps it off however large the balance is. The
    // ticket button follows the same rule.
    if (auto* b = CoinButton(); b && b->ButtonUI()) b->ButtonUI()->SetInteractable(pointPrice > 0 && coins >= pointPrice);
    if (auto* b = TicketButton(); b && b->ButtonUI())
        b->ButtonUI()->SetInteractable(nTicketPrice > 0 && tickets >= nTicketPrice);
    if (auto* prices = priceUI.Get()) prices->Initialize(pointPrice, nTicketPrice);
    SetDescription(FillFormat(format, {itemName}));
}

void ShopPurchaseConfirmDialog::Initialize(int shopPoint, int nTicketPrice, const std::string& itemName,
                                           ShopPurchaseDialogResult buyMethod)
{
    // Set before the early return below, so it names the method of the latest call in every case.
    BuyMethod = buyMethod;
    const std::string& format = FormatOf(descriptionFormat, Description());
    const bool coins = buyMethod == ShopPurchaseDialogResult::BuyPoint;
    // Any other result has no price or balance to show, so only the description is filled, with an
    // empty currency word.
    if (!coins && buyMethod != ShopPurchaseDialogResult::BuyNormalTicket) {
        SetDescription(FillFormat(format, {itemName, ""}));
        return;
    }
    // The two groups are switched in opposite ways, so only the graphics of the chosen currency
    // stay visible.
    for (auto& g : shopPointGraphics)
        if (auto* graphic = g.Get()) graphic->SetEnabled(coins);
    for (auto& g : nTicketGraphics)
        if (auto* graphic = g.Get()) graphic->SetEnabled(!coins);
    const auto* info = PlayerInfo();
    const int price = coins ? shopPoint : nTicketPrice;
    const int balance = info ? (coins ? info->shopPoint : info->nTicket) : 0;
    SetText(requireNumText, std::to_string(price));
    SetText(hasNumText, std::to_string(balance));
    // Widened before subtracting, so extreme values cannot overflow an int. A balance of 500 and a
    // price of 120 show 380; a price above the balance shows a negative number.
    SetText(remainNumText, std::to_string(static_cast<long long>(balance) - price));
    SetDescription(FillFormat(format, {itemName, CurrencyWord(buyMethod)}));
}

/* ------------------------------------------------------------ pack contents */

std::string ShopGiftItemUI::RateText(int rate) { return fmt::format("{:.1f}", rate / 10.0); }

void ShopGiftItemUI::Initialize(const GiftItem& itemData, int num, std::shared_ptr<const engine::ui::Sprite> gradeSprite,
                                int rate)
{
    // Skips the picture load when the line already shows this item. An Id of 0 is filled every
    // time, since two items with Id 0 need not be the same.
    if (itemData.Id() != itemData_.Id() || itemData.Id() == 0) {
        itemData_ = itemData;
        SetText(itemNameText, itemData.Name);
        if (!itemData.Asset.empty()) LoadPicture(itemImage, GiftItemMaster::GetThumbnailPath(itemData));
        else if (auto* image = itemImage.Get()) image->SetSprite(nullptr);  // a reused line keeps no old picture
        if (auto* grade = gradeImage.Get()) grade->SetSprite(std::move(gradeSprite));
    }
    SetText(numText, std::to_string(num));
    if (auto* text = rateText.Get()) {
        // The format comes from the text itself, so it has to be read before the SetText below
        // overwrites it. A rate of 5 is filled in as 0.5.
        const std::string& format = FormatOf(rateTextFormat, text->GetText());
        text->SetText(FillFormat(format, {RateText(rate)}));
    }
}

ShopGiftItemPackInfoDialog::ShopPackItemWithSortInfo::ShopPackItemWithSortInfo(TN::Network::ShopPackItem item)
    : Item(item)
{
    auto& table = GiftItemMaster::Instance();
    // The sign is checked before the cast, because -1 would turn into 4294967295 and be looked up
    // as an id. Without a table or a row, ItemData keeps its default values.
    auto row = item.id >= 0 && table.Items ? table.FindItem(static_cast<std::uint32_t>(item.id)) : std::nullopt;
    if (row) ItemData = *row;
}

// The signs are reversed to sort the higher grade first: grade 3 against grade 1 gives -1.
int ShopGiftItemPackInfoDialog::ShopPackItemWithSortInfo::CompareGrade(const ShopPackItemWithSortInfo& x,
                                                                       const ShopPackItemWithSortInfo& y)
{
    return x.ItemData.Grade < y.ItemData.Grade ? 1 : x.ItemData.Grade > y.ItemData.Grade ? -1 : 0;
}

int ShopGiftItemPackInfoDialog::ShopPackItemWithSortInfo::CompareId(const ShopPackItemWithSortInfo& x,
                                                                    const ShopPackItemWithSortInfo& y)
{
    return x.Item.id < y.Item.id ? -1 : x.Item.id > y.Item.id ? 1 : 0;
}

// The id decides only between equal grades. Entries of grade 2 id 7, grade 3 id 9 and grade 2 id 4
// come out with the ids 9, 4, 7.
int ShopGiftItemPackInfoDialog::ShopPackItemWithSortInfo::CompareTo(const ShopPackItemWithSortInfo& other) const
{
    int grade = CompareGrade(*this, other);
    return grade != 0 ? grade : CompareId(*this, other);
}

void ShopGiftItemPackInfoDialog::Awake()
{
    // The template only serves for copying and must not appear as a line of its own; Initialize
    // switches on the lines it fills.
    if (auto* line = packItemBase.Get()) line->SetActive(false);
    InteriorWindowBase::Awake();
}

// The pack is taken by value because the coroutine goes on after the caller's expression has
// ended, when a reference could dangle.
engine::Task<bool> ShopGiftItemPackInfoDialog::Initialize(TN::Network::ItemPack shopItem)
{
    auto* network = HubNetwork("パックの中身");
    if (!network) co_return false;
    engine::Ref<ShopGiftItemPackInfoDialog> self(this);
    auto request = network->ShopPackListRequestAsync(shopItem.id);
    auto response = co_await request;
    // The window may be destroyed while the request runs; past this point its members are used, so
    // it must still exist.
    if (!self) co_return false;
    // A missing response counts as Error. ReturnToTitle also ends in false below, after the return
    // has been started.
    auto code = response ? response->sceneCode : TN::Network::SceneResultCode::Error;
    if (code == TN::Network::SceneResultCode::ReturnToTitle) Common::ReturnToTitle();
    if (code != TN::Network::SceneResultCode::Success) co_return false;

    auto& packs = ItemPackMaster::Instance();
    auto pack = shopItem.id >= 0 && packs.Items ? packs.FindItem(static_cast<std::uint32_t>(shopItem.id)) : std::nullopt;
    SetTitle(pack ? pack->Name : std::string());
    std::vector<ShopPackItemWithSortInfo> entries;
    for (const auto& item : response->param.itemList) entries.emplace_back(item);
    std::stable_sort(entries.begin(), entries.end(), [](auto& x, auto& y) { return x.CompareTo(y) < 0; });

    auto* line = packItemBase.Get();
    auto* content = scrollRect ? scrollRect->Content() : nullptr;
    auto& rates = PackItemsMaster::Instance();
    for (size_t i = 0; i < entries.size(); ++i) {
        // Lines are reused between packs and added only when short. After a pack of 3, one of 5
        // adds two lines, and one of 2 then hides the other three.
        if (i >= packItemsList.size()) {
            if (!line) break;
            auto* copy = engine::Instantiate(*line, content ? *content->Owner() : *line->Parent());
            packItemsList.emplace_back(copy->GetComponent<ShopGiftItemUI>());
        }
        auto* ui = packItemsList[i].Get();
        // A copy without the component still holds its place in the list, so the later entries
        // keep matching their index.
        if (!ui) continue;
        const auto& e = entries[i];
        // A content the rate table does not know shows a rate of 0.
        std::optional<PackItems> rate;
        if (rates.Items && e.Item.id >= 0)
            rate = rates.FindItemFromPackAndItemId(shopItem.id, e.Item.id);
        ui->Initialize(e.ItemData, e.Item.num, At(gradeSprites, e.ItemData.Grade), rate ? static_cast<int>(rate->Rate) : 0);
        ui->Owner()->SetActive(true);
    }
    for (size_t i = entries.size(); i < packItemsList.size(); ++i)
        if (auto* ui = packItemsList[i].Get()) ui->Owner()->SetActive(false);
    co_return true;
}

/* ------------------------------------------------------------ the box */

void ShopGiftItemPackBox::Initialize(int type, const GiftItem& giftItem)
{
    if (auto* a = boxAImage.Get()) a->SetSprite(At(boxASprites, type));
    if (auto* b = boxBImage.Get()) b->SetSprite(At(boxBSprites, type));
    auto* image = itemImage.Get();
    // Cleared at once, so the previous item's picture cannot show if the new one is late or fails.
    if (image) image->SetSprite(nullptr);
    pictureDone_ = false;
    // Numbers each load so that a late one is ignored. If load 1 is still running when a second
    // call makes load_ 2, its arrival changes neither the picture nor the flag.
    const int load = ++load_;
    engine::Ref<ShopGiftItemPackBox> self(this);
    auto done = [self, load] {
        if (auto* box = self.Get(); box && box->load_ == load) box->pictureDone_ = true;
    };
    // With no picture to load, the flag is set right away and Open does not wait.
    if (giftItem.Asset.empty()) {
        done();
        return;
    }
    InteriorAssetLoader::Load<engine::ui::Sprite>(
        GiftItemMaster::GetThumbnailPath(giftItem),
        [self, load, done](std::shared_ptr<const engine::ui::Sprite> sprite) {
            // The sprite goes in before done() sets the flag, so Open finds the picture already in
            // place.
            if (auto* box = self.Get(); box && box->load_ == load)
                if (auto* i = box->itemImage.Get()) i->SetSprite(std::move(sprite));
            done();
        },
        done);
}

engine::Task<void> ShopGiftItemPackBox::Open()
{
    engine::Ref<ShopGiftItemPackBox> self(this);
    {
        // The drawn item's picture, a bounded wait: a picture that does not come
        // lets the box open without it.
        Common::ConnectingRegion connecting;
        // The wait also ends when the box is destroyed; the check after the block then leaves.
        // Unscaled time keeps the bound running even if game time is slowed or stopped.
        auto picture = engine::WaitUntil([self] { return !self || self->pictureDone_; },
                                         engine::WaitBound(kPictureWaitSeconds, engine::DelayType::Unscaled,
                                                           "the pack's picture"));
        co_await picture;
    }
    if (!self) co_return;
    // A local Ref, so the waits below need not reach the animator through a box that may be gone.
    engine::Ref<engine::Animator> box = animator;
    auto* hub = Common::Instance();
    auto* audio = hub ? hub->AudioManager() : nullptr;
    if (box) box->SetTrigger("Enter");
    if (audio && startSe) audio->Play(*startSe, -1);
    if (!box) co_return;
    const int enter = engine::Animator::StringToHash("Base Layer.Enter");
    // The trigger does not change the state at once. Without this wait, the next one could still
    // see the old state, take it for having left Enter, and end too early.
    auto entered = engine::WaitForState(box, enter, engine::kStateWaitSeconds, "the pack box entering");
    co_await entered;
    // Ends two thirds into Enter, so a clip of 1.5 seconds gives the sound at 1 second. Having
    // left Enter counts too, in case a long frame skips past that point.
    auto opened = engine::WaitUntil(
        [box, enter] {
            if (!box) return true;
            auto state = box->GetCurrentAnimatorStateInfo(0);
            return state.fullPathHash != enter || state.normalizedTime >= kOpenSoundAt;
        },
        engine::WaitBound(engine::kStateWaitSeconds, engine::DelayType::Unscaled, "the pack box opening"));
    co_await opened;
    // The sound is a member of the box, so the box is checked again after the waits.
    if (audio && openSe && self) audio->Play(*openSe, -1);
    auto off = engine::WaitForState(box, "Off", engine::kStateWaitSeconds, "the pack box closing");
    co_await off;
}

/* ------------------------------------------------------------ the result */

void ShopGiftItemPackResultDialog::Initialize(const GiftItem& giftItem, ShopPurchaseDialogResult buyMethod)
{
    const std::string& format = FormatOf(descriptionFormat, Description());
    // Kept as a copy, so the item is still at hand when the player presses Present.
    BoughtItemData = giftItem;
    if (!giftItem.Asset.empty()) LoadPicture(itemImage, GiftItemMaster::GetThumbnailPath(giftItem));
    if (auto* grade = gradeImage.Get()) grade->SetSprite(At(gradeSprites, giftItem.Grade));
    SetDescription(FillFormat(format, {giftItem.Name, CurrencyWord(buyMethod)}));
}

/* ------------------------------------------------------------ interior items */

void ShopInteriorItemInfoDialog::Show(const std::string& name, const std::string& description,
                                      const std::string& thumbnail)
{
    SetTitle(name);
    SetDescription(description);
    LoadPicture(thumbnailImage, thumbnail);
}

void ShopInteriorItemInfoDialog::Initialize(const TN::Network::InteriorItem& shopItem)
{
    auto& table = InteriorItemMaster::Instance();
    auto row = shopItem.id >= 0 && table.Items ? table.FindItem(static_cast<std::uint32_t>(shopItem.id)) : std::nullopt;
    // Without a master row the title and description are blanked, so those of the item shown
    // before do not remain.
    if (row) Initialize(*row);
    else Show("", "", "");
}

void ShopInteriorItemInfoDialog::Initialize(const InteriorItem& itemData)
{
    Show(itemData.Name, itemData.Description, InteriorItemMaster::GetThumbnailPath(itemData));
}

void ShopInteriorItemInfoDialog::Initialize(const GiftItem& itemData)
{
    Show(itemData.Name, itemData.Description, GiftItemMaster::GetThumbnailPath(itemData));
}

void ShopInteriorItemResultDialog::Initialize(const InteriorItem& itemData, ShopPurchaseDialogResult buyMethod)
{
    // On the first call this has to run before SetDescription, while the scene's text still holds
    // its placeholders.
    const std::string& format = FormatOf(descriptionFormat, Description());
    SetDescription(FillFormat(format, {itemData.Name, CurrencyWord(buyMethod)}));
    if (!itemData.Asset.empty()) LoadPicture(thumbnailImage, InteriorItemMaster::GetThumbnailPath(itemData));
}
