/*
 * Builds the app's save and cache locations from the platform folders, and creates a location's
 * folder on request.
 */
#include "savedata/PathInfo.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace Utilities {

std::string PathInfo::SafeCreateDirectory(const PathInfo& path)
{
    // FileName and Extension play no part, so a generation prefix works as well as an exact file.
    engine::files::CreatePrivateDirectories(path.Directory);
    return path.Directory;
}

}  // namespace Utilities

Utilities::PathInfo AppFilePathUtility::UserDataPath() { return {GetPath() + "/User/", "userdata", ""}; }
Utilities::PathInfo AppFilePathUtility::SettingDataPath() { return {GetPath() + "/Settings/", "settings", ""}; }
// With no name or extension, FullPath equals Directory.
Utilities::PathInfo AppFilePathUtility::CacheDataPath() { return {GetCacheDataDirectory() + "/Data/", "", ""}; }
std::string AppFilePathUtility::GetPath() { return engine::Application::FilesPath().string(); }
std::string AppFilePathUtility::GetCacheDataDirectory() { return engine::Application::TemporaryCachePath().string(); }
