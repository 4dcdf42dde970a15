/*
 * Checks an address, records it, then hands it to the launcher, the desktop or the log, in that
 * order of preference. The record and the launcher share one state that lasts for the run.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include "engine/net/Url.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"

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

}  // namespace

bool UrlOpener::IsAllowed(const std::string& url) { return net::IsHttpUrl(url) || net::IsMailtoUrl(url); }

bool UrlOpener::Open(const std::string& url)
{
    if (!IsAllowed(url)) {
        Log::Warning("refused to open an address that is not http(s) or mailto");
        return false;
    }
    // Recorded before the hand-over, so Opened also lists addresses the desktop then failed to
    // open.
    State().opened.push_back(url);
    if (State().launcher) {
        State().launcher(url);
    } else if (platform::Window::AnyOpen()) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("the desktop did not open {}: {}", url, SDL_GetError());
    } else {
        Log::Info("no desktop to open {} on (headless)", url);
    }
    // True means the address was accepted; a failure reported by SDL is only logged.
    return true;
}

const std::vector<std::string>& UrlOpener::Opened() { return State().opened; }

void UrlOpener::SetLauncher(std::function<void(const std::string&)> launcher) { State().launcher = std::move(launcher); }

// Drops the launcher along with the record.
void UrlOpener::Reset() { State() = {}; }

}  // namespace engine
