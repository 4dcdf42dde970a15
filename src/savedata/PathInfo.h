#pragma once
// A file path in three parts: Directory (ending in "/") + FileName + Extension.
// For a backed-up file, FileName is the prefix of the numbered generations.

#include <string>

namespace Utilities {

struct PathInfo {
    std::string FullPath;   // Directory + FileName + Extension
    std::string Directory;
    std::string FileName;
    std::string Extension;

    PathInfo() = default;
    PathInfo(std::string directoryPath, std::string fileName, std::string extension)
        : FullPath(directoryPath + fileName + extension), Directory(std::move(directoryPath)),
          FileName(std::move(fileName)), Extension(std::move(extension))
    {
    }

    // Creates path.Directory and missing parents (owner-only) when absent;
    // returns the directory. Throws std::filesystem::filesystem_error.
    static std::string SafeCreateDirectory(const PathInfo& path);
};

}  // namespace Utilities

// Where the app's own files live: the files and cache folders of the data
// folder (engine::Application). Worked out on each call, so a test's folder
// is always the one in force.
class AppFilePathUtility {
public:
    // files folder + "/User/", generations "userdata0", "userdata1", …
    static Utilities::PathInfo UserDataPath();
    // files folder + "/Settings/", generations "settings0", "settings1", …
    static Utilities::PathInfo SettingDataPath();
    // cache folder + "/Data/": the master data cache
    static Utilities::PathInfo CacheDataPath();

    static std::string GetUserDataDirectory() { return GetPath(); }
    // The private files folder.
    static std::string GetPath();
    static std::string GetCacheDataDirectory();
};
