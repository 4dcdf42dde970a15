/*
 * Tells whether the hub holds a server client; without a hub, false.
 */
#include "savedata/UserData.h"

#include "frame/Common.h"

namespace TN::Data {

bool GameStateInfo::LoggedIn() const
{
    auto* hub = Common::Instance();
    return hub && hub->Network() != nullptr;
}

}  // namespace TN::Data
