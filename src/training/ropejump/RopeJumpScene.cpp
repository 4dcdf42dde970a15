/*
 * Turns the JSON asset of a rope jump level into sounds and common data, and connects the loaded
 * level and the start of a round to the game. LoadLevelData reads the manifest into plain
 * references, requests what they name from the asset set and returns the level after waiting for
 * it; SetLevelData then copies the sounds into the game. InitializeGame comes before StartGame.
 */
#include "training/ropejump/RopeJumpScene.h"

#include "engine/json/JsonDefine.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameScene.h"
#include "training/MiniGameUI.h"

namespace RopeJumpAssets {

struct VoicesRef {
    TrainingAssets::SoundRef jumpVoice, jumpFailureVoice, jumpPoseVoice;
};
TN_JSON_DEFINE(VoicesRef, jumpVoice, jumpFailureVoice, jumpPoseVoice)

// The JSON of a rope jump level asset.
struct LevelRef {
    TrainingAssets::CommonDataRef miniGameCommonData;
    TrainingAssets::SoundRef jumpSound, windnoiseSound, rotationSound, specialDirectingSound, jumpSuccess, jumpFailure,
        electricitySound;
    std::vector<VoicesRef> voices;
};
TN_JSON_DEFINE(LevelRef, miniGameCommonData, jumpSound, windnoiseSound, rotationSound, specialDirectingSound, jumpSuccess,
               jumpFailure, electricitySound, voices)

}  // namespace RopeJumpAssets

// The address is taken by value and so lives in the coroutine; assets and error are plain pointers
// that the caller must keep alive until the task ends.
engine::Task<std::shared_ptr<LargeJumpRopeLevel>> LargeRopeScene::LoadLevelData(std::string address,
                                                                               TrainingAssets::AssetSet* assets,
                                                                               std::string* error)
{
    RopeJumpAssets::LevelRef ref;
    if (!co_await TrainingAssets::LoadManifest(address, &ref, error)) co_return nullptr;
    auto level = std::make_shared<LargeJumpRopeLevel>();
    assets->CommonData(ref.miniGameCommonData, &level->miniGameCommonData);
    assets->Sound(ref.jumpSound, &level->jumpSound);
    assets->Sound(ref.windnoiseSound, &level->windnoiseSound);
    assets->Sound(ref.rotationSound, &level->rotationSound);
    assets->Sound(ref.specialDirectingSound, &level->specialDirectingSound);
    assets->Sound(ref.jumpSuccess, &level->jumpSuccess);
    assets->Sound(ref.jumpFailure, &level->jumpFailure);
    assets->Sound(ref.electricitySound, &level->electricitySound);
    // The asset may hold any number of voices, the level exactly five: with three, entries 3 and 4
    // keep their defaults; with seven, the last two are ignored.
    for (size_t i = 0; i < ref.voices.size() && i < level->voices.size(); ++i) {
        assets->Sound(ref.voices[i].jumpVoice, &level->voices[i].jumpVoice);
        assets->Sound(ref.voices[i].jumpFailureVoice, &level->voices[i].jumpFailureVoice);
        assets->Sound(ref.voices[i].jumpPoseVoice, &level->voices[i].jumpPoseVoice);
    }
    if (!co_await assets->Wait(error)) co_return nullptr;
    co_return level;
}

void LargeRopeScene::SetLevelData(const LargeJumpRopeLevel& level)
{
    auto* game = largeRopeJumpGame.Get();
    if (!game) return;
    game->JumpSound = level.jumpSound;
    game->WindnoiseSound = level.windnoiseSound;
    game->RotationSound = level.rotationSound;
    game->SpecialDirectingSound = level.specialDirectingSound;
    game->JumpSuccess = level.jumpSuccess;
    game->JumpFailure = level.jumpFailure;
    game->Voices = level.voices;
}

// InitializeGame and StartGame use the Ref unchecked, so this must hold before either is called.
bool LargeRopeScene::HasGame() const { return static_cast<bool>(largeRopeJumpGame); }

std::string LargeRopeScene::CheckLevel(const MiniGameLevelData& level) const { return LargeRopeJumpGame::CheckLevel(level); }

void LargeRopeScene::InitializeGame()
{
    // The game's Initialize reads the manager's note times and sets the Waiting status, so the
    // manager goes first.
    if (auto* manager = miniGameManager.Get()) manager->Initialize(manager->GetMaxNoteCount());
    largeRopeJumpGame->Initialize();
}

// Ends when the rope has been set turning, not when the round is over.
engine::Task<void> LargeRopeScene::StartGame() { co_await largeRopeJumpGame->StartGame(startWaitTime); }
