#pragma once
// Opening an address outside the app (the system browser, the mail
// composer). Only http(s) and mailto addresses (engine/net/Url.h) are
// opened; any other is refused and logged. Opened addresses are recorded, which
// is what a test can observe. Where an address goes:
//   - to the launcher, when one is set (a test's stand-in for the desktop);
//   - otherwise, while a window is open, to the desktop through SDL_OpenURL
//     (the address is one argument of the desktop's opener, never a shell line);
//   - otherwise (headless) nowhere, and the log says which address it was.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    // False when the address was refused.
    static bool Open(const std::string& url);
    static bool IsAllowed(const std::string& url);

    static const std::vector<std::string>& Opened();
    // Called with the address, in place of the desktop, when one is opened.
    static void SetLauncher(std::function<void(const std::string&)> launcher);
    static void Reset();
};

}  // namespace engine
