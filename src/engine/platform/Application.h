#pragma once
// Facts about the running application: version, platform, device, and the
// folders it reads and writes.
//
//   data folder       (PersistentDataPath)   --data-dir DIR  or TN_DATA_DIR
//     files/          (FilesPath)            the private files folder: save files
//     cache/          (TemporaryCachePath)   caches that may be thrown away
//   content folder    (StreamingAssetsPath)  --content DIR   or TN_CONTENT_DIR
//   key material      (KeyMaterialPath)      --keys DIR      or TN_KEYS_DIR,
//                                            else the content folder + "/keys"
//
// The app calls Configure(argc, argv) once at start; a command-line option
// wins over the environment. Tests set the folders directly (each test its
// own temporary folder) and call Reset() afterwards. Asking for a folder that
// was never set is a std::logic_error naming the option to give.
// All calls on the main thread.

#include <filesystem>
#include <string>

namespace engine {

class Application {
public:
    /* SET-UP */
    // Reads --data-dir, --content and --keys (each followed by a value, or as
    // --name=value) and the TN_DATA_DIR, TN_CONTENT_DIR and TN_KEYS_DIR
    // variables. Other arguments are left alone.
    static void Configure(int argc, const char* const* argv);
    static void SetDataPath(std::filesystem::path path);
    static void SetContentPath(std::filesystem::path path);
    static void SetKeyMaterialPath(std::filesystem::path path);
    static void SetVersion(std::string version);
    static void SetDeviceModel(std::string model);
    static void SetOperatingSystem(std::string os);
    // Forgets everything set (for tests).
    static void Reset();

    /* FACTS */
    static const std::string& Version();          // the build's project version until set
    static std::string Platform();                // "Linux"
    static const std::string& DeviceModel();      // the machine's model, else its architecture
    static const std::string& OperatingSystem();  // e.g. "Linux 6.1.0-18-amd64"
    // The name of the system language, from LANG ("Japanese", "English", …; "Unknown").
    static std::string SystemLanguage();

    /* FOLDERS (created on first ask, readable by the owner only) */
    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path FilesPath();
    static std::filesystem::path TemporaryCachePath();
    // Not created: shipped content is only read.
    static std::filesystem::path StreamingAssetsPath();
    static std::filesystem::path KeyMaterialPath();
};

}  // namespace engine
