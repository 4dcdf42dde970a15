/*
 * Connects the home screen's buttons to their windows, runs a swipeable banner carousel and fills
 * the room upgrade window's texts. Button presses either open a window directly or spawn a task
 * that initializes the window first and opens it only on success. The carousel keeps its position
 * in the scroll content's x: dragging updates the page icons, releasing sets a snap target, and
 * Update eases the content there. Account data and audio are reached through the shared hub, which
 * may be absent, so the helpers test for it on each call.
 */
#include "home/HomeUIController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/NoticeDialog.h"
#include "shop/MissionDialog.h"
#include "shop/PresentBoxDialog.h"
#include "shop/WeatherReportDialog.h"
#include "savedata/UserData.h"
#include "ui/assets/InteriorAssetLoader.h"
#include "ui/audio/AudioManager.h"
#include "ui/TextFormat.h"
#include "ui/audio/SoundAssets.h"

namespace {

// Null while there is no hub, so callers test the result before reading from it.
TN::Data::UserData* Data()
{
    auto* hub = Common::Instance();
    return hub ? hub->UserData() : nullptr;
}

// Returns a copy of the link. Without user data the result is an empty string, and the notice
// window is still opened with it.
std::string NoticeLink()
{
    auto* data = Data();
    return data ? data->StateInfo.NoticeLink : std::string();
}

void Play(const SoundInfo& sound)
{
    auto* hub = Common::Instance();
    if (auto* audio = hub ? hub->AudioManager() : nullptr) audio->Play(sound, -1);
}

}  // namespace

/* ------------------------------------------------------------ buttons */

void HomeUIController::Awake()
{
    // The callbacks hold a Ref instead of a bare this, so one that fires after the controller is
    // gone finds null and returns. Since action is a plain function pointer, the lambdas passed to
    // bind cannot capture anything and get the controller as their argument.
    engine::Ref<HomeUIController> self(this);
    auto bind = [self](engine::ui::Button* button, void (*action)(HomeUIController&)) {
        if (!button) return;
        button->OnClick().Add([self, action] {
            auto* s = self.Get();
            if (!s) return;
            if (s->pushButtonSoundInfo) Play(*s->pushButtonSoundInfo);
            action(*s);
        });
    };
    bind(presentBoxButton.Get(), [](HomeUIController& s) { s.Spawn(s.OpenPresentBox()); });
    bind(noticeButton.Get(), [](HomeUIController& s) {
        if (auto* notice = s.noticeDialog.Get()) notice->Open(NoticeLink());
    });
    bind(missionButton.Get(), [](HomeUIController& s) {
        if (auto* missions = s.missionDialog.Get()) missions->OpenWithInitialize(0);
    });
    bind(weatherReportButton.Get(), [](HomeUIController& s) { s.Spawn(s.OpenWeatherReport()); });

    // The present box and the missions stay open while the player collects.
    if (auto* box = presentBoxDialog.Get()) {
        // With the automatic sequence off, the handler below has to close the window itself, or
        // call ResetState and then WaitResult to make it ready for another press.
        box->IsAutoSequence = false;
        engine::Ref<PresentBoxDialog> ref(box);
        box->OnResultChanged.Add([ref](PresentBoxDialogButton* pressed) {
            auto* window = ref.Get();
            if (!window || !pressed) return;
            if (pressed->Result() == PresentBoxDialogResult::Close) {
                window->Close();
            } else if (pressed->Result() == PresentBoxDialogResult::CollectAll) {
                window->ReceiveCurrentPage().Forget();
                window->ResetState();
                window->WaitResult();
            }
        });
        // The mark the home request set goes once everything has been received.
        box->OnWindowClosed.Add([self, ref](PresentBoxDialogButton*) {
            auto* s = self.Get();
            auto* window = ref.Get();
            if (!s || !window) return;
            if (auto* icon = s->presentNoticeIcon.Get()) icon->Owner()->SetActive(!window->BeforeList().empty());
        });
    }
    if (auto* missions = missionDialog.Get()) {
        missions->IsAutoSequence = false;
        missions->OnResultChanged.Add([self](MissionDialogButton* pressed) {
            auto* s = self.Get();
            auto* window = s ? s->missionDialog.Get() : nullptr;
            if (!window || !pressed) return;
            if (pressed->Result() == MissionDialogResult::Close) window->Close();
            else if (pressed->Result() == MissionDialogResult::CollectAll) s->Spawn(s->CollectMissions());
        });
    }
}

// The window is held by a local Ref because it can be destroyed while Initialize is awaited. It is
// therefore tested again after the await, and a false result leaves it closed.
engine::Task<void> HomeUIController::OpenPresentBox()
{
    engine::Ref<PresentBoxDialog> box = presentBoxDialog;
    if (!box) co_return;
    if (co_await box->Initialize() && box) box->Open();
}

engine::Task<void> HomeUIController::OpenWeatherReport()
{
    engine::Ref<WeatherReportDialog> report = weatherReportDialog;
    auto* data = Data();
    if (!report || !data) co_return;
    // An empty list shows the report's error window.
    if (co_await report->Initialize(data->StateInfo.WeatherCodes, true) && report) report->Open();
}

// ResetState and WaitResult run only after DoneMissions has finished, so the window accepts its
// next result once the collecting is over. The second test covers a window destroyed during the
// await.
engine::Task<void> HomeUIController::CollectMissions()
{
    engine::Ref<MissionDialog> missions = missionDialog;
    if (!missions) co_return;
    co_await missions->DoneMissions();
    if (!missions) co_return;
    missions->ResetState();
    missions->WaitResult();
}

void HomeUIController::OnDestroy()
{
    // Clear drops every listener on these buttons, not just the ones bound in Awake.
    for (auto* b : {presentBoxButton.Get(), noticeButton.Get(), missionButton.Get(), weatherReportButton.Get()})
        if (b) b->OnClick().Clear();
}

/* ------------------------------------------------------------ the carousel */

void HomeBannerUIController::Awake()
{
    scrollRect = engine::Ref<engine::ui::ScrollRect>(GetComponent<engine::ui::ScrollRect>());
    // Half a page is the offset that lets GetCurrentPageIndex round to the nearest page by
    // truncating.
    widthHalf = PageWidth() / 2;
    // The image and icon already in the scene serve as entry 0, so Initialize only creates the
    // rest: three banners need two new instances of each.
    if (bannerImage) bannerImageList.push_back(bannerImage);
    if (pageIcon) pageIconList.push_back(pageIcon);
}

float HomeBannerUIController::PageWidth() const
{
    auto* image = bannerImage.Get();
    auto* rect = image ? image->GetRectTransform() : nullptr;
    return rect ? rect->Size().x : 0;
}

float HomeBannerUIController::ContentX() const
{
    auto* scroll = scrollRect.Get();
    auto* content = scroll ? scroll->Content() : nullptr;
    return content ? content->AnchoredPosition().x : 0;
}

void HomeBannerUIController::SetContentX(float x)
{
    auto* scroll = scrollRect.Get();
    if (auto* content = scroll ? scroll->Content() : nullptr)
        content->SetAnchoredPosition({x, content->AnchoredPosition().y});
}

// May be called again with another list: existing images and icons are reused, missing ones are
// created, and surplus ones are hidden rather than destroyed.
void HomeBannerUIController::Initialize(const std::vector<Banner>& list)
{
    banners = list;
    if (banners.empty()) {
        if (auto* parent = Owner()->Parent()) parent->SetActive(false);
        return;
    }
    auto* scroll = scrollRect.Get();
    auto* content = scroll ? scroll->Content() : nullptr;
    auto* iconRoot = pageIcon ? pageIcon->Owner()->Parent() : nullptr;
    // Each pass either adds an entry or breaks out, so a template without an Image component
    // cannot loop forever.
    while (bannerImageList.size() < banners.size() && content && bannerImageTemplate.IsSet()) {
        auto* object = bannerImageTemplate.Instantiate(*content->Owner());
        auto* image = object ? object->GetComponent<engine::ui::Image>() : nullptr;
        if (!image) break;
        bannerImageList.emplace_back(image);
    }
    while (pageIconList.size() < banners.size() && iconRoot && pageIconTemplate.IsSet()) {
        auto* object = pageIconTemplate.Instantiate(*iconRoot);
        auto* image = object ? object->GetComponent<engine::ui::Image>() : nullptr;
        if (!image) break;
        pageIconList.emplace_back(image);
    }
    engine::Ref<HomeBannerUIController> self(this);
    // The two lists can differ in length if one of the loops above stopped early, hence the larger
    // size here and the separate bounds checks. With five images and three banners, entries 3 and
    // 4 are switched off.
    for (size_t i = 0; i < std::max(bannerImageList.size(), pageIconList.size()); ++i) {
        bool shown = i < banners.size();
        if (i < bannerImageList.size())
            if (auto* picture = bannerImageList[i].Get()) {
                picture->Owner()->SetActive(shown);
                if (shown) {
                    // The sprite may arrive after the carousel or this picture has been destroyed,
                    // so the callback tests both Refs.
                    engine::Ref<engine::ui::Image> target(picture);
                    // The key is looked up in the catalogues only; a failure keeps the template's picture.
                    InteriorAssetLoader::Load<engine::ui::Sprite>(
                        banners[i].asset,
                        [self, target](std::shared_ptr<const engine::ui::Sprite> sprite) {
                            if (self && target) target->SetSprite(std::move(sprite));
                        },
                        nullptr);
                }
            }
        if (i < pageIconList.size())
            if (auto* icon = pageIconList[i].Get()) icon->Owner()->SetActive(shown);
    }
    SetCurrentPageIndex(GetCurrentPageIndex());
}

// The content moves left as pages advance, so its x is negated. With pages 600 wide, x = -700
// gives (300 + 700) / 600 = 1.67, page 1, and x = -900 gives exactly 2. Pulling past either end is
// caught by the clamp.
int HomeBannerUIController::GetCurrentPageIndex() const
{
    float w = PageWidth();
    // Counting at least one banner makes an empty list yield page 0. With no icons last becomes
    // -1, and the next line returns before clamp could get an inverted range.
    int last = static_cast<int>(std::min(pageIconList.size(), std::max<size_t>(banners.size(), 1))) - 1;
    if (w <= 0 || last < 0) return 0;
    int index = static_cast<int>((widthHalf - ContentX()) / w);
    return std::clamp(index, 0, last);
}

void HomeBannerUIController::SetCurrentPageIndex(int pageIndex)
{
    for (size_t i = 0; i < pageIconList.size(); ++i)
        if (auto* icon = pageIconList[i].Get())
            icon->SetSprite(static_cast<int>(i) == pageIndex ? pageOnSprite : pageOffSprite);
}

void HomeBannerUIController::OnBeginDrag(const engine::ui::PointerEventData&)
{
    dragging = true;
    // Stops a snap still in progress, otherwise Update would keep moving the content against the
    // finger.
    snapTimer = 0;
}

void HomeBannerUIController::OnDrag(const engine::ui::PointerEventData&) { SetCurrentPageIndex(GetCurrentPageIndex()); }

void HomeBannerUIController::OnEndDrag(const engine::ui::PointerEventData&)
{
    startX = ContentX();
    int page = GetCurrentPageIndex();
    SetCurrentPageIndex(page);
    dragging = false;
    snapTimer = snapTime;
    // Page 2 at a width of 600 snaps to x = -1200.
    snapX = -(PageWidth() * static_cast<float>(page));
}

void HomeBannerUIController::Update()
{
    if (snapTimer <= 0) return;
    auto* engine = engine::Engine::Current();
    float dt = engine ? static_cast<float>(engine->GetTime().DeltaTime()) : 0.0f;
    snapTimer = std::max(0.0f, snapTimer - dt);
    // t falls from 1 to 0, moving the content linearly from startX to snapX. With snapTime 0.2 and
    // 0.05 left, t is 0.25, so going from -700 to -600 the content stands at -625. The timer is
    // clamped at 0, so the last step lands exactly on snapX.
    float t = snapTime > 0 ? snapTimer / snapTime : 0;
    SetContentX(snapX + (startX - snapX) * t);
}

void HomeBannerUIController::OnPointerClick(const engine::ui::PointerEventData&)
{
    // A click that arrives before OnEndDrag clears the flag belongs to a swipe and must not open a
    // window.
    if (dragging) return;
    auto* hub = Common::Instance();
    if (auto* sounds = hub ? hub->ButtonSounds() : nullptr) Play(sounds->pushButtonSe);
    int page = GetCurrentPageIndex();
    // The range test matters because GetCurrentPageIndex returns 0 even when there are no banners.
    // Type 0 leads to the missions, any other type to the notice window.
    bool mission = page >= 0 && page < static_cast<int>(banners.size()) && banners[static_cast<size_t>(page)].type == 0;
    if (mission) {
        if (auto* missions = missionDialog.Get()) missions->OpenWithInitialize(2);  // the event missions
        return;
    }
    if (auto* notice = noticeDialog.Get()) notice->Open(NoticeLink());
}

/* ------------------------------------------------------------ room upgrade */

void RoomUpgradeDialog::Initialize(int prevRoomNum, int currentRoomNum, int prevCostNum, int currentCostNum)
{
    if (auto* o = roomUpgradeRoot.Get()) o->SetActive(true);
    if (auto* o = costUpgradeRoot.Get()) o->SetActive(false);
    if (auto* t = roomUpgradeText.Get()) {
        // The label's initial text is the format. It is saved before the first SetText overwrites
        // it, so later calls still have the placeholders to fill.
        if (roomUpgradeTextFormat.empty()) roomUpgradeTextFormat = t->GetText();
        t->SetText(FillFormat(roomUpgradeTextFormat, {std::to_string(prevRoomNum), std::to_string(currentRoomNum)}));
    }
    if (!costUpgradeTexts.empty())
        if (auto* t = costUpgradeTexts[0].Get()) {
            if (costUpgradeTextFormat.empty()) costUpgradeTextFormat = t->GetText();
            t->SetText(FillFormat(costUpgradeTextFormat, {std::to_string(prevCostNum), std::to_string(currentCostNum)}));
        }
}

// Variant for a change in cost alone: it swaps which root is visible and writes to the second cost
// label, while the four-number overload uses the first.
void RoomUpgradeDialog::Initialize(int prevCostNum, int currentCostNum)
{
    if (auto* o = roomUpgradeRoot.Get()) o->SetActive(false);
    if (auto* o = costUpgradeRoot.Get()) o->SetActive(true);
    if (costUpgradeTexts.size() > 1)
        if (auto* t = costUpgradeTexts[1].Get()) {
            // Both overloads share this format, and whichever runs first takes it from its own
            // label. The two cost labels therefore need the same initial text.
            if (costUpgradeTextFormat.empty()) costUpgradeTextFormat = t->GetText();
            t->SetText(FillFormat(costUpgradeTextFormat, {std::to_string(prevCostNum), std::to_string(currentCostNum)}));
        }
}
