/*
 * Runs the shop screen, from the server's list to the result of a purchase. Awake wires the tabs
 * and dialogs while the canvas is off; StartSequence then fetches the list, builds and sorts the
 * rows, adds the filters and shows the screen. A click on a buy button stores the offer in
 * buyingItem, which the dialogs' callbacks, the request and the result windows all read, so
 * StartPurchase has to come first. Balances and counts change after a purchase only once the
 * server's reply has been checked. Button and dialog callbacks hold a Ref to the scene and test
 * it, as do the coroutines that use its members after a purchase wait.
 */
#include "shop/ShopScene.h"

#include <algorithm>
#include <span>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "frame/TutorialWindow.h"
#include "master/ItemPackMaster.h"
#include "master/ShopItemMaster.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "shop/GiftScene.h"
#include "shop/HubNetwork.h"
#include "shop/ShopRows.h"
#include "ui/MenuRoot.h"
#include "ui/TabButtons.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

namespace {

// How long the shop waits for the master tables it names its rows from.
constexpr double kTablesWaitSeconds = 30;
// The first ShopScene::MaxRowsPerPage records of a list; the rest is logged as left out.
template <typename T>
std::span<const T> RowsTaken(const std::vector<T>& records, const char* what)
{
    // The span borrows the caller's vector and copies nothing, so the vector must outlive the
    // loop. Both callers pass lists inside the response that StartSequence holds.
    if (records.size() <= ShopScene::MaxRowsPerPage) return records;
    engine::Log::Error("ショップ: {}が{}件あります。最初の{}件だけを並べます", what, records.size(), ShopScene::MaxRowsPerPage);
    return std::span<const T>(records.data(), ShopScene::MaxRowsPerPage);
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

ShopScene::ShopScene()
{
    // Entry 0 belongs to sub-tab group 1, because group 0 is the new-item tab. Within an entry the
    // order matters too: sub-tab t picks the kind at t - 1.
    tabTypes = {{{InteriorType::Floor, InteriorType::Rug, InteriorType::FloorPaper},
                 {InteriorType::Wall, InteriorType::WallPaper},
                 {InteriorType::Ceiling, InteriorType::CeilPaper}}};
}

/* ------------------------------------------------------------ start */

void ShopScene::Awake()
{
    // Stays off until StartSequence has built the rows, so a half-filled list is not shown.
    if (auto* c = canvas.Get()) c->SetEnabled(false);
    auto firstScroll = [](const engine::Ref<engine::SceneObject>& root) {
        return engine::Ref<engine::ui::ScrollRect>(root ? root->GetComponentInChildren<engine::ui::ScrollRect>(true) : nullptr);
    };
    itemPackScrollRect = firstScroll(itemPackShopRoot);
    interiorItemScrollRect = firstScroll(interiorItemShopRoot);

    // The listeners below can be called after the scene object is gone, so they capture this Ref
    // and ask it each time instead of using a bare this.
    engine::Ref<ShopScene> self(this);
    if (auto* tabs = shopTab.Get())
        tabs->AddTabChangedAction(
            [self] {
                auto* shop = self.Get();
                if (!shop) return;
                int tab = shop->shopTab->CurrentTabIndex();
                if (auto* root = shop->itemPackShopRoot.Get()) root->SetActive(tab == 0);
                if (auto* root = shop->interiorItemShopRoot.Get()) root->SetActive(tab == 1);
                // Both lists go back to the top, whichever page is being opened.
                shop->ResetScroll(shop->itemPackScrollRect.Get());
                shop->ResetScroll(shop->interiorItemScrollRect.Get());
            },
            true);
    if (auto* tabs = interiorShopTab.Get())
        tabs->AddTabChangedAction(
            [self] {
                auto* shop = self.Get();
                if (!shop) return;
                int current = shop->interiorShopTab->CurrentTabIndex();
                // Groups are matched by position: group i is visible while tab i is current. An
                // unset group is skipped without shifting the others.
                for (size_t i = 0; i < shop->interiorShopSubTabs.size(); ++i) {
                    auto* group = shop->interiorShopSubTabs[i].Get();
                    if (!group) continue;
                    const bool active = static_cast<int>(i) == current;
                    group->Owner()->SetActive(active);
                    // The group that comes into view starts over at its first sub-tab instead of
                    // keeping the last one chosen.
                    if (active) group->ChangeTab(0, true, true);
                }
            },
            true);

    if (auto* purchase = shopPurchaseDialog.Get()) {
        // The steps after a choice are driven from this scene: OnPurchaseResult and
        // OnConfirmResult open, close and re-arm the two dialogs themselves.
        purchase->IsAutoSequence = false;
        purchase->OnResultChanged.Add([self](ShopPurchaseDialogButton* b) {
            if (auto* shop = self.Get()) shop->OnPurchaseResult(b);
        });
    }
    if (auto* confirm = shopPurchaseConfirmDialog.Get()) {
        confirm->IsAutoSequence = false;
        confirm->OnResultChanged.Add([self](ShopPurchaseConfirmDialogButton* b) {
            if (auto* shop = self.Get()) shop->OnConfirmResult(b);
        });
    }
    // This listens for the window having closed, not for a changed result, so the move to the gift
    // scene starts after the window is gone.
    if (auto* result = shopGiftItemPackResultDialog.Get())
        result->OnWindowClosed.Add([self](ShopGiftItemPackResultDialogButton* b) {
            if (auto* shop = self.Get()) shop->OnPackResultClosed(b);
        });

    // The order is the priority: limited items first, then kind, then id. A later function is
    // asked only when the earlier ones tie.
    sortFuncs = {GetSortLimitedItem, GetSortInteriorType, GetSortID};
}

void ShopScene::Start() { Spawn(StartSequence()); }

// Brings the shop up in a fixed order: tables, list, rows, sorting, filters, canvas, starting tab,
// sound, fade-in and tutorial. Sorting and filtering walk the row list, so they come after the
// rows are built.
engine::Task<void> ShopScene::StartSequence()
{
    engine::Ref<ShopScene> self(this);
    Common::TouchBlockRegion block;
    // A pack row reads its name and thumbnail key once, when it is filled, so the pack table has
    // to be loaded before the rows are built. The wait is bounded in real time.
    auto tables = engine::WaitUntil([] { return ShopItemMaster::Instance().IsLoaded() && ItemPackMaster::Instance().IsLoaded(); },
                                    engine::WaitBound(kTablesWaitSeconds, engine::DelayType::Realtime, "the shop's tables"));
    co_await tables;
    auto* network = HubNetwork("ショップ");
    std::optional<TN::Network::ShopListResponseBody> response;
    if (network) {
        auto request = network->ShopListRequestAsync();
        response = co_await request;
    }
    // Without a network object the response stays empty, so that case leaves for the title by the
    // same path as a failed request.
    if (!response || response->sceneCode != TN::Network::SceneResultCode::Success) {
        Common::ReturnToTitle();
        co_return;
    }

    // Copies a template under the scroll view's content, or beside the template itself when there
    // is no content. Without a template or a parent it gives null, and the loops below skip that
    // record.
    auto rowUnder = [](const engine::Ref<engine::SceneObject>& original, const engine::Ref<engine::ui::ScrollRect>& scroll) {
        auto* content = scroll ? scroll->Content() : nullptr;
        engine::SceneObject* parent = content ? content->Owner() : original ? original->Parent() : nullptr;
        if (!original || !parent) return static_cast<engine::SceneObject*>(nullptr);
        auto* copy = engine::Instantiate(*original, *parent);
        // The template may be kept inactive in the scene, so the copy is switched on explicitly.
        copy->SetActive(true);
        return copy;
    };
    for (const auto& pack : RowsTaken(response->param.packs, "パック")) {
        auto* object = rowUnder(giftContentMenuItemTemplate, itemPackScrollRect);
        auto* row = object ? object->GetComponent<ShopGiftItemMenuItem>() : nullptr;
        if (!row) continue;
        const bool limited = engine::DateTime::Parse(pack.startAt) && engine::DateTime::Parse(pack.finishAt);
        // Both listeners copy the pack, because the response ends with this coroutine while the
        // buttons live on.
        row->Initialize(
            pack,
            [self, pack] {
                if (auto* shop = self.Get()) shop->Spawn(shop->ShowPackInfo(pack));
            },
            limited, true);
        if (auto* button = row->ActionButton())
            button->OnClick().Add([self, pack] {
                // The name is looked up again at the click, since the pack row keeps the server's
                // record but not its master row. An unknown id gives an empty name.
                auto& table = ItemPackMaster::Instance();
                auto master = pack.id >= 0 && table.Items ? table.FindItem(static_cast<std::uint32_t>(pack.id)) : std::nullopt;
                if (auto* shop = self.Get())
                    shop->StartPurchase(0, pack.id, pack.shopPoint, pack.nTicket, master ? master->Name : std::string());
            });
        packRows_.emplace_back(row);
    }
    for (const auto& item : RowsTaken(response->param.interior, "インテリア")) {
        auto* object = rowUnder(interiorContentMenuItemTemplate, interiorItemScrollRect);
        auto* row = object ? object->GetComponent<ShopInteriorItemMenuItem>() : nullptr;
        if (!row) continue;
        interiorItemMenuItemList.emplace_back(row);
        // The frame asks for both dates, while IsLimitedItem asks for the finish alone. An item
        // with just a finish date has no frame but is still sorted and filtered as limited.
        const bool limited = engine::DateTime::Parse(item.startAt) && engine::DateTime::Parse(item.finishAt);
        row->Initialize(
            item,
            [self, item] {
                auto* shop = self.Get();
                auto* window = shop ? shop->shopInteriorItemInfoDialog.Get() : nullptr;
                if (!window) return;
                window->Initialize(item);
                window->Open();
                DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
            },
            limited, true);
        // The buy listener holds the row, not a copy of the record, so it uses whatever the row's
        // ResponseInfo contains at the time of the click.
        engine::Ref<ShopInteriorItemMenuItem> rowRef(row);
        if (auto* button = row->ActionButton())
            button->OnClick().Add([self, rowRef] {
                auto* shop = self.Get();
                if (!shop || !rowRef) return;
                const auto& r = rowRef->ResponseInfo();
                shop->StartPurchase(1, r.id, r.shopPoint, r.nTicket, rowRef->InteriorItemInfo().Name);
            });
    }
    // One sort is enough: the filters only switch rows on and off, and hidden rows keep their
    // place.
    SortInteriorItem();

    if (!interiorShopSubTabs.empty())
        if (auto* group = interiorShopSubTabs[0].Get())
            group->AddTabChangedAction(
                [self] {
                    if (auto* shop = self.Get()) shop->OnNewItemSubTab();
                },
                true);
    // Group k reads tabTypes[k - 1], so the three kind lists serve groups 1 to 3. Adding a group
    // to the scene needs a matching list there. k is captured by value because the loop moves on.
    for (size_t k = 1; k < interiorShopSubTabs.size(); ++k)
        if (auto* group = interiorShopSubTabs[k].Get())
            group->AddTabChangedAction(
                [self, k] {
                    if (auto* shop = self.Get()) shop->OnKindSubTab(static_cast<int>(k));
                },
                false);

    auto ready = Common::WaitForSceneReady(true, true);
    co_await ready;
    auto* hub = Common::Instance();
    if (auto* c = canvas.Get()) {
        c->SetEnabled(true);
        if (hub) c->SetWorldCamera(hub->UICamera());
    }
    if (hub)
        if (auto* argument = hub->SceneArgumentAs<SceneArgument>()) {
            // The index is copied out first, because the argument must not be touched once the hub
            // has been told to drop it. Clearing it also keeps the next visit from reusing this
            // tab.
            int tab = argument->InitTabIndex;
            hub->SetSceneArgument(nullptr);
            // A tab the shop does not have would show neither page: the scene's tab stays.
            if (auto* tabs = shopTab.Get(); tabs && tab >= 0 && tab < static_cast<int>(tabs->tabButtons.size()))
                tabs->ChangeTab(tab, false, true);
            else
                engine::Log::Warning("ショップ: タブ {} はありません", tab);
        }
    auto* audio = hub ? hub->AudioManager() : nullptr;
    if (audio) {
        auto music = audio->PlayBgm(bgmClip, 0.5f);
        co_await music;
    }
    auto* data = hub ? hub->UserData() : nullptr;
    // The greeting plays once per time the flag is set. When the audio or the clips are missing,
    // the flag stays set and the greeting is still due.
    if (data && data->StateInfo.IsPlayEnterVoice && audio && enterVoiceClips) {
        audio->Play(AudioManager::AudioSourceName_VoiceMenu, enterVoiceClips->GetRandomClip(), -1);
        data->StateInfo.IsPlayEnterVoice = false;
    }
    if (auto* top = hub ? hub->TopScreenLayer() : nullptr)
        if (auto* fade = top->FadeInAndOut()) {
            auto fading = fade->FadeIn();
            co_await fading;
        }
    // Touches are given back before the tutorial, because the coroutine then waits on the tutorial
    // window and would otherwise hold the block all that time.
    block.Dispose();
    started_ = true;
    if (tutorialTemplate.IsSet()) {
        auto tutorial = TutorialWindowManager::OpenTutorialWindow(tutorialTemplate, TN::Data::TutorialStepType::Shop);
        co_await tutorial;
    }
}

// Movement is stopped before the content is put back, so leftover scroll speed does not carry the
// list away from the top again.
void ShopScene::ResetScroll(engine::ui::ScrollRect* scroll)
{
    if (!scroll) return;
    scroll->StopMovement();
    if (auto* content = scroll->Content()) content->SetAnchoredPosition({0, 0});
}

/* ------------------------------------------------------------ sorting */

int ShopScene::GetSortLimitedItem(const ShopInteriorItemMenuItem& a, const ShopInteriorItemMenuItem& b)
{
    // A negative result puts a first. Two rows without a finish date tie here and are left to the
    // kind and id functions.
    const bool la = a.IsLimitedItem(), lb = b.IsLimitedItem();
    if (la != lb) return la ? -1 : 1;
    if (!la) return 0;
    // Both limited: the later start first; a row with a start before one
    // without (so the order stays consistent both ways).
    const auto& sa = a.StartAt();
    const auto& sb = b.StartAt();
    if (sa && sb) return *sa > *sb ? -1 : *sa < *sb ? 1 : 0;
    // At least one start is missing by now, so the two differ exactly when one row has a start and
    // the other has none.
    if (sa != sb) return sa ? -1 : 1;
    return 0;
}

// Kinds follow the numeric order of the InteriorType enum, lowest first, so renumbering the enum
// also reorders the shop.
int ShopScene::GetSortInteriorType(const ShopInteriorItemMenuItem& a, const ShopInteriorItemMenuItem& b)
{
    return Sign(static_cast<int>(a.InteriorItemInfo().InteriorType) - static_cast<int>(b.InteriorItemInfo().InteriorType));
}

// Higher ids come first: 120 goes before 45. Rows without a master row have id 0 and so end up
// last among rows that tie on the earlier tests.
int ShopScene::GetSortID(const ShopInteriorItemMenuItem& a, const ShopInteriorItemMenuItem& b)
{
    const auto ia = a.InteriorItemInfo().Id(), ib = b.InteriorItemInfo().Id();
    return ia < ib ? 1 : ia > ib ? -1 : 0;
}

void ShopScene::SortInteriorItem()
{
    auto compare = [this](const engine::Ref<ShopInteriorItemMenuItem>& x, const engine::Ref<ShopInteriorItemMenuItem>& y) {
        // Empty references go to the end. Two empty ones count as equal, which keeps this a valid
        // ordering for the sort and keeps null rows away from the functions below.
        if (!x || !y) return static_cast<bool>(x) && !y;
        for (const auto& f : sortFuncs)
            if (int r = f(*x, *y); r != 0) return r < 0;
        // A full tie puts neither row first, and the stable sort then leaves them in the order the
        // server sent.
        return false;
    };
    std::stable_sort(interiorItemMenuItemList.begin(), interiorItemMenuItemList.end(), compare);
    // Moving each row to the end in list order makes the display match the list: for A, B, C the
    // last three siblings finish as A, B, C.
    for (auto& row : interiorItemMenuItemList)
        if (row) row->Owner()->SetAsLastSibling();
}

/* ------------------------------------------------------------ filters */

void ShopScene::OnNewItemSubTab()
{
    // Group 0 is used without a test because the listener that leads here is added only when that
    // group exists.
    int tab = interiorShopSubTabs[0]->CurrentTabIndex();
    // Sub-tabs 0 and 1 show the same set, items that are new or limited. An index above 2 leaves
    // the rows as they were.
    if (tab == 0 || tab == 1) FilterNewTab(true, true, false);
    // The third sub-tab: the items a story has just made new.
    else if (tab == 2) FilterNewTab(false, false, true);
}

// Sub-tab 0 shows every kind of the group and the later ones a single kind each. In group 1, with
// Floor, Rug and FloorPaper, sub-tab 2 reads kinds[1] and shows Rug, while sub-tab 4 is past the
// end and hides all rows.
void ShopScene::OnKindSubTab(int group)
{
    auto* tabs = interiorShopSubTabs[static_cast<size_t>(group)].Get();
    const auto& kinds = tabTypes[static_cast<size_t>(group - 1)];
    int t = tabs ? tabs->CurrentTabIndex() : 0;
    if (t == 0) FilterInteriorType(kinds);
    else if (t - 1 < static_cast<int>(kinds.size())) FilterInteriorType({kinds[static_cast<size_t>(t - 1)]});
    else FilterInteriorType({});
}

// The switches are joined by "or": a row is shown when at least one enabled test holds. Novelty
// comes from the server's record, the limit from the finish date the row has parsed.
void ShopScene::FilterNewTab(bool enableNewItemFilter, bool enableLimitedItemFilter, bool enableLastStoryItemFilter)
{
    for (auto& row : interiorItemMenuItemList) {
        if (!row) continue;
        const auto& r = row->ResponseInfo();
        row->Owner()->SetActive((enableNewItemFilter && r.isNew) || (enableLimitedItemFilter && row->IsLimitedItem()) ||
                                (enableLastStoryItemFilter && r.isStoryNew));
    }
    // The visible part of the list has a new length, so the old scroll offset no longer fits it.
    ResetScroll(interiorItemScrollRect.Get());
}

// Shows the rows whose kind is in the list; an empty list hides them all.
void ShopScene::FilterInteriorType(const std::vector<InteriorType>& interiorTypes)
{
    for (auto& row : interiorItemMenuItemList) {
        if (!row) continue;
        auto type = row->InteriorItemInfo().InteriorType;
        // A row without a master row has a default kind that could match by chance, so id 0 is
        // kept out. Such a row can still appear under the new-item tabs.
        row->Owner()->SetActive(row->InteriorItemInfo().Id() != 0 &&
                                std::find(interiorTypes.begin(), interiorTypes.end(), type) != interiorTypes.end());
    }
    ResetScroll(interiorItemScrollRect.Get());
}

/* ------------------------------------------------------------ the purchase */

void ShopScene::StartPurchase(int type, int id, int pointPrice, int nTicketPrice, const std::string& name)
{
    // Type 0 is a pack and 1 an interior item. BuyMethod starts as Cancel, so no request can be
    // built until the player has chosen a currency.
    buyingItem = BuyingItemInfo{type, id, pointPrice, nTicketPrice, name, ShopPurchaseDialogResult::Cancel};
    auto* window = shopPurchaseDialog.Get();
    if (!window) return;
    // The dialog gets a record rebuilt from the id and the prices; the count, dates and flags are
    // left blank.
    if (type == 0) window->Initialize(TN::Network::ItemPack{id, pointPrice, nTicketPrice, 0, "", ""}, name);
    else window->Initialize(TN::Network::InteriorItem{id, pointPrice, nTicketPrice, 0, "", "", false, false, 0, 0}, name);
    window->Open();
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
}

// Choosing a currency opens the confirmation while the purchase dialog stays open beneath it, so
// that answering no can return to it.
void ShopScene::OnPurchaseResult(ShopPurchaseDialogButton* button)
{
    if (!button) return;
    const auto r = button->Result();
    if (r == ShopPurchaseDialogResult::BuyPoint || r == ShopPurchaseDialogResult::BuyNormalTicket) {
        if (auto* confirm = shopPurchaseConfirmDialog.Get()) {
            confirm->Initialize(buyingItem.PointPrice, buyingItem.NTicketPrice, buyingItem.ItemName, r);
            confirm->Open();
        }
    } else if (r == ShopPurchaseDialogResult::Cancel) {
        if (auto* purchase = shopPurchaseDialog.Get()) purchase->Close();
    }
    // Stored for every result, so a cancel replaces an earlier choice and the request builder then
    // refuses.
    buyingItem.BuyMethod = r;
}

void ShopScene::OnConfirmResult(ShopPurchaseConfirmDialogButton* button)
{
    if (!button) return;
    if (button->Result() == ShopPurchaseConfirmDialogResult::Yes) {
        Spawn(BuyConfirmed());
        return;
    }
    if (auto* confirm = shopPurchaseConfirmDialog.Get()) confirm->Close();
    if (auto* purchase = shopPurchaseDialog.Get()) {
        // Anything but yes puts the purchase dialog back to waiting, so the player can choose
        // again without reopening it.
        purchase->ResetState();
        purchase->WaitResult();
    }
}

// Builds the request from buyingItem and returns false when no currency was chosen or the price is
// negative. With a point price of 300 and a ticket price of 2, paying by ticket gives a price of
// 2.
bool ShopScene::TryGetBuyPackRequestBody(TN::Network::ShopBuyPackRequestBody& body) const
{
    body = {};
    const auto method = buyingItem.BuyMethod;
    if (method != ShopPurchaseDialogResult::BuyPoint && method != ShopPurchaseDialogResult::BuyNormalTicket) return false;
    body.price = method == ShopPurchaseDialogResult::BuyPoint ? buyingItem.PointPrice : buyingItem.NTicketPrice;
    if (body.price < 0) return false;
    // The enum's number is sent as it is, so its values are part of the exchange with the server.
    body.purchaseType = static_cast<int>(method);
    body.packId = buyingItem.ItemId;
    return true;
}

// Reuses the pack version for its checks and only renames the fields. The body is filled even on
// refusal, so callers must go by the returned flag.
bool ShopScene::TryGetBuyInteriorItemRequestBody(TN::Network::ShopBuyItemIteriorRequestBody& body) const
{
    TN::Network::ShopBuyPackRequestBody pack;
    bool ok = TryGetBuyPackRequestBody(pack);
    body = {pack.packId, pack.purchaseType, pack.price};
    return ok;
}

// Closes the dialogs, sends the request for buyingItem and shows the result. Touches are blocked
// meanwhile, which also keeps the player from starting another purchase that would overwrite
// buyingItem.
engine::Task<void> ShopScene::BuyConfirmed()
{
    engine::Ref<ShopScene> self(this);
    Common::TouchBlockRegion block;
    auto* hub = Common::Instance();
    auto* stack = hub && hub->MenuLayerRoot() ? hub->MenuLayerRoot()->ModalLayer() : nullptr;
    if (stack) {
        auto closing = stack->CloseAllAsync(200, 200);
        co_await closing;
        // The scene can be destroyed during a wait. Its members are read below, so self is tested
        // first here and after each request.
        if (!self) co_return;
    }
    if (auto* purchase = shopPurchaseDialog.Get()) purchase->Closed();
    if (auto* confirm = shopPurchaseConfirmDialog.Get()) confirm->Closed();
    auto* network = HubNetwork("ショップ");
    if (!network) co_return;

    if (buyingItem.Type == 0) {
        TN::Network::ShopBuyPackRequestBody body;
        if (!TryGetBuyPackRequestBody(body)) {
            // Nothing can be asked for: nothing was bought, so nothing is shown as bought.
            engine::Log::Error("ショップ: 購入できない内容です (パック {})", buyingItem.ItemId);
            co_return;
        }
        auto request = network->ShopBuyPackRequestAsync(body);
        auto response = co_await request;
        if (!self) co_return;
        // A missing or failed reply returns to the title with the local balances and counts
        // unchanged.
        if (!response || !response->IsSuccess()) {
            Common::ReturnToTitle();
            co_return;
        }
        // Checked before anything is stored, so refused balances reach neither the display nor the
        // local data.
        if (!ReplyBalancesHold("ショップ", response->param.shopPoint, response->param.normalTicket)) {
            auto refused = RefuseReplyBalances();
            co_await refused;
            co_return;
        }
        // The reply carries the new totals, which replace the old ones; no price is subtracted
        // here.
        Common::SetShopPoint(response->param.shopPoint, false);
        Common::SetNTicket(response->param.normalTicket, true);
        // This id names the gift that came out of the pack, not the pack itself, which is still in
        // buyingItem.ItemId.
        auto result = ShowGiftItemResultDialog(response->param.itemId);
        co_await result;
    } else if (buyingItem.Type == 1) {
        TN::Network::ShopBuyItemIteriorRequestBody body;
        if (!TryGetBuyInteriorItemRequestBody(body)) {
            engine::Log::Error("ショップ: 購入できない内容です (インテリア {})", buyingItem.ItemId);
            co_return;
        }
        auto request = network->ShopBuyInteriorRequestAsync(body);
        auto response = co_await request;
        if (!self) co_return;
        if (!response || !response->IsSuccess()) {
            Common::ReturnToTitle();
            co_return;
        }
        if (!ReplyBalancesHold("ショップ", response->param.shopPoint, response->param.normalTicket)) {
            auto refused = RefuseReplyBalances();
            co_await refused;
            co_return;
        }
        // The reply's count goes into the row before the result window opens, so the list behind
        // it is already up to date.
        UpdateInteriorItemNum(response->param.num);
        Common::SetShopPoint(response->param.shopPoint, false);
        Common::SetNTicket(response->param.normalTicket, true);
        ShowInteriorItemResultDialog();
    }
}

// Finds the row through buyingItem, so it must run before another purchase starts. The first row
// with the id is updated; if there is none, nothing changes.
void ShopScene::UpdateInteriorItemNum(int num)
{
    for (auto& row : interiorItemMenuItemList)
        if (row && row->ResponseInfo().id == buyingItem.ItemId) {
            row->SetItemNum(num);
            return;
        }
}

void ShopScene::PayMoneyLocalData()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (!data) return;
    if (buyingItem.BuyMethod == ShopPurchaseDialogResult::BuyPoint)
        Common::SetShopPoint(data->Info.shopPoint - buyingItem.PointPrice, true);
    else if (buyingItem.BuyMethod == ShopPurchaseDialogResult::BuyNormalTicket)
        Common::SetNTicket(data->Info.nTicket - buyingItem.NTicketPrice, true);
}

void ShopScene::ShowInteriorItemResultDialog()
{
    auto* window = shopInteriorItemResultDialog.Get();
    auto* confirm = shopPurchaseConfirmDialog.Get();
    if (!window) return;
    auto& table = InteriorItemMaster::Instance();
    auto row = buyingItem.ItemId >= 0 && table.Items ? table.FindItem(static_cast<std::uint32_t>(buyingItem.ItemId)) : std::nullopt;
    // An unknown id opens the window with a default row. The currency comes from the confirmation
    // dialog, or from buyingItem when the scene has no such dialog.
    window->Initialize(row ? *row : InteriorItem{}, confirm ? confirm->BuyMethod : buyingItem.BuyMethod);
    window->Open();
}

// Plays the box opening to its end and then opens the result window. Without a box in the scene
// the result opens directly.
engine::Task<void> ShopScene::ShowGiftItemResultDialog(int itemId)
{
    engine::Ref<ShopScene> self(this);
    Common::TouchBlockRegion block;
    auto& gifts = GiftItemMaster::Instance();
    auto gift = itemId >= 0 && gifts.Items ? gifts.FindItem(static_cast<std::uint32_t>(itemId)) : std::nullopt;
    auto& packs = ItemPackMaster::Instance();
    auto pack = buyingItem.ItemId >= 0 && packs.Items ? packs.FindItem(static_cast<std::uint32_t>(buyingItem.ItemId)) : std::nullopt;
    // Held as a local copy so that it stays valid across the wait for the box.
    const GiftItem drawn = gift ? *gift : GiftItem{};
    if (auto* box = giftItemPackBox.Get()) {
        box->Initialize(pack ? pack->Type : 0, drawn);
        auto opening = box->Open();
        co_await opening;
        if (!self) co_return;
    }
    if (auto* result = shopGiftItemPackResultDialog.Get()) {
        auto* confirm = shopPurchaseConfirmDialog.Get();
        result->Initialize(drawn, confirm ? confirm->BuyMethod : buyingItem.BuyMethod);
        result->Open();
    }
}

// Only the Present choice leads on to the gift scene; any other way of closing the window leaves
// the player in the shop.
void ShopScene::OnPackResultClosed(ShopGiftItemPackResultDialogButton* button)
{
    if (!button || button->Result() != ShopGiftItemPackResultDialogResult::Present) return;
    auto* result = shopGiftItemPackResultDialog.Get();
    auto* hub = Common::Instance();
    if (!result || !hub) return;
    // The argument is set before the load is requested, so that it is in place when the next scene
    // asks for it.
    hub->SetSceneArgument(ItemGiftUIController::SceneArgument(result->BoughtItemData));
    Common::LoadScene("ItemGift", true, true);
}

// Takes the pack by value, because the coroutine can outlive the listener whose copy it was given.
engine::Task<void> ShopScene::ShowPackInfo(TN::Network::ItemPack pack)
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Push);
    // With its own copy of the reference, the test after the wait does not have to read a member
    // of a scene that may be gone.
    engine::Ref<ShopGiftItemPackInfoDialog> window = shopGiftItemPackInfoDialog;
    if (!window) co_return;
    auto filling = window->Initialize(pack);
    bool ready = co_await filling;
    if (ready && window) window->Open();
}
