#include "engine/platform/UrlOpener.h"

#include <cctype>

#include "engine/platform/Log.h"

namespace engine {
namespace {

struct OpenerState {
    std::vector<std::string> opened;
    std::function<void(const std::string&)> launcher;
};

OpenerState& State()
{
    static OpenerState state;
    return state;
}

bool HasScheme(const std::string& url, std::string_view scheme)
{
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

bool UrlOpener::IsAllowed(const std::string& url)
{
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return HasScheme(url, "https://") || HasScheme(url, "http://") || HasScheme(url, "mailto:");
}

bool UrlOpener::Open(const std::string& url)
{
    if (!IsAllowed(url)) {
        Log::Warning("refused to open an address that is not http(s) or mailto");
        return false;
    }
    State().opened.push_back(url);
    if (State().launcher) State().launcher(url);
    return true;
}

const std::vector<std::string>& UrlOpener::Opened() { return State().opened; }

void UrlOpener::SetLauncher(std::function<void(const std::string&)> launcher) { State().launcher = std::move(launcher); }

void UrlOpener::Reset() { State() = {}; }

}  // namespace engine
