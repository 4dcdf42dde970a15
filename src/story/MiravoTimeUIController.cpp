/*
 * Counts down to a delivery time and then moves the player on to the event story.
 * SetTimeToDelivery supplies the time, Update redraws it and, once it has passed and the home
 * screen is idle, spawns LoadEventStoryAsync, which asks the server and hands the story to the Adv
 * scene through the hub's scene argument.
 */
#include "story/MiravoTimeUIController.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "server/Network.h"
#include "story/AdvSceneController.h"
#include "ui/MenuRoot.h"

void MiravoTimeUIController::Awake() { Owner()->SetActive(false); }

void MiravoTimeUIController::SetTimeToDelivery(const std::string& timeToDelivery)
{
    if (timeToDelivery.empty()) {
        startTime.reset();
        Owner()->SetActive(false);
        return;
    }
    // A failed parse also overwrites the former time, so Update stops counting.
    startTime = engine::DateTime::Parse(timeToDelivery);
    if (!startTime) {
        engine::Log::Warning("MiravoTimeUIController: 配信時刻 \"{0}\" を読めません。カウントダウンを隠します",
                             timeToDelivery);
        Owner()->SetActive(false);
        return;
    }
    Owner()->SetActive(true);
}

std::string MiravoTimeUIController::GetRemainTimeString(double remainSeconds)
{
    // Caps the hours at two digits. Below that fractions are dropped: 3725.9 gives 3725, shown as
    // "01:02:05".
    if (remainSeconds / 3600.0 >= 100.0) return "99:59:59";
    if (remainSeconds <= 0) return "00:00:00";
    auto total = static_cast<long long>(std::floor(remainSeconds));
    return fmt::format("{0:02}:{1:02}:{2:02}", total / 3600, total / 60 % 60, total % 60);
}

bool MiravoTimeUIController::IsHomeIdle() const
{
    auto* hub = Common::Instance();
    auto* menu = hub ? hub->MenuLayerRoot() : nullptr;
    // Without a menu nothing can be open, which counts as idle.
    if (!menu) return true;
    if (menu->MenuEnabled()) return false;
    auto* modal = menu->ModalLayer();
    return !(modal && modal->IsAnyShowDialog());
}

void MiravoTimeUIController::Update()
{
    if (!startTime) return;
    double remain = startTime->SecondsSince(Common::GetDateTime());
    if (auto* text = miravoTimeText.Get()) text->SetText(GetRemainTimeString(remain));
    // While a menu or dialog is open the test simply repeats on later updates.
    if (remain < 0 && enableTransition && IsHomeIdle()) {
        // Disabled before the spawn, so the next update cannot send a second request.
        SetEnabled(false);
        Spawn(LoadEventStoryAsync());
    }
}

engine::Task<void> MiravoTimeUIController::LoadEventStoryAsync()
{
    Common::TouchBlockRegion block;
    DecisionResponse response;
    if (decisionRequest) {
        response = co_await decisionRequest();
    } else if (auto* network = Common::Instance() ? Common::Instance()->Network() : nullptr) {
        response = co_await network->StoryEventDecisionRequestAsync();
    }
    using TN::Network::SceneResultCode;
    // Having no client also ends here, since response is then empty.
    if (!response || response->sceneCode == SceneResultCode::ReturnToTitle) {
        Common::ReturnToTitle();
        co_return;
    }
    // Other results, or an id below 1, leave the player on the home screen.
    if (response->sceneCode == SceneResultCode::Success && response->param.newStoryId >= 1) {
        if (auto* hub = Common::Instance())
            hub->SetSceneArgument(AdvSceneController::SceneArgument{TN::Data::StoryType::Event, response->param.newStoryId});
        Common::LoadScene("Adv", true, true);
    }
}
