#pragma once
// The hub's server client for the shop's windows and scenes.

#include <string_view>

#include "engine/platform/Log.h"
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
