#include "savedata/UserData.h"

namespace TN::Data {
namespace {

std::function<bool()>& LoggedInSource()
{
    static std::function<bool()> source;
    return source;
}

}  // namespace

bool GameStateInfo::LoggedIn() const
{
    const auto& source = LoggedInSource();
    return source && source();
}

void GameStateInfo::SetLoggedInSource(std::function<bool()> source) { LoggedInSource() = std::move(source); }

}  // namespace TN::Data
