#pragma once
// AssetFiles: the remote asset bundles and their catalogue, read from the
// content folder's assets/Android/ (made by tn-assetgen) whenever asked.
//
//   GET /content/assets/Android/<file>   a bundle or "catalog_1.0.json"
//
// The table list gives "<base>content/assets/" as the asset base address and
// the client adds "/Android/…", so repeated slashes before "Android" are
// accepted. A file name is one plain word with dots ([A-Za-z0-9_.-], not
// starting with a dot): nothing else of the folder, and nothing outside it,
// can be asked for.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace DevServer {

class AssetFiles {
public:
    // True for a name the route serves.
    static bool IsFileName(const std::string& name);
    // The file's bytes, or nullopt when the name is not served or the file is missing.
    static std::optional<std::string> File(const std::filesystem::path& assetsFolder, const std::string& name);
    // Adds the route; folder gives the assets folder (empty: none yet). Call
    // before any route that would match "/content/…".
    static void AddRoutes(httplib::Server& server, std::function<std::filesystem::path()> folder);
};

}  // namespace DevServer
