#include "CommandLine.h"

#include <charconv>

#include "engine/net/Http.h"
#include "engine/platform/Log.h"

const char* UsageText()
{
    return "usage: tn-client [--headless] [--data-dir DIR] [--server URL] [--content DIR] [--keys DIR]\n"
           "                 [--max-frames N] [--exit-on-scene NAME] [--trace-scenes]\n";
}

std::optional<ClientOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error)
{
    ClientOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") options.headless = true;
        else if (a == "--trace-scenes") options.traceScenes = true;
        else if (a == "--help" || a == "-h") options.help = true;
        else if (a == "--data-dir") { auto v = value("--data-dir"); if (!v) return std::nullopt; options.dataDir = v; }
        else if (a == "--server") {
            auto v = value("--server");
            if (!v) return std::nullopt;
            // The player's identity goes to this address: one that cannot be
            // used stops the start instead of falling back to another server.
            if (!engine::net::HttpClient::IsHttpUrl(*v)) {
                error = "--server needs an http:// or https:// address, not \"" + engine::LogSafe(*v, 120) + "\"";
                return std::nullopt;
            }
            options.serverURL = v;
        }
        else if (a == "--content") { auto v = value("--content"); if (!v) return std::nullopt; options.contentDir = v; }
        else if (a == "--keys") { auto v = value("--keys"); if (!v) return std::nullopt; options.keysDir = v; }
        else if (a == "--exit-on-scene") { auto v = value("--exit-on-scene"); if (!v) return std::nullopt; options.exitOnScene = v; }
        else if (a == "--max-frames") {
            auto v = value("--max-frames");
            if (!v) return std::nullopt;
            long long n = 0;
            auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc() || ptr != v->data() + v->size() || n < 0) {
                error = "--max-frames needs a whole number";
                return std::nullopt;
            }
            options.maxFrames = n;
        } else {
            error = "unknown argument: " + engine::LogSafe(a, 120);
            return std::nullopt;
        }
    }
    return options;
}
