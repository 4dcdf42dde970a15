/*
 * Runs the home screen's entry as one long coroutine, started from Start. Under a touch block it
 * waits for the scene, requests the home data, copies the answer into the user data and the UI,
 * and fades in. Then the windows follow one at a time, each awaited until closed: login bonus,
 * tutorial, fan rank, story or song, new products. Values that the response overwrites or that
 * count for one visit are saved or cleared at fixed points, so the order of the steps matters.
 */
#include "home/Home.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "frame/NoticeDialog.h"
#include "frame/TutorialWindow.h"
#include "home/HomeUIController.h"
#include "home/InteriorCatManager.h"
#include "home/InteriorCreator.h"
#include "live/NewLiveDialog.h"
#include "master/FanranksMaster.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "shop/FanrankUpDialog.h"
#include "shop/FollowerUIController.h"
#include "shop/WeatherReportDialog.h"
#include "story/AdvSceneController.h"
#include "story/MiravoTimeUIController.h"
#include "ui/MenuFooter.h"
#include "ui/MenuHeader.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

// Does nothing for an icon the scene has not set.
void ShowIcon(const engine::Ref<engine::ui::Image>& icon, bool shown)
{
    if (auto* i = icon.Get()) i->Owner()->SetActive(shown);
}

}  // namespace

void Home::Awake()
{
    // Hidden until the scene is ready; StartSequence switches it on again.
    if (auto* c = canvas.Get()) c->SetEnabled(false);
}

void Home::Start() { Spawn(StartSequence()); }

engine::Task<void> Home::StartSequence()
{
    auto* hub = Common::Instance();
    auto* data = hub ? hub->UserData() : nullptr;
    if (!hub || !data) co_return;
    // 1-2: the visit and the argument.
    const bool homeVisited = data->StateInfo.HomeVisited;
    // Set only after the old value was copied; the steps below need to know whether this is the
    // first visit.
    data->StateInfo.HomeVisited = true;
    bool fanRankUp = false;
    if (auto* argument = hub->SceneArgumentAs<Home::SceneArgument>()) {
        fanRankUp = argument->fanRankUp;
        // The argument is used up here, so a later visit does not show the fan rank windows again.
        hub->SetSceneArgument(nullptr);
    }

    // 3-18 under a touch block.
    std::optional<TN::Network::HomeResponseBody> response;
    std::optional<FanranksMasterData> currentFanrankData;
    int prevFanrank = 0;
    {
        // The block lasts for this scope, so it also ends on the early return to the title.
        Common::TouchBlockRegion block;
        co_await Common::WaitForSceneReady(true, true);
        if (auto* c = canvas.Get()) c->SetEnabled(true);
        if (auto* network = hub->Network()) response = co_await network->HomeRequestAsync();
        // Must be read before the response is applied, as that may replace the rank; the room
        // upgrade compares both.
        prevFanrank = data->Info.fanrank;
        // Only an answer with another code than success leads back to the title. Without any
        // answer the sequence goes on with the data already held.
        if (response && response->sceneCode != TN::Network::SceneResultCode::Success) {
            Common::ReturnToTitle();
            startDone_ = true;
            co_return;
        }
        if (response) {
            const auto& body = response->param;
            // A body that cannot be applied is logged and does not stop the sequence; the icons
            // and the footer are still set from it.
            try {
                hub->UpdateUserDataFromResponse(body, !homeVisited);
            } catch (const std::exception& e) {
                engine::Log::Warning("ホーム: 応答を反映できません: {}", e.what());
            }
            if (auto row = FanranksMaster::Instance().FindItemFromFanrank(static_cast<std::uint32_t>(data->Info.fanrank))) {
                // Grade and cost are written before the creator's Initialize below, so they are
                // current by then. A rank of 0 in the table becomes 1.
                data->InteriorInfo.roomGrade = std::max<int>(row->RoomRank, 1);
                data->InteriorInfo.cost = row->RoomCost;
            }
            if (auto* creator = InteriorCreator::Instance()) creator->Initialize();
            ShowIcon(presentNoticeIcon, body.inPresentBox);
            ShowIcon(notificateNoticeIcon, body.hasNotificate);
            ShowIcon(missionNoticeIcon, body.hasMission);
            if (auto* menu = hub->MenuLayerRoot())
                if (auto* footer = menu->MenuFooter()) footer->UpdateInfo(body.newLive);
            if (auto* countdown = miravoTimeUIController.Get()) countdown->SetTimeToDelivery(body.timeToDelivery);
        }
        if (auto* banners = homeBannerUIController.Get()) banners->Initialize(data->StateInfo.Banners);
        // Looked up outside the response branch, so the row is also there when no answer came.
        currentFanrankData = FanranksMaster::Instance().FindItemFromFanrank(static_cast<std::uint32_t>(data->Info.fanrank));
        // The first visit passes a difference of 0; later ones pass the stored change, which is
        // then cleared so that it counts once.
        if (auto* followers = followerUIController.Get())
            followers->SetFollower(data->Info.followers, homeVisited ? data->StateInfo.DiffFollowers : 0);
        data->StateInfo.DiffFollowers = 0;
        if (auto* menu = hub->MenuLayerRoot()) {
            if (auto* header = menu->MenuHeader()) header->UpdateInfo(data->Info, false);
            menu->EnableMenuLayer();
        }
        if (auto* audio = hub->AudioManager()) {
            if (homeBgms) co_await audio->PlayBgm(homeBgms->GetCurrentTimeBgmClip(), 0.5f);
            if (data->StateInfo.IsPlayEnterVoice) {
                if (enterVoiceClips)
                    if (auto clip = enterVoiceClips->GetRandomClip())
                        audio->Play(AudioManager::AudioSourceName_VoiceMenu, clip, -1);
                // Cleared even when no clip was found, so the voice is tried once per request.
                data->StateInfo.IsPlayEnterVoice = false;
            }
        }
        if (auto* layer = hub->TopScreenLayer())
            if (auto* fade = layer->FadeInAndOut()) co_await fade->FadeIn();
    }

    // 19: the first visit after a login with a bonus: the weather report (when
    // there is a forecast), then the notice page.
    if (!homeVisited && data->StateInfo.LoginBonusExists) {
        if (engine::Ref<WeatherReportDialog> report = weatherReportDialog) {
            // Initialize reports whether there is something to show. The dialog is tested again
            // because it may go away during that await.
            if (co_await report->Initialize(data->StateInfo.WeatherCodes, false) && report)
                co_await ShowAndWaitClosed(report, kWindowOpenSeconds);
        }
        if (auto* notice = noticeDialog.Get()) {
            notice->Open(data->StateInfo.NoticeLink);
            engine::Ref<NoticeDialog> ref(notice);
            // Two waits: a bounded one for the page to open, so that a page that never opens
            // cannot hold up the sequence, then one without a bound while the player reads.
            auto opened = engine::WaitUntil([ref] { return !ref || !ref->IsClosed(); },
                                            engine::WaitBound(kWindowOpenSeconds, engine::DelayType::Unscaled, "お知らせ"));
            if (co_await opened && ref) {
                auto closed = engine::WaitUntil([ref] { return !ref || ref->IsClosed(); });
                co_await closed;
            }
        }
    }
    if (!homeVisited) hub->SetLoginBonusSeen();  // the day's bonus and its windows have been shown
    // 20: the home tutorial.
    co_await TutorialWindowManager::OpenTutorialWindow(tutorialTemplate, TN::Data::TutorialStepType::Home);
    // 21: the cats finish a gift.
    {
        Common::TouchBlockRegion block;
        if (InteriorCatManager::Instance()) {
            // The manager is fetched anew on each check, since it may disappear while waiting;
            // that counts as idle.
            auto idle = engine::WaitUntil(
                [] { return !InteriorCatManager::Instance() || !InteriorCatManager::Instance()->IsBusy(); },
                engine::WaitBound(kCatWaitSeconds, engine::DelayType::Unscaled, "部屋の猫"));
            co_await idle;
        }
    }
    // 22: fan rank up and the room upgrade.
    if (fanRankUp) {
        // The rank window comes first, then the room window if the room changed.
        co_await ShowAndWaitClosed(fanrankUpDialog, kWindowOpenSeconds);
        auto prevData = FanranksMaster::Instance().FindItemFromFanrank(static_cast<std::uint32_t>(prevFanrank));
        if (prevData && currentFanrankData) {
            bool shown = false;
            // A higher room rank takes precedence over a higher cost. From rank 1, cost 100 to
            // rank 2, cost 150 the dialog gets all four values; from cost 150 to 180 at the same
            // rank it gets only the costs; with neither raised it is not shown.
            if (prevData->RoomRank < currentFanrankData->RoomRank) {
                if (auto* w = roomUpgradeDialog.Get())
                    w->Initialize(prevData->RoomRank, currentFanrankData->RoomRank, prevData->RoomCost,
                                  currentFanrankData->RoomCost);
                shown = true;
            } else if (prevData->RoomCost < currentFanrankData->RoomCost) {
                if (auto* w = roomUpgradeDialog.Get()) w->Initialize(prevData->RoomCost, currentFanrankData->RoomCost);
                shown = true;
            }
            if (shown) co_await ShowAndWaitClosed(roomUpgradeDialog, kWindowOpenSeconds);
        }
    }
    // 23: an unread story, else a new song.
    if (hub->IsNeedCheckMainStoryAndLive()) {
        TN::Data::StoryType storyType{};
        int storyId = 0;
        // A waiting story ends the sequence here: its type and id go into the scene argument,
        // which must be set before the story scene is loaded.
        if (data->StateInfo.RewardStories.TryGetNextStory(storyType, storyId)) {
            hub->SetSceneArgument(AdvSceneController::SceneArgument{storyType, storyId});
            Common::LoadScene("Adv", true, true);
            startDone_ = true;
            co_return;
        }
        // An id below 1 counts as no new song, and with no story left either, the check is
        // switched off.
        if (data->StateInfo.NewLiveId < 1) {
            hub->SetIsNeedCheckMainStoryAndLive(false);
        } else if (auto* dialog = newLiveDialog.Get()) {
            engine::Ref<NewLiveDialog> ref(dialog);
            if (co_await dialog->Initialize(data->StateInfo.NewLiveId)) co_await ShowAndWaitClosed(ref, kWindowOpenSeconds);
        }
    }
    // 24: new products.
    if (response && response->param.newProducts) {
        co_await ShowAndWaitClosed(newProductsDialog, kWindowOpenSeconds);
    }
    // 25.
    if (auto* countdown = miravoTimeUIController.Get()) countdown->SetEnableTransition(true);
    // Set on the returns after a scene change as well, so those paths also count as finished.
    startDone_ = true;
}
