/*
 * Runs the mission window from the server's answer to the collected reward. Initialize fetches
 * three lists and two gauges into missionListData, and OnTabChanged draws the selected tab from
 * them. A row's button and the collect-all path both end in DoneMissions, which sends the ids,
 * stores the answer's list and gauge, and plays the granted rewards before it draws the rows
 * again. Lists are sorted when they are stored, so drawing and clicking find the same mission by
 * page and row. Initialize and the collecting DoneMissions hold a Ref to the window, because it
 * can be destroyed while they wait.
 */
#include "shop/MissionDialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "frame/Common.h"
#include "shop/HubNetwork.h"
#include "master/MissionsMaster.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "ui/PageControlUI.h"
#include "ui/TabButtons.h"
#include "ui/TextFormat.h"
#include "ui/audio/AudioManager.h"

namespace {

using Sprites = std::vector<std::shared_ptr<const engine::ui::Sprite>>;

// An index outside the table gives nullptr rather than a read past its end; statuses and reward
// types come from the server and may have no sprite in the scene.
std::shared_ptr<const engine::ui::Sprite> At(const Sprites& sprites, int index)
{
    return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(index)] : nullptr;
}

void SetSprite(const engine::Ref<engine::ui::Image>& image, const Sprites& sprites, int index)
{
    if (auto* i = image.Get()) i->SetSprite(At(sprites, index));
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value)
{
    if (auto* t = text.Get()) t->SetText(value);
}

// Switches the whole object that carries the component, so anything placed under that object goes
// with it.
void Show(engine::Component* part, bool shown)
{
    if (part) part->Owner()->SetActive(shown);
}

AudioManager* Audio()
{
    auto* hub = Common::Instance();
    return hub ? hub->AudioManager() : nullptr;
}

// Returns the index that AudioManager::Play gives, which UpdateGaugeUIAsync needs to find the
// playing source again. Without a hub, an audio manager or a configured sound the result is -1.
int Play(const std::optional<SoundInfo>& sound)
{
    auto* audio = Audio();
    return audio && sound ? audio->Play(*sound, -1) : -1;
}

}  // namespace

/* ------------------------------------------------------------ row */

void MissionDialogItemUI::SetMissionData(int id, int curCnt, int maxCnt, int status, const std::string&)
{
    // Progress and state are drawn from the answer alone, so they appear even when the master
    // table has no row for the id. A negative id is kept from the lookup, because the cast to
    // unsigned would turn it into a large id.
    SetProgress(curCnt, maxCnt, status);
    auto& table = MissionsMaster::Instance();
    auto row = id >= 0 && table.Items ? table.FindItem(static_cast<std::uint32_t>(id)) : std::nullopt;
    // A mission the table does not know shows no text and no points.
    SetText(itemNumText, fmt::format("{0}P", row ? row->GaugePoint : 0));
    SetText(descriptionText, row ? row->Description : std::string());
}

// The meter and the text are both capped at the goal: 7 of 5 gives a full meter and "5/5", while 3
// of 5 gives 0.6 and "3/5". A goal of 0 or less leaves the meter empty instead of dividing by it.
void MissionDialogItemUI::SetProgress(int value, int maxValue, int status)
{
    float ratio = maxValue <= 0 ? 0.0f : std::clamp(static_cast<float>(value) / static_cast<float>(maxValue), 0.0f, 1.0f);
    if (auto* meter = progressMeter.Get()) meter->SetValueWithoutNotify(ratio);
    SetText(progressValueText, fmt::format("{0}/{1}", std::min(value, maxValue), maxValue));
    ChangeUISprites(status);
}

// The state doubles as the index into the four sprite tables. Only Achieved makes the button
// clickable; OnCollectOne relies on that and does not look at the status again.
void MissionDialogItemUI::ChangeUISprites(int state)
{
    SetSprite(iconBg, iconRootBgSprites, state);
    SetSprite(bg, itemBgSprites, state);
    if (auto* b = button.Get())
        if (auto* image = dynamic_cast<engine::ui::Image*>(b->TargetGraphic()))
            image->SetSprite(At(itemButtonSprites, state));
    SetSprite(meterBgImage, progressMeterSprites, state);
    if (auto* fill = progressFill.Get()) fill->SetEnabled(state == static_cast<int>(State::NotAchieved));
    if (auto* b = button.Get()) b->SetInteractable(state == static_cast<int>(State::Achieved));
    SetText(buttonText, state == static_cast<int>(State::Done) ? "完了" : "ゲット");
    // The old source is cancelled before emplace replaces it, so a check mark still waiting for
    // the previous state ends and cannot play over the new one.
    if (checkMark_) checkMark_->Cancel();
    checkMark_.emplace();
    Spawn(PlayCheckMark(state, checkMark_->Token()));
}

// Initialize fills the rows before the window is opened, so the animation is held back until the
// row is active in the hierarchy. The wait also ends when the row is gone or its token is
// cancelled.
engine::Task<void> MissionDialogItemUI::PlayCheckMark(int state, engine::CancellationToken token)
{
    engine::Ref<MissionDialogItemUI> self(this);
    try {
        auto shown = engine::WaitUntil([self] { return !self || self->Owner()->IsActiveInHierarchy(); }, token);
        co_await shown;
    } catch (const engine::OperationCanceled&) {
        co_return;  // a later state replaced this one
    }
    if (auto* animator = checkMarkAnimator.Get())
        animator->Play(state == static_cast<int>(State::Achieved) ? "Enter"
                       : state == static_cast<int>(State::Done)   ? "End"
                                                                  : "Off");
}

// Cancels a check mark that is still waiting, so that it does not outlive the row it belongs to.
void MissionDialogItemUI::OnDestroy()
{
    if (checkMark_) checkMark_->Cancel();
    if (auto* b = button.Get()) b->OnClick().Clear();
}

/* ------------------------------------------------------------ reward */

void MissionRewardItemUI::SetMissionReward(int type, int, int num)
{
    SetSprite(iconImage, sprites, type);
    SetText(numText, NumToString(num));
}

// Swaps the three graphics by enabling and disabling them, so the icon and count keep their
// content and come back unchanged with SetComplete(false).
void MissionRewardItemUI::SetComplete(bool complete)
{
    if (auto* image = completeImage.Get()) image->SetEnabled(complete);
    if (auto* image = iconImage.Get()) image->SetEnabled(!complete);
    if (auto* text = numText.Get()) text->SetEnabled(!complete);
}

// Every call adds the reward once more, so it must run exactly once per granted reward. With a cap
// of 100, 95 held and 10 granted give 100, not 105. Types other than coins and tickets are shown
// but change no balance, and without user data nothing is added.
void MissionRewardDialog::Initialize(int type, int itemId, int num)
{
    if (auto* item = missionRewardItemUI.Get()) item->SetMissionReward(type, itemId, num);
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (!data) return;
    // Summed in 64 bits, then capped: a large reward can neither wrap nor pass the cap.
    auto capped = [num](int held, int cap) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(num) + held, 0, cap));
    };
    if (type == kRewardNTicket) Common::SetNTicket(capped(data->Info.nTicket, Common::MaxNTicket), true);
    else if (type == kRewardShopPoint) Common::SetShopPoint(capped(data->Info.shopPoint, Common::MaxCoin), true);
}

/* ------------------------------------------------------------ window: lists */

int MissionDialog::MissionDataComparer::GetStatusPriority(int status)
{
    switch (status) {
    case 1: return 0;  // achieved
    case 0: return 1;  // not achieved
    case 2: return 2;  // collected
    default: return -1;
    }
}

// Priority decides first and the id breaks ties: statuses 2, 0, 1 come out as 1, 0, 2. Entries
// equal in both compare as 0, and the stable sort then leaves them in the server's order.
int MissionDialog::MissionDataComparer::Compare(const MissionData& a, const MissionData& b) const
{
    int pa = GetStatusPriority(a.status), pb = GetStatusPriority(b.status);
    if (pa != pb) return pa < pb ? -1 : 1;
    return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

// Returns a reference into missionListData, so references to its elements do not survive the next
// SetMissionDatas for that tab. An unknown tab gives a shared empty list.
const std::vector<MissionDialog::MissionData>& MissionDialog::GetMissionDatas(int tabIndex) const
{
    static const std::vector<MissionData> none;
    switch (tabIndex) {
    case 0: return missionListData.dailyList;
    case 1: return missionListData.normalList;
    case 2: return missionListData.eventList;
    default: return none;
    }
}

// Sorting happens here and nowhere else, so every list must be stored through this method to keep
// the order that the page arithmetic and the rows depend on. A list for an unknown tab is dropped.
void MissionDialog::SetMissionDatas(int tabIndex, std::vector<MissionData> list)
{
    std::stable_sort(list.begin(), list.end(), missionDataComparer);
    switch (tabIndex) {
    case 0: missionListData.dailyList = std::move(list); break;
    case 1: missionListData.normalList = std::move(list); break;
    case 2: missionListData.eventList = std::move(list); break;
    default: break;
    }
}

void MissionDialog::SetMissionGauge(bool eventGauge, MissionGauge gauge)
{
    (eventGauge ? missionListData.gaugeEvent : missionListData.gaugeNormal) = std::move(gauge);
}

const MissionDialog::MissionGauge& MissionDialog::GaugeOf(int tabIndex) const
{
    return tabIndex == 2 ? missionListData.gaugeEvent : missionListData.gaugeNormal;
}

// The position is page times rows plus row: page 2 and row 1 with 4 rows per page give index 9,
// the tenth mission. The product is taken in 64 bits so that it cannot overflow int. The mission
// is returned as a copy, independent of later changes to the list.
std::optional<MissionDialog::MissionData> MissionDialog::GetMissionData(int tabIndex, int pageIndex, int rowIndex,
                                                                        int maxRow) const
{
    const auto& list = GetMissionDatas(tabIndex);
    long long k = static_cast<long long>(rowIndex) + static_cast<long long>(pageIndex) * maxRow;
    if (rowIndex < 0 || pageIndex < 0 || k >= static_cast<long long>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(k)];
}

// An empty event list counts as complete, since all_of is true for no elements; DisplayMissionList
// hides the gauge route in that case.
bool MissionDialog::IsCompleteEventMission() const
{
    const auto& list = missionListData.eventList;
    return std::all_of(list.begin(), list.end(), [](const MissionData& m) { return m.status == 2; });
}

bool MissionDialog::IsAnyAchievableMission(int tabIndex) const
{
    const auto& list = GetMissionDatas(tabIndex);
    return std::any_of(list.begin(), list.end(), [](const MissionData& m) { return m.status == 1; });
}

// 30 of 120 points give 0.25, and points beyond the maximum still give 1. The result therefore
// stays in the range that UpdateGaugeUIAsync accepts.
float MissionDialog::GaugeRatio(const MissionGauge& gauge)
{
    if (gauge.maxPoint <= 0) return 0;
    return std::clamp(static_cast<float>(gauge.curPoint) / static_cast<float>(gauge.maxPoint), 0.0f, 1.0f);
}

const std::vector<engine::Ref<MissionDialogItemUI>>& MissionDialog::RowsOf(int tabIndex) const
{
    return tabIndex == 2 ? limitedItems : tabIndex == 1 ? normalItems : dailyItems;
}

// Without a tab group the window behaves as if the daily tab were selected.
int MissionDialog::CurrentTab() const
{
    auto* tabs = missionTabButtonGroup.Get();
    return tabs ? tabs->CurrentTabIndex() : 0;
}

void MissionDialog::RefreshCollectAll(int tabIndex)
{
    if (auto* all = CollectAllButton()) all->SetInteractable(IsAnyAchievableMission(tabIndex));
}

/* ------------------------------------------------------------ window: display */

void MissionDialog::Awake()
{
    PagedListWindow::Awake();
    engine::Ref<MissionDialog> self(this);
    // One listener serves all three tabs, because it asks for the current tab when the page
    // changes. The callbacks hold a Ref, so one that fires after the window is gone does nothing.
    WatchPages([self](int page) {
        if (auto* w = self.Get()) w->DisplayMissionList(w->CurrentTab(), page);
    });
    // A listener remembers the tab and the row position, not a mission id, since paging puts other
    // missions into the same row. The row lists must be complete by now: a row added later gets no
    // listener.
    for (int tab = 0; tab < 3; ++tab) {
        const auto& rows = RowsOf(tab);
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            auto* row = rows[static_cast<size_t>(i)].Get();
            rowListeners_.Add(row ? row->DoneButton() : nullptr, [self, tab, i] {
                if (auto* w = self.Get()) w->OnCollectOne(tab, i);
            });
        }
    }
}

// Row i of a page shows entry page * rows + i, so with 4 rows, page 1 and i = 2 it is entry 6.
// Rows past the end of the list are hidden and keep their old content. A negative page is treated
// as the first.
void MissionDialog::DisplayMissionList(int tabIndex, int pageIndex)
{
    const auto& rows = RowsOf(tabIndex);
    const auto& list = GetMissionDatas(tabIndex);
    size_t r = rows.size();
    for (size_t i = 0; i < r; ++i) {
        auto* row = rows[i].Get();
        if (!row) continue;
        size_t k = static_cast<size_t>(std::max(0, pageIndex)) * r + i;
        row->Owner()->SetActive(k < list.size());
        if (k < list.size()) {
            const auto& m = list[k];
            row->SetMissionData(m.id, m.curCnt, m.maxCnt, m.status, m.finishAt);
        }
    }
    bool emptyEvent = tabIndex == 2 && list.empty();
    Show(limitedMissionEmptyText.Get(), emptyEvent);
    if (auto* route = missionGaugeRoute.Get()) route->SetActive(!emptyEvent);
}

void MissionDialog::UpdateGaugeUI(bool complete)
{
    const auto& gauge = GaugeOf(CurrentTab());
    UpdateGaugeUI(gauge.curPoint, gauge.maxPoint, gauge.rewardList, complete);
}

// With 30 of 100 points the slider stands at 0.3 and the text names 70 left, never less than 0.
// When complete, the slider is full and the other text takes over. Only the first reward of the
// list is shown, and an empty list leaves the previous icon in place.
void MissionDialog::UpdateGaugeUI(int curPoint, int maxPoint, const std::vector<TN::Network::MissionReward>& rewardList,
                                  bool complete)
{
    auto* slider = missionPointGauge.Get();
    if (complete) {
        if (slider) slider->SetValueWithoutNotify(1);
    } else {
        if (slider) slider->SetValueWithoutNotify(GaugeRatio({curPoint, maxPoint, {}}));
        SetText(remainGaugeText, FillFormat(gaugeTextFormat, {std::to_string(std::max(0, maxPoint - curPoint))}));
    }
    Show(completeGaugeText.Get(), complete);
    Show(remainGaugeText.Get(), !complete);
    if (!rewardList.empty())
        if (auto* item = missionRewardItemUI.Get())
            item->SetMissionReward(rewardList.front().type, rewardList.front().itemId, rewardList.front().num);
}

// Moves the slider only; the texts keep their old values until the next UpdateGaugeUI.
void MissionDialog::ResetGaugeUI()
{
    if (auto* slider = missionPointGauge.Get()) slider->SetValueWithoutNotify(0);
}

// From 0 to 0.25 this takes 25 frames. A target below the start is reached in the first step,
// since the minimum picks the target at once: the gauge jumps down instead of sinking. The touch
// block lasts as long as the coroutine.
engine::Task<void> MissionDialog::UpdateGaugeUIAsync(float target)
{
    Common::TouchBlockRegion block;
    engine::Ref<engine::ui::Slider> slider = missionPointGauge;
    // A target that is no number or lies outside the gauge could never be reached.
    if (!std::isfinite(target)) target = 0;
    target = std::clamp(target, 0.0f, 1.0f);
    const double start = slider ? slider->Value() : 0;
    int index = Play(gaugeUpSoundInfo);
    auto* audio = Audio();
    engine::Ref<engine::audio::AudioSource> rising(
        audio && gaugeUpSoundInfo && index >= 0 ? audio->GetAudioSource(gaugeUpSoundInfo->TypeName(), index) : nullptr);
    // Steps counted from the start, so that a hundred of them fill the gauge exactly.
    for (int step = 1;; ++step) {
        // Starts the rising sound again whenever it has run out while the gauge is still moving.
        if (auto* source = rising.Get(); source && !source->IsPlaying()) source->Play();
        const float current = static_cast<float>(std::min(start + 0.01 * step, static_cast<double>(target)));
        if (slider) slider->SetValueWithoutNotify(current);
        // The frame is awaited before the loop may end, so the final value is also on screen for a
        // frame.
        co_await engine::EndOfFrame();
        if (current >= target) break;
    }
    // The exact comparison works because clamp returns 1.0f itself for a full gauge; no summed
    // value is compared here.
    if (target == 1.0f) Play(gaugeMaxSoundInfo);
}

/* ------------------------------------------------------------ window: requests */

void MissionDialog::OpenWithInitialize(int initTabIndex)
{
    // Stored in a member because Initialize takes no argument and reads the tab only after the
    // answer has arrived.
    InitTab = initTabIndex;
    engine::Ref<MissionDialog> self(this);
    // The window is handed over as a parameter, not captured: the lambda object dies at the end of
    // this statement, while a parameter is kept in the coroutine's frame until it finishes.
    Spawn([](engine::Ref<MissionDialog> window) -> engine::Task<void> {
        bool ready = co_await window->Initialize();
        if (ready && window) window->Open();
    }(self));
}

// Returns false without a network, after a failed answer, or when the window is destroyed during
// the request. Only the ReturnToTitle code leaves the screen; other failures just keep the window
// closed.
engine::Task<bool> MissionDialog::Initialize()
{
    auto* network = HubNetwork("ミッション");
    if (!network) co_return false;
    engine::Ref<MissionDialog> self(this);
    auto request = network->MissionListRequestAsync();
    auto response = co_await request;
    if (!self) co_return false;
    auto code = response ? response->sceneCode : TN::Network::SceneResultCode::Error;
    if (code == TN::Network::SceneResultCode::ReturnToTitle) {
        Common::ReturnToTitle();
        co_return false;
    }
    if (!response || !response->IsSuccess()) co_return false;
    auto& body = response->param;
    SetMissionDatas(0, std::move(body.dailyList));
    SetMissionDatas(1, std::move(body.normalList));
    SetMissionDatas(2, std::move(body.eventList));
    missionListData.gaugeNormal = std::move(body.gaugeNormal);
    missionListData.gaugeEvent = std::move(body.gaugeEvent);
    auto* tabs = missionTabButtonGroup.Get();
    // The format must be read before UpdateGaugeUI writes a finished text over it. Once it is
    // held, a later Initialize neither reads the label again nor adds a second tab listener.
    if (gaugeTextFormat.empty()) {
        gaugeTextFormat = remainGaugeText ? remainGaugeText->GetText() : std::string("{0}");
        if (tabs)
            tabs->AddTabChangedAction(
                [self] {
                    if (auto* w = self.Get()) w->OnTabChanged();
                },
                false);
    }
    // Without a tab group no listener can fire, so the drawing is started directly, for tab 0.
    if (tabs) tabs->ChangeTab(InitTab, true, true);
    else OnTabChanged();
    co_return true;
}

// Puts the page control back to the first page before the rows of page 0 are drawn, so that
// CurrentPage agrees with what a click will look up. Only the event tab can be complete.
void MissionDialog::OnTabChanged()
{
    int t = CurrentTab();
    for (size_t i = 0; i < missionRoot.size(); ++i)
        if (auto* root = missionRoot[i].Get()) root->SetActive(static_cast<int>(i) == t);
    if (auto* pages = pageControlUI.Get())
        pages->Initialize(0, static_cast<int>(GetMissionDatas(t).size()), static_cast<int>(RowsOf(t).size()));
    DisplayMissionList(t, 0);
    bool complete = t == 2 && IsCompleteEventMission();
    UpdateGaugeUI(complete);
    if (auto* item = missionRewardItemUI.Get()) item->SetComplete(complete);
    RefreshCollectAll(t);
}

// Finds the mission at the moment of the click from the tab, page and row, with the same row count
// that the display used.
void MissionDialog::OnCollectOne(int tabIndex, int rowIndex)
{
    if (tabIndex != CurrentTab()) return;  // a row of a hidden tab
    auto mission = GetMissionData(tabIndex, CurrentPage(), rowIndex, static_cast<int>(RowsOf(tabIndex).size()));
    if (!mission) return;
    Spawn(DoneMissions(std::vector<int>{mission->id}));
    Play(missionDoneSoundInfo);
}

// Takes the ids from the stored list and not from the rows, which is how missions on other pages
// are included.
engine::Task<void> MissionDialog::DoneMissions()
{
    std::vector<int> ids;
    for (const auto& m : GetMissionDatas(CurrentTab()))
        if (m.status == 1) ids.push_back(m.id);
    auto collect = DoneMissions(std::move(ids));
    co_await collect;
}

engine::Task<void> MissionDialog::DoneMissions(std::vector<int> achievedIds)
{
    // Nothing to collect is no request (the collect-all button is off then anyway).
    if (achievedIds.empty()) co_return;
    auto* network = HubNetwork("ミッション");
    if (!network) co_return;
    // Fixed before the wait, so that the answer is stored under the tab it was requested for.
    const int t = CurrentTab();
    engine::Ref<MissionDialog> self(this);
    // Named first: GCC 12 mishandles a temporary made inside a co_await expression.
    auto request = network->MissionRewardRequestAsync(std::move(achievedIds), t);
    auto response = co_await request;
    if (!self) co_return;
    if (!response || !response->IsSuccess()) {
        auto leaving = CloseAndReturnToTitle();
        co_await leaving;
        co_return;
    }
    auto body = std::move(response->param);
    SetMissionDatas(t, std::move(body.missionList));
    SetMissionGauge(t == 2, body.missionGauge);
    const bool complete = t == 2 && IsCompleteEventMission();
    // Each reward fills the gauge, shows its window and empties the gauge again. From 0.8 with two
    // rewards and a new ratio of 0.3, the gauge runs 0.8 to 1, 0 to 1, then 0 to 0.3. The dialog's
    // Initialize also credits the reward, before the player closes the window.
    for (const auto& reward : body.rewardList) {
        if (auto* item = missionRewardItemUI.Get()) item->SetMissionReward(reward.type, reward.itemId, reward.num);
        auto filling = UpdateGaugeUIAsync(1);
        co_await filling;
        if (!self) co_return;
        if (auto* dialog = missionRewardDialog.Get()) {
            dialog->Initialize(reward.type, reward.itemId, reward.num);
            auto shown = ShowAndWaitClosed(missionRewardDialog);
            co_await shown;
            if (!self) co_return;
        }
        ResetGaugeUI();
    }
    if (auto* item = missionRewardItemUI.Get()) item->SetComplete(complete);
    if (!complete) {
        const auto& gauge = GaugeOf(t);
        // The next reward's icon is set before the gauge climbs towards it. A completed event
        // skips this part and goes straight to the full gauge.
        if (!gauge.rewardList.empty())
            if (auto* item = missionRewardItemUI.Get())
                item->SetMissionReward(gauge.rewardList.front().type, gauge.rewardList.front().itemId,
                                       gauge.rewardList.front().num);
        auto rising = UpdateGaugeUIAsync(GaugeRatio(gauge));
        co_await rising;
        if (!self) co_return;
    }
    UpdateGaugeUI(complete);
    // Collected missions have moved to the end of the sorted list, so the same page now usually
    // holds other missions and must be drawn again.
    DisplayMissionList(t, CurrentPage());
    RefreshCollectAll(t);
}
