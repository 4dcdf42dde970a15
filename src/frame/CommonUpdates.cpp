// The hub's player-data updates after server replies, the next-screen
// decision and the text helpers for remaining times and follower counts.

#include <algorithm>
#include <cstdint>
#include <memory>

#include <fmt/format.h>

#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "home/Home.h"
#include "master/FanranksMaster.h"
#include "savedata/UserData.h"
#include "story/AdvSceneController.h"
#include "ui/MenuHeader.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"

using TN::Data::StoryType;

namespace {

// Null while there is no hub or the hub holds no user data. The updates below test for it and then
// change nothing, so a late reply is dropped.
TN::Data::UserData* Data()
{
    auto* hub = Common::Instance();
    return hub ? hub->UserData() : nullptr;
}

// Null at any break in the chain from hub to menu root to header; the player data is still updated
// then, only the display is skipped.
MenuHeader* Header()
{
    auto* hub = Common::Instance();
    auto* root = hub ? hub->MenuLayerRoot() : nullptr;
    return root ? root->MenuHeader() : nullptr;
}

void SetFanrankText(int fanrank)
{
    if (auto* header = Header())
        if (auto* text = header->FanrankText()) text->SetText(fmt::format("{0}", fanrank));
}

// After the next screen has faded in, the header's gauge runs from previous
// to the new point under the rank held then.
engine::Task<void> AnimateFanrankPoint(int previous, int current)
{
    // A named awaiter: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto settled = engine::WaitUntil([] { return !TopScreenLayer::ScreenIsFading(); },
                                     {MenuHeader::kFadeWaitSeconds, engine::DelayType::Unscaled, "fan-rank gauge: the fade"});
    co_await settled;  // past the bound the gauge runs anyway
    // Looked up only after the wait, because the hub, its data or the header may have gone or been
    // replaced while the screen faded.
    auto* data = Data();
    auto* header = Header();
    if (data && header) header->AddFanrankPoint(data->Info.fanrank, previous, current);
}

// The result updates that share their steps.
void StoreResult(int newLiveId)
{
    // Overwrites the id of the previous result, even when the new one is 0.
    if (auto* data = Data()) data->StateInfo.NewLiveId = newLiveId;
}

void AddStory(StoryType type, int id)
{
    if (auto* data = Data()) data->StateInfo.RewardStories.Add(type, id);
}

}  // namespace

// Adds the change to DiffFollowers before the stored count is overwritten; the other order would
// always add 0. The difference builds up over several replies: from 100 followers, replies of 130
// and then 120 add 30 and -10, which leaves 20 more than before.
void Common::SetFollowers(int followers)
{
    auto* data = Data();
    if (!data) return;
    data->StateInfo.DiffFollowers += followers - data->Info.followers;
    data->Info.followers = followers;
}

// Turns the reply's points, counted from the start of the rank, into totals by adding the rank's
// threshold. With a threshold of 500, a current 20 and a next 100 are stored as 520 and 600. The
// rank is raised to at least 0 for the lookup, since a negative one would wrap to a huge unsigned
// number.
void Common::UpdateUserInfoFromResponse(const TN::Network::HomeResponseBody::Body& param)
{
    auto* data = Data();
    if (!data) return;
    // The threshold first: a rank the table does not know leaves the player
    // data as it was, instead of a new rank with the old points.
    const auto threshold = static_cast<int>(
        FanranksMaster::Instance().GetItemFromFanrank(static_cast<std::uint32_t>(std::max(param.fanrank, 0))).Threshold);
    auto& info = data->Info;
    info.fanrank = param.fanrank;
    info.currentFanrankPoint = param.curFanrankPoint + threshold;
    info.nextFanrankPoint = param.nextFanrankPoint + threshold;
    info.shopPoint = param.shopPoint;
    info.nTicket = param.normalTicket;
    SetFollowers(param.followers);
    info.currentDokidoki = param.curDokidoki;
    info.maxDokidoki = param.maxDokidoki;
}

void Common::UpdateUserDataFromResponse(const TN::Network::HomeResponseBody::Body& param, bool isInit)
{
    auto* data = Data();
    if (!data) return;
    // The old values must be copied here, because UpdateUserInfoFromResponse overwrites them and
    // the comparisons below need both sides.
    const int previousRank = data->Info.fanrank;
    const int previousPoint = data->Info.currentFanrankPoint;
    const int previousFollowers = data->Info.followers;
    UpdateUserInfoFromResponse(param);
    data->StateInfo.RewardStories.Add(StoryType::Event, param.newStoryId);
    auto* header = Header();
    // The first load has no earlier state worth animating from, so the new rank and the gauge are
    // set directly and the story and live check is always requested.
    if (isInit) {
        SetFanrankText(data->Info.fanrank);
        if (header) header->SetFanrankPoint(param.curFanrankPoint, param.nextFanrankPoint);
        SetIsNeedCheckMainStoryAndLive(true);
        return;
    }
    // The text shows the rank held before the reply, the same rank the gauge run below starts
    // from.
    SetFanrankText(previousRank);
    if (previousPoint < data->Info.currentFanrankPoint && header)
        header->AddFanrankPoint(previousRank, previousPoint, data->Info.currentFanrankPoint);
    // An ordinary home reply asks for the check only when rank or followers have risen; an
    // unchanged or lower value leaves the flag as it is.
    if (data->Info.fanrank > previousRank || data->Info.followers > previousFollowers)
        SetIsNeedCheckMainStoryAndLive(true);
}

// On a rank-up the stored point is left alone, because this reply's update does not change the
// rank, and a new point beside the old rank would not match. The home reply later sets rank and
// points together.
void Common::UpdateUserDataFromResponse(const TN::Network::TrainingResultResponseBody::Body& param)
{
    auto* data = Data();
    if (!data) return;
    // The follower count of a training result waits for the next home reply.
    if (!param.isFanrankUp) UpdateCurrentFanrankPoint(param.fanrankPoint);
    data->TrainingInfo.statusValues = param.statusValues;
    StoreResult(param.newLiveId);
    AddStory(StoryType::Main, param.newStoryId);
    SetIsNeedCheckMainStoryAndLive(true);
}

void Common::UpdateUserDataFromResponse(const TN::Network::LiveResultResponseBody::Body& param)
{
    if (!Data()) return;
    SetFollowers(param.follower);
    if (!param.isFanrankUp) UpdateCurrentFanrankPoint(param.fanrankPoint);
    StoreResult(param.newLiveId);
    AddStory(StoryType::Main, param.newStoryId);
    SetIsNeedCheckMainStoryAndLive(true);
}

// One present can bring a main story, an item story and a grade story, so each id is added under
// its own type.
void Common::UpdateUserDataFromResponse(const TN::Network::PresentItemResponseBody::Body& param)
{
    if (!Data()) return;
    SetFollowers(param.curFollower);
    StoreResult(param.newLiveId);
    AddStory(StoryType::Main, param.newStoryList.mainStoryId);
    AddStory(StoryType::Present_Item, param.newStoryList.presentItemStoryId);
    AddStory(StoryType::Present_Grade, param.newStoryList.presentGradeStoryId);
    SetIsNeedCheckMainStoryAndLive(true);
}

void Common::UpdateUserDataFromResponse(const TN::Network::RoomSettingResponseBody::Body& param)
{
    if (!Data()) return;
    SetFollowers(param.curFollower);
    StoreResult(param.newLiveId);
    AddStory(StoryType::Main, param.newStoryId);
    SetIsNeedCheckMainStoryAndLive(true);
}

void Common::UpdateUserDataFromResponse(const TN::Network::StoryDoneResponseBody::Body& param)
{
    if (!Data()) return;
    SetFollowers(param.curFollower);
    StoreResult(param.newLiveId);
    AddStory(StoryType::Main, param.newStoryId);
    SetIsNeedCheckMainStoryAndLive(true);
}

// Stores the new point at once and delays only the gauge. A rise from 520 to 560 starts the
// animation; an equal or lower value is stored without one. The task is detached, so the caller
// does not wait for the fade.
void Common::UpdateCurrentFanrankPoint(int currentFanrankPoint)
{
    auto* data = Data();
    if (!data) return;
    const int previous = data->Info.currentFanrankPoint;
    data->Info.currentFanrankPoint = currentFanrankPoint;
    if (previous >= currentFanrankPoint) return;
    AnimateFanrankPoint(previous, currentFanrankPoint).Forget();
}

// The value is stored even when updateUI is false or no header exists; the flag decides only
// whether the header is refreshed now.
void Common::SetShopPoint(int shopPoint, bool updateUI)
{
    auto* data = Data();
    if (!data) return;
    data->Info.shopPoint = shopPoint;
    if (updateUI)
        if (auto* header = Header()) header->UpdateInfo(data->Info, true);
}

void Common::SetNTicket(int nTicket, bool updateUI)
{
    auto* data = Data();
    if (!data) return;
    data->Info.nTicket = nTicket;
    if (updateUI)
        if (auto* header = Header()) header->UpdateInfo(data->Info, true);
}

// Picks one destination by priority: a rank-up first, then a story, then a live. A rank-up with
// newStoryId 7 therefore goes to Home and not to Adv. Ids below 1 mean nothing new, and when no
// case applies the decision is returned as constructed.
Common::StoryLiveDecision Common::DecisionMainStoryAndLive(bool isFanrankUp, int newLiveId, int newStoryId)
{
    StoryLiveDecision decision;
    if (isFanrankUp) {
        decision.SetNextSceneName("Home");
        decision.SetSceneArgument(std::make_shared<Home::SceneArgument>(true));
    } else if (newStoryId >= 1) {
        decision.SetNextSceneName("Adv");
        decision.SetSceneArgument(std::make_shared<AdvSceneController::SceneArgument>(StoryType::Main, newStoryId));
    } else if (newLiveId >= 1) {
        decision.SetNextSceneName("Home");
        decision.SetSceneArgument(std::make_shared<Home::SceneArgument>(false));
    }
    return decision;
}

void Common::LoadIntroductionAdv()
{
    // The argument has to be in place before the load starts, since it tells the Adv scene which
    // story to play.
    if (auto* hub = Common::Instance()) hub->SetSceneArgument(AdvSceneController::SceneArgument(StoryType::Main, 1));
    LoadScene("Adv", true, true);
}

std::string Common::RemainDateTimeString(const engine::DateTime& limit, const engine::DateTime& now)
{
    // Whole components of the span, truncated toward zero.
    const std::int64_t micros = limit.Micros() - now.Micros();
    const std::int64_t seconds = micros / engine::DateTime::kMicrosPerSecond;
    // Only the largest unit is shown, and the rest is cut off: 90061 seconds hold 1 day, 1 hour
    // and 1 minute but give 1 day, and 7199 seconds give 1 hour.
    const std::int64_t days = seconds / 86400;
    const std::int64_t hours = seconds / 3600 % 24;
    const std::int64_t minutes = seconds / 60 % 60;
    if (days >= 1) return fmt::format("あと{0}日", std::min<std::int64_t>(days, 999));
    if (hours >= 1) return fmt::format("あと{0}時間", hours);
    // A limit already passed makes the components zero or negative, so it falls through to here
    // and reads 0 minutes. The last 59 seconds before the limit read the same.
    return fmt::format("あと{0}分", std::max<std::int64_t>(minutes, 0));
}

std::string Common::GetRemainDateTimeString(const engine::DateTime& limit)
{
    return RemainDateTimeString(limit, GetDateTime());
}

// Cuts off instead of rounding, so a count is never shown higher than it is: 123456 gives 123.4k,
// 999999 gives 999.9k and 1250000 gives 1.2M. Counts up to 99999 are written in full.
std::string Common::FollowersToString(int followers)
{
    if (followers <= 99999) return fmt::format("{0}", followers);
    if (followers <= 999999) return fmt::format("{0}.{1}{2}", followers / 1000, followers / 100 % 10, "k");
    return fmt::format("{0}.{1}{2}", followers / 1000000, followers / 100000 % 10, "M");
}
