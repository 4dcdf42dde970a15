/*
 * Maps the settings to JSON, with the version coming from the VersionedFile base, and supplies
 * their starting values and limits. Default gives values already within the bounds, while ClampAll
 * pulls in values from elsewhere.
 */
#include "savedata/ConfigData.h"

#include <algorithm>

#include "engine/json/JsonDefine.h"

namespace Utilities {
TN_JSON_DEFINE(VersionedFile, version)
}  // namespace Utilities

namespace TN::Data {

TN_JSON_DEFINE_DERIVED(ConfigData, Utilities::VersionedFile, pushNotification, bgmVolume, seVolume, voiceVolume,
                       liveNotesSpeed, liveTiming)

ConfigData ConfigData::Default()
{
    ConfigData c;
    c.pushNotification = false;
    c.bgmVolume = 7;
    c.seVolume = 7;
    c.voiceVolume = 7;
    c.liveNotesSpeed = 5;
    c.liveTiming = 49;
    return c;
}

void ConfigData::ClampAll()
{
    bgmVolume = std::clamp(bgmVolume, VolumeMin, VolumeMax);
    seVolume = std::clamp(seVolume, VolumeMin, VolumeMax);
    voiceVolume = std::clamp(voiceVolume, VolumeMin, VolumeMax);
    // The minimum here is 1, so the 0 of a plain construction becomes 1, and 12 becomes 9.
    liveNotesSpeed = std::clamp(liveNotesSpeed, LiveNotesSpeedMin, LiveNotesSpeedMax);
    liveTiming = std::clamp(liveTiming, LiveTimingMin, LiveTimingMax);
}

}  // namespace TN::Data
