#pragma once
// The rhythm game's way to the shared audio manager: a sound plays only when
// it and its clip exist; a missing one is skipped without a message.

#include <filesystem>
#include <random>
#include <vector>

#include "live/LiveAssets.h"

#include "ui/audio/SoundAssets.h"
#include "ui/audio/SoundInfo.h"

class AudioManager;

namespace LiveSounds {

// The hub's audio manager; nullptr without a hub.
AudioManager* Manager();
// Plays the sound on its pool (index -1: the manager chooses). -1 when
// nothing played.
int Play(const SoundInfo& sound, int index = -1);
// One of the hub's button sounds (&CommonButtonSounds::pushButtonSe ...).
int PlayButton(SoundInfo CommonButtonSounds::*which);
// One entry of the list, drawn uniformly; nothing for an empty list.
int PlayRandom(const std::vector<SoundInfo>& sounds);
// The generator the rhythm game draws from (voices, cats); tests seed it.
std::mt19937& Random();
// Uniform in [0, count); 0 for count below 1.
int RandomIndex(int count);

// The play scene's common sound sets from a folder of sound files with fixed
// names (the placeholder set tools/sounds makes); a missing file is logged
// and leaves its sound without a clip.
LivePlayCommonSound LoadPlayCommonSound(const std::filesystem::path& folder);
LiveResultCommonSound LoadResultCommonSound(const std::filesystem::path& folder);
LiveSelectCommonSound LoadSelectCommonSound(const std::filesystem::path& folder);
// The song select's greetings.
RandomAudioClips LoadSelectVoices(const std::filesystem::path& folder);

}  // namespace LiveSounds
