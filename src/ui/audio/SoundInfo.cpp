/*
 * Turns a sound's source type into the name of the pool it plays in, using the enumeration value
 * as an index into one shared table.
 */
#include "ui/audio/SoundInfo.h"

#include "ui/audio/AudioManager.h"

const std::array<std::string, 8>& SoundInfo::AudioSourceTypeNames()
{
    // Entry i has to name the pool of enumeration value i, since TypeName indexes by the bare
    // number: value 4 gives the SeMenu name.
    static const std::array<std::string, 8> names{
        std::string(AudioManager::AudioSourceName_BgmMenu),   std::string(AudioManager::AudioSourceName_BgmGame),
        std::string(AudioManager::AudioSourceName_MeMenu),    std::string(AudioManager::AudioSourceName_MeGame),
        std::string(AudioManager::AudioSourceName_SeMenu),    std::string(AudioManager::AudioSourceName_SeGame),
        std::string(AudioManager::AudioSourceName_VoiceMenu), std::string(AudioManager::AudioSourceName_VoiceGame),
    };
    return names;
}

const std::string& SoundInfo::TypeName() const
{
    static const std::string none;
    auto i = static_cast<int>(sourceType);
    if (i < 0 || i >= static_cast<int>(AudioSourceTypeNames().size())) return none;
    return AudioSourceTypeNames()[static_cast<size_t>(i)];
}
