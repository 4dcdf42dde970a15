/*
 * Routes a call to its endpoint's handler and turns refusals into error replies. Handle looks the
 * path up in the table of Endpoints, checks the login id and token if the handler needs a player,
 * and runs it under the one mutex that also guards SetNextDelivery and StateJson. The handlers
 * work on the accounts and the catalog held by this object and return finished JSON; a Refusal
 * thrown on the way is caught in Handle.
 */
#include "Game.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "Account.h"
#include "engine/json/Json.h"

namespace DevServer {

using Json = nlohmann::ordered_json;

std::span<const Game::Endpoint> Game::Endpoints()
{
    // The handler's signature decides whether a login is needed: one that takes only the Call is
    // open, one that also takes an Account runs after Authenticated. Paths are compared whole, so
    // each must be listed exactly as it is called.
    static const Endpoint table[] = {
        {"version/url", &Game::VersionUrl},
        {"regist", &Game::Regist},
        {"login", &Game::Login},
        {"user/edit", &Game::UserEdit},
        {"master/share/version", &Game::MasterShareVersion},
        {"link/setting", &Game::LinkSetting},
        {"link/processing", &Game::LinkProcessing},
        {"home", &Game::Home},
        {"tutorial/update", &Game::TutorialUpdate},
        {"present/list", &Game::PresentList},
        {"present/receive", &Game::PresentReceive},
        {"training/advice", &Game::TrainingAdvice},
        {"training/result", &Game::TrainingResult},
        {"shop/list", &Game::ShopList},
        {"shop/pack/list", &Game::ShopPackList},
        {"shop/buy/pack", &Game::ShopBuyPack},
        {"shop/buy/interior", &Game::ShopBuyInterior},
        {"item/uses/list", &Game::ItemUsesList},
        {"item/interiors/list", &Game::ItemInteriorsList},
        {"item/present", &Game::ItemPresent},
        {"live/list", &Game::LiveList},
        {"live/result", &Game::LiveResult},
        {"mission/list", &Game::MissionsList},
        {"mission/reward", &Game::MissionReward},
        {"room/setting", &Game::RoomSetting},
        {"room/placement", &Game::RoomPlacement},
        {"story/event/decision", &Game::StoryEventDecision},
        {"story/done", &Game::StoryDone},
    };
    return table;
}

Game::Game(Catalog catalog, std::string baseUrl, std::filesystem::path content)
    : catalog_(std::move(catalog)), baseUrl_(std::move(baseUrl)), masters_(content / "master")
{
    catalog_.LoadMaster(content / "master");
}

// Defaulted here, where Account.h is included, because destroying a unique_ptr to Account needs
// the complete type.
Game::~Game() = default;

const std::vector<std::string>& Game::Paths()
{
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (const Endpoint& e : Endpoints()) out.emplace_back(e.path);
        return out;
    }();
    return paths;
}

bool Game::IsPath(std::string_view path)
{
    auto endpoints = Endpoints();
    return std::any_of(endpoints.begin(), endpoints.end(), [&](const Endpoint& e) { return e.path == path; });
}

const std::string* Game::ContentFile(const std::string& urlPath) const
{
    auto it = contentFiles_.find(urlPath);
    return it == contentFiles_.end() ? nullptr : &it->second;
}

void RefuseBadRequest() { Refuse(ServerCode::BadRequest, "リクエストの内容が正しくありません"); }

std::string Game::Handle(const Call& call)
{
    // Held for the whole call, so handlers need no locks of their own. They must not call
    // SetNextDelivery or StateJson, which take the same mutex.
    std::lock_guard lock(mutex_);
    try {
        auto endpoints = Endpoints();
        auto it = std::find_if(endpoints.begin(), endpoints.end(), [&](const Endpoint& e) { return e.path == call.path; });
        if (it == endpoints.end()) RefuseBadRequest();
        if (auto* open = std::get_if<OpenHandler>(&it->handler)) return (this->**open)(call);
        return (this->*std::get<PlayerHandler>(it->handler))(call, Authenticated(call));
    } catch (const Refusal& r) {
        // Nothing is rolled back: what a handler changed before it refused stays changed, so its
        // checks belong ahead of its changes. The reply has the same three parts as a success,
        // with param empty.
        Json j;
        j["error"] = {{"code", static_cast<int>(r.code)}, {"message", r.message}};
        j["sceneCode"] = static_cast<int>(TN::Network::SceneResultCode::Failed);
        j["param"] = Json::object();
        return j.dump();
    }
}

Account* Game::FindByLoginId(std::string_view loginId)
{
    for (auto& a : accounts_)
        if (a->loginId == loginId) return a.get();
    return nullptr;
}

Account& Game::Authenticated(const Call& call)
{
    Account* a = FindByLoginId(call.loginId);
    // The test for an empty token keeps a call without one from matching an account that has not
    // logged in, or whose token LinkProcessing has cleared.
    if (!a || a->token.empty() || a->token != call.token) Refuse(ServerCode::StaleToken, "ログインし直してください");
    return *a;
}

void Game::SetNextDelivery(engine::DateTime at)
{
    std::lock_guard lock(mutex_);
    nextDelivery_ = at;
}

std::string Game::StateJson() const
{
    std::lock_guard lock(mutex_);
    Json all = Json::array();
    for (const auto& a : accounts_) {
        Json j;
        j["loginId"] = a->loginId;
        j["uuid"] = a->uuid;
        // Only whether a password is set is told, not the password itself. Many of the entries
        // below are bare arrays, so their readers depend on the order of the values.
        j["password"] = !a->password.empty();
        j["profile"] = {a->name,           a->cityId, a->birth.year, a->birth.month, static_cast<int>(a->favoriteCatId),
                        static_cast<int>(a->tutorialStep)};
        j["balances"] = {a->shopPoint, a->normalTicket, a->premiumTicket, a->fanrankPoints, a->followers, a->dokidoki};
        j["gifts"] = Json::array();
        for (auto [id, n] : a->gifts) j["gifts"].push_back({id, n});
        j["interiors"] = Json::array();
        for (const auto& c : a->interiors)
            j["interiors"].push_back({c.usrItemId, c.mstItemId, c.roomNo, c.x, c.y, c.z});
        j["presents"] = Json::array();
        for (const auto& p : a->presents) j["presents"].push_back({p.userPresentId, !p.receivedAt.empty()});
        // Written by the serializer of the replies and parsed back, so the lives look here as they
        // do in live/list.
        j["lives"] = Json::parse(
            engine::json::ToJsonText(TN::Network::LiveListResponseBody::Body{a->nextLiveId, a->lives}));
        j["status"] = Json::array();
        for (const auto& s : a->status) j["status"].push_back({s.curLv, s.curExp, s.nextExp});
        j["trainings"] = Json::array();
        for (auto [id, n] : a->trainingPlays) j["trainings"].push_back({id, n});
        j["missions"] = Json::array();
        for (const auto& m : a->missions) j["missions"].push_back({m.id, m.curCnt, static_cast<int>(m.status)});
        j["stories"] = Json::array();
        for (const auto& s : a->stories) j["stories"].push_back({static_cast<int>(s.type), s.id, s.read});
        j["counters"] = {a->livesPlayed, a->trainingsPlayed, a->giftsGiven, a->packDraws};
        j["gauges"] = {a->gaugeNormal, a->gaugeEvent};
        j["loginBonusDays"] = Json::array();
        for (auto [id, n] : a->bonusDays) j["loginBonusDays"].push_back({id, n});
        all.push_back(std::move(j));
    }
    return all.dump();
}

}  // namespace DevServer
