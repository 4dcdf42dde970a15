#pragma once
// Opening an address outside the app (the system browser, the mail
// composer). Only http(s) and mailto addresses (engine/net/Url.h) are
// opened; any other is refused and logged. Opened addresses are recorded, which is what a
// headless run and its tests can observe; with a desktop opener set (the
// window backend sets one), the address is also handed to it as one argument,
// never through a shell.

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
    // The desktop side: called with the address when one is opened.
    static void SetLauncher(std::function<void(const std::string&)> launcher);
    static void Reset();
};

}  // namespace engine
