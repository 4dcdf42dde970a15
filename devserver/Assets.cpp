/*
 * Serves asset files over HTTP from the Android folder below a given assets folder. The route
 * takes the name from the address, File checks it with IsFileName and reads the whole file into
 * memory, and a refused name or missing file gives the same 404.
 */
#include "Assets.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace DevServer {

bool AssetFiles::IsFileName(const std::string& name)
{
    if (name.empty() || name.front() == '.' || name.size() > 128) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

std::optional<std::string> AssetFiles::File(const std::filesystem::path& assetsFolder, const std::string& name)
{
    if (assetsFolder.empty() || !IsFileName(name)) return std::nullopt;
    std::filesystem::path path = assetsFolder / "Android" / name;
    std::error_code ec;
    // symlink_status does not follow links, so a link is refused even when it points to a regular
    // file.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void AssetFiles::AddRoutes(httplib::Server& server, std::function<std::filesystem::path()> folder)
{
    // The folder function is called on each request, so a changed folder takes effect without
    // adding the route again.
    server.Get(R"(/content/assets/+Android/([^/]+))", [folder](const httplib::Request& req, httplib::Response& res) {
        auto data = File(folder(), req.matches[1]);
        if (!data) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        const std::string name = req.matches[1];
        res.set_content(*data, name.ends_with(".json") ? "application/json" : "application/octet-stream");
    });
}

}  // namespace DevServer
