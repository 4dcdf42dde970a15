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
    bool help = false;
};

// Parses the arguments (without the program name). On a mistake (an unknown
// argument, a missing value, a --server address that is not http(s)) returns
// nullopt and sets `error`, a one-line text with no control characters.
std::optional<ClientOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
