#pragma once
// SoundInfo: a clip together with the pool it plays in, as scene objects and
// sound assets carry it. Every AudioManager operation that takes a pool name
// and a clip has a twin that takes a SoundInfo.
//
//   SoundInfo push(clip, SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
//   audioManager->Play(push);              // on "SE_Menu"
//
// The enumeration's order is the order of the serialised data and differs
// from the order in which the manager builds its pools; "BGM_Preview" has no
// value and is reached by name only.

#include <array>
#include <string>

#include "engine/audio/AudioClip.h"

class SoundInfo {
public:
    enum class AudioSourceType : int {
        AudioSourceName_BgmMenu = 0,    // "BGM_Menu"
        AudioSourceName_BgmGame = 1,    // "BGM_Game"
        AudioSourceName_MeMenu = 2,     // "ME_Menu"
        AudioSourceName_MeGame = 3,     // "ME_Game"
        AudioSourceName_SeMenu = 4,     // "SE_Menu"
        AudioSourceName_SeGame = 5,     // "SE_Game"
        AudioSourceName_VoiceMenu = 6,  // "Voice_Menu"
        AudioSourceName_VoiceGame = 7,  // "Voice_Game"
    };

    SoundInfo() = default;
    SoundInfo(engine::audio::AudioClipPtr clip, AudioSourceType sourceType)
        : clip(std::move(clip)), sourceType(sourceType) {}

    engine::audio::AudioClipPtr clip;

    // The source index a caller keeps while it holds the sound; -1 when none.
    // The audio manager never reads it.
    int Index() const { return index; }
    void SetIndex(int value) { index = value; }

    // The pool name of each AudioSourceType, in enumeration order.
    static const std::array<std::string, 8>& AudioSourceTypeNames();

    AudioSourceType sourceType = AudioSourceType::AudioSourceName_BgmMenu;

    // The pool name of sourceType; empty for a value outside the enumeration
    // (damaged data), which names no pool, so nothing plays.
    const std::string& TypeName() const;

private:
    int index = -1;
};
