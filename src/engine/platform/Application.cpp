/*
 * Holds the run's folders and facts in one shared record that the set-up calls fill and the
 * getters read. A folder getter throws when it has nothing to go on, while the device model and
 * operating system are looked up on first ask and kept. Writable folders pass through Created, so
 * the path handed back exists on disk.
 */
#include "engine/platform/Application.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/platform/Files.h"

namespace engine {
namespace {

// An empty optional means not set: for a folder that leads to an error or a fallback, for
// deviceModel and operatingSystem to a lookup.
struct Facts {
    std::optional<std::filesystem::path> data;
    std::optional<std::filesystem::path> content;
    std::optional<std::filesystem::path> keys;
    std::string version = TN_APPLICATION_VERSION;
    std::optional<std::string> deviceModel;
    std::optional<std::string> operatingSystem;
};

Facts& State()
{
    static Facts facts;
    return facts;
}

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty TN_DATA_DIR does not replace an
    // earlier value.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

// The value of --name VALUE or --name=VALUE, the last one given.
std::optional<std::string> Option(int argc, const char* const* argv, std::string_view name)
{
    std::optional<std::string> found;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // A name that comes last with no value after it matches neither form and is ignored. With
        // "--data-dir a --data-dir=b" the second match overwrites the first, and b is returned.
        if (arg == name && i + 1 < argc) {
            found = argv[++i];
        } else if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
            found = std::string(arg.substr(name.size() + 1));
        }
    }
    return found;
}

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::filesystem::path Required(const std::optional<std::filesystem::path>& path, const char* what)
{
    if (!path) throw std::logic_error(std::string("the ") + what + " is not set");
    return *path;
}

std::filesystem::path Created(std::filesystem::path path)
{
    // Runs on each ask, so a folder deleted during the run is made again.
    files::CreatePrivateDirectories(path);
    return path;
}

}  // namespace

void Application::Configure(int argc, const char* const* argv)
{
    Facts& f = State();
    auto pick = [&](std::string_view option, const char* variable, std::optional<std::filesystem::path>& slot) {
        // With neither option nor variable, the slot keeps what an earlier setter put there.
        if (auto v = Option(argc, argv, option))
            slot = *v;
        else if (auto e = Environment(variable))
            slot = *e;
    };
    pick("--data-dir", "TN_DATA_DIR", f.data);
    pick("--content", "TN_CONTENT_DIR", f.content);
    pick("--keys", "TN_KEYS_DIR", f.keys);
}

void Application::SetDataPath(std::filesystem::path path) { State().data = std::move(path); }
void Application::SetContentPath(std::filesystem::path path) { State().content = std::move(path); }
void Application::SetKeyMaterialPath(std::filesystem::path path) { State().keys = std::move(path); }
void Application::SetVersion(std::string version) { State().version = std::move(version); }
void Application::SetDeviceModel(std::string model) { State().deviceModel = std::move(model); }
void Application::SetOperatingSystem(std::string os) { State().operatingSystem = std::move(os); }
// A fresh record also drops the looked-up model and system, so the next ask reads them again.
void Application::Reset() { State() = Facts{}; }

const std::string& Application::Version() { return State().version; }
std::string Application::Platform() { return "Linux"; }

std::string Application::SystemLanguage()
{
    auto lang = Environment("LC_ALL");
    if (!lang || lang->empty()) lang = Environment("LANG");
    if (!lang || lang->size() < 2) return "Unknown";
    // The first two letters are the language code: "ja_JP.UTF-8" gives "ja" and so Japanese, while
    // "C" is too short and "POSIX" gives "PO", both Unknown.
    std::string code = lang->substr(0, 2);
    static const std::pair<const char*, const char*> names[] = {
        {"ja", "Japanese"}, {"en", "English"}, {"ko", "Korean"}, {"zh", "Chinese"},
        {"fr", "French"},   {"de", "German"},  {"es", "Spanish"}, {"it", "Italian"},
    };
    for (auto& [c, name] : names)
        if (code == c) return name;
    return "Unknown";
}

const std::string& Application::DeviceModel()
{
    Facts& f = State();
    if (!f.deviceModel) {
        std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
        if (model.empty()) {
            // A machine without that DMI file, or with an empty first line in it, reports its
            // architecture instead, such as x86_64.
            utsname u{};
            if (::uname(&u) == 0) model = u.machine;
        }
        f.deviceModel = model.empty() ? "unknown" : model;
    }
    return *f.deviceModel;
}

const std::string& Application::OperatingSystem()
{
    Facts& f = State();
    if (!f.operatingSystem) {
        utsname u{};
        f.operatingSystem = ::uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
    }
    return *f.operatingSystem;
}

std::filesystem::path Application::PersistentDataPath()
{
    return Created(Required(State().data, "data folder (--data-dir or TN_DATA_DIR)"));
}

std::filesystem::path Application::FilesPath() { return Created(PersistentDataPath() / "files"); }
std::filesystem::path Application::TemporaryCachePath() { return Created(PersistentDataPath() / "cache"); }

std::filesystem::path Application::StreamingAssetsPath()
{
    return Required(State().content, "content folder (--content or TN_CONTENT_DIR)");
}

std::filesystem::path Application::KeyMaterialPath()
{
    const Facts& f = State();
    // An explicit key folder wins; with only the content folder /srv/c set, the answer is
    // /srv/c/keys. Neither is created here.
    if (f.keys) return *f.keys;
    if (f.content) return *f.content / "keys";
    throw std::logic_error("the key-material folder is not set (--keys, TN_KEYS_DIR or --content)");
}

}  // namespace engine
