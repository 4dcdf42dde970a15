/*
 * Checks a reply's coin and ticket balances and leads to the title when they are refused. The
 * check just logs and returns false, so its caller must call RefuseReplyBalances itself.
 */
#include "shop/HubNetwork.h"

#include "server/Network.h"

namespace {

constexpr const char* kBadBalancesText = "サーバーからの応答が正しくありません。\nタイトルに戻ります。";

}  // namespace

bool ReplyBalancesHold(std::string_view who, int shopPoint, int nTicket)
{
    const bool hold = shopPoint >= 0 && shopPoint <= Common::MaxCoin && nTicket >= 0 && nTicket <= Common::MaxNTicket;
    if (!hold) engine::Log::Error("{}: 応答の残高がありえない値です (コイン {}, チケット {})", who, shopPoint, nTicket);
    return hold;
}

engine::Task<void> RefuseReplyBalances()
{
    auto window = ::Network::OpenErrorWindow(::Network::WindowButtons::Reboot, ::Network::ErrorTitle, kBadBalancesText);
    co_await window;
    Common::ReturnToTitle();
}
