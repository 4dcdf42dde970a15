#pragma once
// The hub's server client for the shop's windows and scenes.

#include <string_view>

#include "engine/platform/Log.h"
#include "engine/tasks/Task.h"
#include "frame/Common.h"

// The hub's server client; nullptr, logged for `who`, while there is none
// (before a login, or a hub that is gone).
inline ::Network* HubNetwork(std::string_view who)
{
    auto* hub = Common::Instance();
    auto* network = hub ? hub->Network() : nullptr;
    if (!network) engine::Log::Error("{}: サーバーの接続先がありません", who);
    return network;
}

// A reply's balances (coins, tickets) are ones the player can hold: from 0 to
// Common::MaxCoin and Common::MaxNTicket. Others are logged for `who`.
bool ReplyBalancesHold(std::string_view who, int shopPoint, int nTicket);
// The error window for a reply whose balances do not hold; its one button
// ("タイトルへ") leads to the title, where the next login brings the server's
// balances. Nothing of the reply is taken.
engine::Task<void> RefuseReplyBalances();
