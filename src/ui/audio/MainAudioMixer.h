#pragma once
// The game's mixer: the groups the audio manager's pools play into, the
// eleven exposed volume parameters (dB) and the two snapshots.
//
//   Master
//   ├─ BGM_Group    "BgmGroupVolume"    BGM_MENU "MenuBgmVolume", BGM_GAME "GameBgmVolume"
//   ├─ SE_Group     "SeGroupVolume"     ME_MENU "MenuMeVolume", ME_GAME "GameMeVolume",
//   │                                   SE_MENU "MenuSeVolume", SE_GAME "GameSeVolume"
//   └─ VOICE_Group  "VoiceGroupVolume"  VOICE_MENU "MenuVoiceVolume", VOICE_GAME "GameVoiceVolume"
//
// Snapshots: "Default" (the normal mix) and "MenuFadeOut" (the menu music
// group, and so also the song preview that shares it, at -80 dB: silent).

#include <memory>

#include "engine/audio/AudioMixer.h"

engine::audio::AudioMixerDescription MainAudioMixerDescription();
// The mixer made live on the current audio system; nullptr (logged) when
// there is none.
std::shared_ptr<engine::audio::AudioMixer> CreateMainAudioMixer();
