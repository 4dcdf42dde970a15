#pragma once
// LoginFlow: logs a known device in and copies the player's data of this run
// from the reply into Common::UserData.
//
//   auto identity = LoginFlow::LoadData();            // the saved identity, or the empty one
//   LoginFlow flow(Common::Instance()->Network());
//   auto code = co_await flow.Execute();              // then PostLoginFlow on Success
//
// Touches are blocked for the whole login (an error window of the request
// takes taps all the same). On a reply of code 200 it
// stores, in this order: the weather codes as received, the tutorial flags
// (replacing the held ones), the unread stories (added to the held ones),
// the membership, the notice link, the banners, the login bonus and whether
// any bonus has rewards today. A reply with no bonus today gets back the one
// the hub keeps for the player, unseen since an earlier login (a return to
// the title before the bonus screen and the home screen's first visit).
// Any other outcome changes nothing; its code is
// returned unchanged, and no reply at all gives Failed. Memory only.

#include "engine/tasks/Task.h"
#include "savedata/LoginData.h"
#include "server/bodies/AccountBodies.h"

class Network;

class LoginFlow {
public:
    LoginFlow() = default;
    explicit LoginFlow(::Network* network) : network(network) {}

    // An identity callers may keep with the flow; the flow does not read it.
    const TN::Network::LoginData& LoginData() const { return loginData_; }
    void SetLoginData(TN::Network::LoginData data) { loginData_ = std::move(data); }

    // The identity of the login save file, or the empty identity when there
    // is none or it cannot be read. Callers test IsValid.
    static TN::Network::LoginData LoadData();

    // One login. ReturnToTitle at once, with no request, without a client.
    engine::Task<TN::Network::SceneResultCode> Execute();

private:
    static bool CheckLoginBonus(const TN::Network::LoginResponseBody::LoginBonus& loginBonus);

    ::Network* network = nullptr;
    TN::Network::LoginData loginData_;
};
