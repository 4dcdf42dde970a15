/*
 * Turns a login reply into the player's state for this run. Execute sends the login through
 * Network and fills the hub's user data on Success only; the scene code goes back to the caller
 * either way. Between logins the hub holds an unseen bonus under the login ID, and CheckLoginBonus
 * decides whether a reply brought one.
 */
#include "server/LoginFlow.h"

#include "frame/Common.h"
#include "savedata/SaveDataLoaders.h"
#include "savedata/UserData.h"
#include "server/Network.h"

using TN::Network::SceneResultCode;

TN::Network::LoginData LoginFlow::LoadData()
{
    try {
        LoginSaveDataLoader loader;
        if (auto record = loader.Load()) return record->loginData;
    } catch (...) {
        // An unreadable identity is no identity: the player counts as new.
    }
    return {};
}

engine::Task<SceneResultCode> LoginFlow::Execute()
{
    if (!network) co_return SceneResultCode::ReturnToTitle;
    Common::TouchBlockRegion block;
    auto response = co_await network->LoginRequestAsync();
    if (!response) co_return SceneResultCode::Failed;
    if (response->sceneCode == SceneResultCode::Success) {
        auto* hub = Common::Instance();
        auto* data = hub ? hub->UserData() : nullptr;
        // Without a hub or its user data nothing is stored, yet the caller still gets Success.
        if (data) {
            auto& param = response->param;
            data->StateInfo.WeatherCodes = param.weather;
            data->StateInfo.TutorialStep = param.tutorialStep;
            for (const auto& story : param.unreadStoryList)
                if (story.storyId >= 1)
                    data->StateInfo.RewardStories.Add(static_cast<TN::Data::StoryType>(story.type), story.storyId);
            data->Info.membership = param.membership;
            data->StateInfo.NoticeLink = param.noticeUrl;
            data->StateInfo.Banners = param.bannerList;
            // The day's bonus comes with its first reply only: kept by the hub
            // until seen, and given back to a later login that brings none.
            const auto& loginId = network->loginData.loginId;
            if (CheckLoginBonus(param.loginBonus)) {
                hub->KeepLoginBonus(loginId, param.loginBonus);
                data->StateInfo.LoginBonus = param.loginBonus;
            } else if (const auto* kept = hub->UnseenLoginBonus(loginId)) {
                data->StateInfo.LoginBonus = *kept;
            } else {
                // Stored although it holds no rewards, so that a bonus left from an earlier login
                // does not stay.
                data->StateInfo.LoginBonus = param.loginBonus;
            }
            // Asks the stored bonus, not the reply's, so one given back by the hub counts too.
            data->StateInfo.LoginBonusExists = CheckLoginBonus(data->StateInfo.LoginBonus);
        }
    }
    co_return response->sceneCode;
}

bool LoginFlow::CheckLoginBonus(const TN::Network::LoginResponseBody::LoginBonus& loginBonus)
{
    return loginBonus.IsFirstExists() || loginBonus.IsNormalExists() || loginBonus.IsEventExists();
}
