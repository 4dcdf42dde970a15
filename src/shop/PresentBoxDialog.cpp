/*
 * Shows the present box in two tabs, unreceived and received, and collects presents through the
 * server. Initialize stores both lists, and RefreshPresentBoxList fills a fixed set of rows with
 * the current page of one of them. A row keeps the id of its present, or -1 when there is nothing
 * to receive, and the collecting methods read it from there. ProcessRequest replaces lists and
 * balances with the server's answer, shows the result messages and only then draws the rows again.
 */
#include "shop/PresentBoxDialog.h"

#include <fmt/format.h>

#include <map>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "shop/HubNetwork.h"
#include "master/GiftItemMaster.h"
#include "master/InteriorItemMaster.h"
#include "master/PresentBoxMessagesMaster.h"
#include "savedata/Enums.h"
#include "server/Network.h"
#include "ui/PageControlUI.h"
#include "ui/TabButtons.h"
#include "ui/TextFormat.h"
#include "ui/TextListScroller.h"
#include "ui/audio/AudioManager.h"

namespace {

using TN::Data::PresentItemType;

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The line breaks are part of the texts.
const std::map<int, std::string>& ErrorCodeDescriptions()
{
    static const std::map<int, std::string> table = {
        {40000000, "所持上限を超える\nプレゼントは受け取ることが\nできませんでした。"},
        {40000001, "受取期限が過ぎている\nプレゼントは受け取ることが\nできませんでした。"},
        {40000002, "選択したプレゼントは\n存在しません。"},
        {40000003, "既に受け取ったプレゼントが\n含まれています。"},
        {40000004, "受取期限が過ぎている\nプレゼントは配布することは\nできません。"},
    };
    return table;
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value)
{
    if (auto* t = text.Get()) t->SetText(value);
}

void SetShown(engine::Component* part, bool shown)
{
    if (part) part->Owner()->SetActive(shown);
}

// The present message of a row; empty for an id without a single row.
std::string MessageOf(int messageId)
{
    // Negative ids are turned away before the cast, which would otherwise make 4294967295 out of
    // -1.
    auto& table = PresentBoxMessagesMaster::Instance();
    if (messageId < 0 || !table.Items) return {};
    auto row = table.FindItem(static_cast<std::uint32_t>(messageId));
    return row ? row->Message : std::string();
}

}  // namespace

/* ------------------------------------------------------------ row */

void PresentBoxItemUI::Fill(const std::string& name, const std::string& description,
                            std::shared_ptr<const engine::ui::Sprite> icon, const std::string& countText,
                            const std::string& time)
{
    // The scroller is initialized on first use, before it gets its text; rows are filled again
    // with every page, so later calls skip that step.
    if (auto* scroller = itemNameText.Get()) {
        if (!scroller->IsInitialized()) scroller->Initialize();
        scroller->SetText(name);
    }
    SetText(numText, countText);
    SetText(descriptionText, description);
    SetText(presentTimeText, time);
    if (auto* image = iconImage.Get()) image->SetSprite(std::move(icon));
}

// The form for an unreceived present. An empty limitText means no time limit and hides both the
// label and its background.
void PresentBoxItemUI::Initialize(int userPresentId, const std::string& name, const std::string& description,
                                  std::shared_ptr<const engine::ui::Sprite> icon, const std::string& countText,
                                  const std::string& sentAt, const std::string& limitText)
{
    presentId = userPresentId;
    Fill(name, description, std::move(icon), countText, ConvertPresentTimeFormat(sentAt));
    bool limited = !limitText.empty();
    if (limited) SetText(limitTimeText, limitText);
    SetShown(limitTimeText.Get(), limited);
    if (auto* bg = limitTimeBg.Get()) bg->SetActive(limited);
    SetShown(receiveButton.Get(), true);
}

// The form for a received present. The same rows serve both tabs, so everything the other form may
// have switched on has to be switched off here. The id -1 keeps the row out of both ways of
// collecting.
void PresentBoxItemUI::Initialize(const std::string& name, const std::string& description,
                                  std::shared_ptr<const engine::ui::Sprite> icon, const std::string& countText,
                                  const std::string& receivedAt)
{
    presentId = -1;
    Fill(name, description, std::move(icon), countText, ConvertPresentTimeFormat(receivedAt));
    SetShown(limitTimeText.Get(), false);
    if (auto* bg = limitTimeBg.Get()) bg->SetActive(false);
    SetShown(receiveButton.Get(), false);
}

// Month 3 and day 5 come out as "3月5日", without leading zeros and without the time of day. Text
// that cannot be parsed gives an empty label.
std::string PresentBoxItemUI::ConvertPresentTimeFormat(const std::string& text)
{
    auto time = engine::DateTime::Parse(text);
    if (!time) return {};
    return fmt::format("{0}年{1}月{2}日", time->Year(), time->Month(), time->Day());
}

void PresentBoxItemUI::OnDestroy()
{
    if (auto* button = receiveButton.Get()) button->OnClick().Clear();
}

/* ------------------------------------------------------------ window */

std::string PresentBoxDialog::ItemTypeToPresentName(int type, int presentId)
{
    // Only items and interiors need their id, to find the name in their master tables; the other
    // types have a fixed name. A missing row or an unknown type gives an empty name, and the
    // present is still listed.
    auto id = static_cast<std::uint32_t>(presentId);
    switch (static_cast<PresentItemType>(type)) {
    case PresentItemType::Coin: return "コイン";
    case PresentItemType::Item: {
        auto& table = GiftItemMaster::Instance();
        auto row = table.Items ? table.FindItem(id) : std::nullopt;
        return row ? row->Name : std::string();
    }
    case PresentItemType::Interior: {
        auto& table = InteriorItemMaster::Instance();
        auto row = table.Items ? table.FindItem(id) : std::nullopt;
        return row ? row->Name : std::string();
    }
    case PresentItemType::Stamp: return "スタンプ";
    case PresentItemType::Frame: return "フレーム";
    case PresentItemType::NTicket: return "ニャンチケット";
    }
    return {};
}

std::string PresentBoxDialog::NumToString(int num) { return "×" + std::to_string(num); }

// An expiry that cannot be parsed gives an empty text, which the row's Initialize takes as having
// no limit.
std::string PresentBoxDialog::GetLimitText(const std::string& format, const std::string& expireAt)
{
    auto expiry = engine::DateTime::Parse(expireAt);
    if (!expiry) return {};
    return FillFormat(format, {Common::GetRemainDateTimeString(*expiry)});
}

std::string PresentBoxDialog::ErrorCodeDescription(int code)
{
    auto& table = ErrorCodeDescriptions();
    if (auto it = table.find(code); it != table.end()) return it->second;
    // A code the table does not know still tells the player something was refused.
    return fmt::format("受け取れない\nプレゼントがありました。\n({0})", code);
}

int PresentBoxDialog::CurrentTab() const
{
    auto* tabs = tabButtonGroup.Get();
    return tabs ? tabs->CurrentTabIndex() : 0;
}

// A type without a sprite in the scene gives nullptr, so the row is still filled, without an icon.
std::shared_ptr<const engine::ui::Sprite> PresentBoxDialog::Icon(int type) const
{
    if (type < 0 || type >= static_cast<int>(iconSprites.size())) return nullptr;
    return iconSprites[static_cast<size_t>(type)];
}

void PresentBoxDialog::Awake()
{
    PagedListWindow::Awake();
    engine::Ref<PresentBoxDialog> self(this);
    // The page number passed in is not used; the refresh asks CurrentPage itself, which lets the
    // page, tab and request paths share one method.
    WatchPages([self](int) {
        if (auto* box = self.Get()) box->RefreshPresentBoxList();
    });
    if (auto* tabs = tabButtonGroup.Get())
        tabs->AddTabChangedAction(
            [self] {
                if (auto* box = self.Get()) {
                    // The page control is reset first, because the refresh reads the current page
                    // from it and the old tab's page may not exist in the new list.
                    box->RefreshPageNum();
                    box->RefreshPresentBoxList();
                }
            },
            false);
    for (int i = 0; i < RowCount(); ++i) {
        auto* row = presentBoxItemUIs[static_cast<size_t>(i)].Get();
        // The listener keeps the row's position; which present it stands for is looked up at the
        // click, as paging changes it.
        rowListeners_.Add(row ? row->ReceiveButton() : nullptr, [self, i] {
            if (auto* box = self.Get()) box->OnReceiveButton(i);
        });
    }
}

// The touch block covers the whole request, until the coroutine ends. The lists change only on
// Success; every other outcome returns false, and just the ReturnToTitle code also leaves the
// screen.
engine::Task<bool> PresentBoxDialog::Initialize()
{
    Common::TouchBlockRegion block;
    auto* network = HubNetwork("プレゼントボックス");
    if (!network) co_return false;
    engine::Ref<PresentBoxDialog> self(this);
    auto request = network->PresentListRequestAsync();
    auto response = co_await request;
    if (!self) co_return false;
    auto code = response ? response->sceneCode : TN::Network::SceneResultCode::Error;
    if (code == TN::Network::SceneResultCode::Success) {
        beforeList = response->param.beforeList;
        afterList = response->param.afterList;
        if (auto* tabs = tabButtonGroup.Get()) tabs->ChangeTab(0, true, false);
        RefreshPageNum();
        RefreshPresentBoxList();
        co_return true;
    }
    if (code == TN::Network::SceneResultCode::ReturnToTitle) Common::ReturnToTitle();
    co_return false;
}

// Sets the control to page 0 with the entry count of the current tab, so each call sends the
// player back to the first page.
void PresentBoxDialog::RefreshPageNum()
{
    auto* pages = pageControlUI.Get();
    if (!pages) return;
    int n = CurrentTab() == 0 ? static_cast<int>(beforeList.size()) : static_cast<int>(afterList.size());
    pages->Initialize(0, n, RowCount());
    pages->RefreshUI();
}

void PresentBoxDialog::RefreshPresentBoxList()
{
    const bool unreceived = CurrentTab() == 0;
    const int page = CurrentPage();
    for (int i = 0; i < RowCount(); ++i) {
        auto* row = presentBoxItemUIs[static_cast<size_t>(i)].Get();
        if (!row) continue;
        // With 5 rows, page 2 and row 3 give entry 13. The product is taken in size_t, the type of
        // the list sizes it is compared with.
        size_t k = static_cast<size_t>(i) + static_cast<size_t>(page) * static_cast<size_t>(RowCount());
        size_t count = unreceived ? beforeList.size() : afterList.size();
        row->Owner()->SetActive(k < count);
        // A row past the end is hidden but not cleared, so it still holds the id of the present it
        // showed last.
        if (k >= count) continue;
        if (unreceived) {
            const auto& p = beforeList[k];
            row->Initialize(p.userPresentId, ItemTypeToPresentName(p.type, p.presentId), MessageOf(p.messageId),
                            Icon(p.type), NumToString(p.num), p.sentAt, GetLimitText(limitTextFormat, p.expireAt));
        } else {
            const auto& p = afterList[k];
            row->Initialize(ItemTypeToPresentName(p.type, p.presentId), MessageOf(p.messageId), Icon(p.type),
                            NumToString(p.num), p.receivedAt);
        }
    }
    // Received presents cannot be collected again, so the button stays off on that tab however
    // many entries it has.
    if (auto* all = CollectAllButton()) all->SetInteractable(unreceived && !beforeList.empty());
}

void PresentBoxDialog::OnReceiveButton(int row)
{
    auto* item = presentBoxItemUIs[static_cast<size_t>(row)].Get();
    if (!item || item->PresentId() == -1) return;
    auto* hub = Common::Instance();
    if (auto* audio = hub ? hub->AudioManager() : nullptr; audio && boxDoneSoundInfo) audio->Play(*boxDoneSoundInfo, -1);
    Spawn(ProcessRequest({item->PresentId()}));
}

// Collects only the presents on the visible page, since the ids come from the rows. The check for
// active rows matters: hidden rows past the end of the list still carry old ids, which would
// otherwise be sent as well.
engine::Task<void> PresentBoxDialog::ReceiveCurrentPage()
{
    std::vector<int> ids;
    for (auto& ref : presentBoxItemUIs) {
        auto* row = ref.Get();
        if (row && row->Owner()->IsActiveInHierarchy() && row->IsEnabled() && row->PresentId() != -1)
            ids.push_back(row->PresentId());
    }
    auto request = ProcessRequest(std::move(ids));
    co_await request;
}

// Without a result window this returns at once and the message is skipped. The state is reset
// before each showing, because the same window is used for several messages in a row.
engine::Task<void> PresentBoxDialog::ShowResult(std::string message)
{
    engine::Ref<ReceiveResultDialog> window = receiveResultDialog;
    if (!window) co_return;
    window->SetDescription(std::move(message));
    window->ResetState();
    auto shown = ShowAndWaitClosed(window);
    co_await shown;
}

// Sends the ids in one request and works through the answer. A failed request closes the window
// and goes to the title; without a network, nothing happens.
engine::Task<void> PresentBoxDialog::ProcessRequest(std::vector<int> userPresentIds)
{
    // Nothing to receive is no request (the button is off then anyway).
    if (userPresentIds.empty()) co_return;
    auto* network = HubNetwork("プレゼントボックス");
    if (!network) co_return;
    engine::Ref<PresentBoxDialog> self(this);
    // Named first: GCC 12 mishandles a temporary made inside a co_await expression.
    TN::Network::PresentReceiveRequestBody body{std::move(userPresentIds)};
    auto request = network->PresentReceiveRequestAsync(std::move(body));
    auto response = co_await request;
    if (!self) co_return;
    if (!response || !response->IsSuccess()) {
        auto leaving = CloseAndReturnToTitle();
        co_await leaving;
        co_return;
    }
    // Refers into the response, which the coroutine keeps until its end, so it remains valid
    // through the waits below.
    const auto& param = response->param;
    // Checked before anything is stored, so a refused answer changes neither the lists nor the
    // balances here.
    if (!ReplyBalancesHold("プレゼントボックス", param.shopPoint, param.normalTicket)) {
        auto refused = RefuseReplyBalances();
        co_await refused;
        co_return;
    }
    beforeList = param.beforeList;
    afterList = param.afterList;
    // These are totals from the server and replace the player's values; nothing is added, unlike
    // with mission rewards.
    Common::SetShopPoint(param.shopPoint, false);
    Common::SetNTicket(param.normalTicket, true);
    if (!param.errorCodes.empty()) {
        // One window per code, each waited for before the next opens. The success message appears
        // only when there are no codes at all.
        for (int code : param.errorCodes) {
            auto shown = ShowResult(ErrorCodeDescription(code));
            co_await shown;
            if (!self) co_return;
        }
    } else {
        auto shown = ShowResult(SuccessMessage);
        co_await shown;
        if (!self) co_return;
    }
    // Runs after the last message is closed, so the old rows stay in view until then. The page
    // count comes first, since the new list may be shorter than the page shown before.
    RefreshPageNum();
    RefreshPresentBoxList();
}
