/*
 * Turns the argument list into a ClientOptions in one pass from left to right. Switches set a
 * flag; options with a value take the next argument through the `value` or `count` helper inside
 * ParseCommandLine. The first mistake ends the pass with nullopt and a text in `error`, so a
 * caller never sees half-filled options. DeviceProfileNames both checks `--device` here and gives
 * main the position it uses to pick the profile.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>

#include "engine/net/Url.h"
#include "engine/platform/Log.h"

const char* UsageText()
{
    return "usage: tn-client [--headless] [--data-dir DIR] [--server URL] [--content DIR] [--keys DIR]\n"
           "                 [--max-frames N] [--exit-on-scene NAME] [--trace-scenes]\n"
           "                 [--screenshot-dir DIR] [--screenshot-at N] [--device NAME] [--fast]\n"
           "  --device: standard, tall-notch, tall, tall-notch-home-bar, wide, no-dpi\n"
           "  --fast:   headless, run the clock as fast as the machine allows\n";
}

const std::vector<std::string>& DeviceProfileNames()
{
    // main uses a name's position here as the index into engine::ui::DeviceProfiles::All(), so
    // reordering one list without the other selects the wrong device.
    static const std::vector<std::string> names = {"standard", "tall-notch", "tall", "tall-notch-home-bar", "wide", "no-dpi"};
    return names;
}

std::optional<ClientOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error)
{
    ClientOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves the loop's `i` past it, so it is not parsed again as
        // an option. It is taken whatever it looks like: `--data-dir --fast` gives the folder name
        // "--fast" and leaves `fast` false.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        auto count = [&](const char* name, std::optional<long long>& out) {
            auto v = value(name);
            if (!v) return false;
            long long n = 0;
            auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // from_chars stops at the first character that is no digit, so the end pointer must be
            // checked too: "12x" parses as 12 but stops at the x. Empty text, "+5" and numbers too
            // large for long long fail through `ec`, and "-5" through the sign test. Zero passes:
            // `--max-frames 0` ends the run before its first frame.
            if (ec != std::errc() || ptr != v->data() + v->size() || n < 0) {
                error = std::string(name) + " needs a whole number";
                return false;
            }
            out = n;
            return true;
        };
        if (a == "--headless") options.headless = true;
        else if (a == "--fast") options.fast = true;
        else if (a == "--screenshot-dir") { auto v = value("--screenshot-dir"); if (!v) return std::nullopt; options.screenshotDir = v; }
        else if (a == "--screenshot-at") { if (!count("--screenshot-at", options.screenshotAt)) return std::nullopt; }
        else if (a == "--device") {
            auto v = value("--device");
            if (!v) return std::nullopt;
            const auto& names = DeviceProfileNames();
            // The match is exact, case included. main searches the list again without checking for
            // a miss, and relies on this test for a valid index.
            if (std::find(names.begin(), names.end(), *v) == names.end()) {
                error = "unknown device: " + *v;
                return std::nullopt;
            }
            options.device = v;
        }
        else if (a == "--trace-scenes") options.traceScenes = true;
        else if (a == "--help" || a == "-h") options.help = true;
        else if (a == "--data-dir") { auto v = value("--data-dir"); if (!v) return std::nullopt; options.dataDir = v; }
        else if (a == "--server") {
            auto v = value("--server");
            if (!v) return std::nullopt;
            // The player's identity goes to this address: one that cannot be
            // used stops the start instead of falling back to another server.
            if (!engine::net::IsHttpUrl(*v)) {
                error = "--server needs an http:// or https:// address, not \"" + engine::LogSafe(*v, 120) + "\"";
                return std::nullopt;
            }
            options.serverURL = v;
        }
        else if (a == "--content") { auto v = value("--content"); if (!v) return std::nullopt; options.contentDir = v; }
        else if (a == "--keys") { auto v = value("--keys"); if (!v) return std::nullopt; options.keysDir = v; }
        else if (a == "--exit-on-scene") { auto v = value("--exit-on-scene"); if (!v) return std::nullopt; options.exitOnScene = v; }
        else if (a == "--max-frames") {
            if (!count("--max-frames", options.maxFrames)) return std::nullopt;
        } else {
            error = "unknown argument: " + engine::LogSafe(a, 120);
            return std::nullopt;
        }
    }
    // Reached only when every argument was accepted. A repeated option keeps its last value, and
    // `--help` does not cut parsing short: `--help --bogus` is still an error.
    return options;
}
