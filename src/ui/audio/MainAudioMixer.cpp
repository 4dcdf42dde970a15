/*
 * Describes the game's mixer as data and creates it on the current audio system. The group paths,
 * parameter names and snapshot names are matched by string from AudioManager, so a rename has to
 * be made in both places.
 */
#include "ui/audio/MainAudioMixer.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"

engine::audio::AudioMixerDescription MainAudioMixerDescription()
{
    engine::audio::AudioMixerDescription d;
    d.name = "MainAudioMixer";
    // Only the innermost groups are listed. AudioManager asks for them without the leading
    // "Master/".
    d.groups = {
        "Master/BGM_Group/BGM_MENU", "Master/BGM_Group/BGM_GAME",     "Master/SE_Group/ME_MENU",
        "Master/SE_Group/ME_GAME",   "Master/SE_Group/SE_MENU",       "Master/SE_Group/SE_GAME",
        "Master/VOICE_Group/VOICE_MENU", "Master/VOICE_Group/VOICE_GAME",
    };
    // A parameter can also address a parent, such as Master/SE_Group, beside the groups listed
    // above.
    d.parameters = {
        {"BgmGroupVolume", "Master/BGM_Group"},
        {"SeGroupVolume", "Master/SE_Group"},
        {"VoiceGroupVolume", "Master/VOICE_Group"},
        {"GameBgmVolume", "Master/BGM_Group/BGM_GAME"},
        {"MenuBgmVolume", "Master/BGM_Group/BGM_MENU"},
        {"GameMeVolume", "Master/SE_Group/ME_GAME"},
        {"MenuMeVolume", "Master/SE_Group/ME_MENU"},
        {"GameSeVolume", "Master/SE_Group/SE_GAME"},
        {"MenuSeVolume", "Master/SE_Group/SE_MENU"},
        {"GameVoiceVolume", "Master/VOICE_Group/VOICE_GAME"},
        {"MenuVoiceVolume", "Master/VOICE_Group/VOICE_MENU"},
    };
    // "Default" overrides no group. The -80 dB equals the floor of AudioManager's volume
    // conversion.
    d.snapshots = {
        {"Default", {}},
        {"MenuFadeOut", {{"Master/BGM_Group/BGM_MENU", -80.0f}}},
    };
    d.startSnapshot = "Default";
    return d;
}

std::shared_ptr<engine::audio::AudioMixer> CreateMainAudioMixer()
{
    auto* audio = engine::audio::AudioSystem::Current();
    if (!audio) {
        engine::Log::Warning("MainAudioMixer: no audio system; the audio manager plays without a mixer");
        return nullptr;
    }
    return audio->CreateMixer(MainAudioMixerDescription());
}
