#pragma once
// The command line of tn-client.

#include <optional>
#include <string>
#include <vector>

struct ClientOptions {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> serverURL;
    std::optional<std::string> contentDir;
    std::optional<std::string> keysDir;
    std::optional<long long> maxFrames;
    std::optional<std::string> exitOnScene;
    bool traceScenes = false;
    std::optional<std::string> screenshotDir;
    std::optional<long long> screenshotAt;
    std::optional<std::string> device;  // a device profile's short name (DeviceProfileNames())
    bool fast = false;                  // headless: the clock runs as fast as the machine allows
    bool help = false;
};

// Parses the arguments (without the program name). On a mistake (an unknown
// argument, a missing value, a --server address that is not http(s)) returns
// nullopt and sets `error`, a one-line text with no control characters.
std::optional<ClientOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
// The short names --device takes, in the order of engine::ui::DeviceProfiles::All().
const std::vector<std::string>& DeviceProfileNames();
