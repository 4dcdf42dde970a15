#pragma once
// The saved settings: volumes, note speed, timing offset, push notifications.

#include "engine/json/Json.h"
#include "savedata/VersionedFile.h"

namespace TN::Data {

class ConfigData : public Utilities::VersionedFile {
public:
    /* BOUNDS */
    static constexpr int VolumeMin = 0;
    static constexpr int VolumeMax = 9;
    static constexpr int LiveNotesSpeedMin = 1;
    static constexpr int LiveNotesSpeedMax = 9;
    static constexpr int LiveTimingMin = 0;
    static constexpr int LiveTimingMax = 99;

    /* FIELDS (a plain construction leaves them 0 and false) */
    bool pushNotification = false;
    int bgmVolume = 0;       // music volume step, 0 to 9
    int seVolume = 0;        // sound-effect volume step, 0 to 9
    int voiceVolume = 0;     // voice volume step, 0 to 9
    int liveNotesSpeed = 0;  // note speed, 1 to 9
    int liveTiming = 0;      // timing offset of the rhythm and mini-games, 0 to 99

    // Push off, volumes 7, note speed 5, timing 49, version 0.
    static ConfigData Default();
    // Clamps every field into its bounds; pushNotification and the version stay.
    void ClampAll();
};
TN_JSON_DECLARE(ConfigData);

// The migration chain of the settings: no steps yet.
class ConfigDataUpdater : public Utilities::VersionedFileUpdater<ConfigData> {
public:
    ConfigDataUpdater() { SetupUpdateFunctions(); }
    void SetupUpdateFunctions() { updateActions.clear(); }
};

}  // namespace TN::Data
