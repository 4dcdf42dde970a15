#pragma once
// The hub's server client for the shop's windows and scenes.

#include <optional>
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

// The touch block a screen's step holds, lifted while one of its requests
// runs: the server client holds a block of its own for the exchange and then
// shows its error window, which a block of the step's would keep the player
// from answering.
//
//   StepTouchBlock block;
//   auto request = block.Unblocked(network->ShopListRequestAsync());
//   auto response = co_await request;
class StepTouchBlock {
public:
    // `request`, awaited with the block lifted and held again afterwards.
    template <typename T>
    engine::Task<T> Unblocked(engine::Task<T> request)
    {
        Lift();
        T result = co_await request;
        Restore();
        co_return result;
    }
    StepTouchBlock() { block_.emplace(); }
    void Lift() { block_.reset(); }
    void Restore()
    {
        if (!block_) block_.emplace();
    }
    // Released for good (the step is over).
    void Release() { block_.reset(); }

private:
    std::optional<Common::TouchBlockRegion> block_;
};
