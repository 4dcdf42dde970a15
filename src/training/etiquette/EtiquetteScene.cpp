/*
 * Loads the sounds of an etiquette level and hands them to the game component. LoadLevelData reads
 * the manifest, requests the sounds into a new level and returns it once the whole asset set has
 * loaded. SetLevelData then copies the sounds that do not depend on a character, and
 * SetCharacterVoice copies the voices of one position. InitializeGame chooses that position first,
 * so the voices are in place before the game itself is initialized.
 */
#include "training/etiquette/EtiquetteScene.h"

#include "engine/json/JsonDefine.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameScene.h"
#include "training/MiniGameUI.h"

namespace EtiquetteAssets {

struct VoicesRef {
    TrainingAssets::SoundRef fanServiceSuccess, bowSuccess, correspondenceFailure;
};
TN_JSON_DEFINE(VoicesRef, fanServiceSuccess, bowSuccess, correspondenceFailure)

// The JSON of an etiquette level asset.
struct LevelRef {
    TrainingAssets::CommonDataRef miniGameCommonData;
    TrainingAssets::SoundRef fanServiceSuccess, fanServiceFailure, bowSuccess, bowFailure, visitorsWalk;
    std::vector<VoicesRef> voices;
};
TN_JSON_DEFINE(LevelRef, miniGameCommonData, fanServiceSuccess, fanServiceFailure, bowSuccess, bowFailure, visitorsWalk,
               voices)

}  // namespace EtiquetteAssets

engine::Task<std::shared_ptr<EtiquetteLevel>> EtiquetteScene::LoadLevelData(std::string address,
                                                                           TrainingAssets::AssetSet* assets,
                                                                           std::string* error)
{
    EtiquetteAssets::LevelRef ref;
    if (!co_await TrainingAssets::LoadManifest(address, &ref, error)) co_return nullptr;
    auto level = std::make_shared<EtiquetteLevel>();
    assets->CommonData(ref.miniGameCommonData, &level->miniGameCommonData);
    assets->Sound(ref.fanServiceSuccess, &level->fanServiceSuccess);
    assets->Sound(ref.fanServiceFailure, &level->fanServiceFailure);
    assets->Sound(ref.bowSuccess, &level->bowSuccess);
    assets->Sound(ref.bowFailure, &level->bowFailure);
    assets->Sound(ref.visitorsWalk, &level->visitorsWalk);
    // Both sizes bound the loop: surplus entries in the JSON are ignored, and missing ones leave
    // the remaining voices as constructed.
    for (size_t i = 0; i < ref.voices.size() && i < level->voices.size(); ++i) {
        assets->Sound(ref.voices[i].fanServiceSuccess, &level->voices[i].fanServiceSuccess);
        assets->Sound(ref.voices[i].bowSuccess, &level->voices[i].bowSuccess);
        assets->Sound(ref.voices[i].correspondenceFailure, &level->voices[i].correspondenceFailure);
    }
    // The requests above hold pointers into the level, so it has to stay alive until this wait
    // ends.
    if (!co_await assets->Wait(error)) co_return nullptr;
    co_return level;
}

void EtiquetteScene::SetLevelData(const EtiquetteLevel& level)
{
    auto* game = etiquetteGame.Get();
    if (!game) return;
    game->FanServiceSuccess = level.fanServiceSuccess;
    game->FanServiceFailure = level.fanServiceFailure;
    game->BowSuccess = level.bowSuccess;
    game->BowFailure = level.bowFailure;
    game->VisitorsWalk = level.visitorsWalk;
}

EtiquetteLevel::CharacterVoices EtiquetteScene::GetCharacterVoice(int center, const EtiquetteLevel& level)
{
    // A position outside 0 to 4 gives an empty set, so SetCharacterVoice then replaces the earlier
    // voices with empty ones.
    if (center < 0 || center > 4) return {};
    return level.voices[static_cast<size_t>(center)];
}

void EtiquetteScene::SetCharacterVoice(int center, const EtiquetteLevel& level)
{
    auto* game = etiquetteGame.Get();
    if (!game) return;
    auto voices = GetCharacterVoice(center, level);
    game->FanServiceSuccessVoice = voices.fanServiceSuccess;
    game->BowSuccessVoice = voices.bowSuccess;
    game->CorrespondenceFailureVoice = voices.correspondenceFailure;
}

bool EtiquetteScene::HasGame() const { return static_cast<bool>(etiquetteGame); }

std::string EtiquetteScene::CheckLevel(const MiniGameLevelData& level) const { return EtiquetteGame::CheckLevel(level); }

void EtiquetteScene::InitializeGame()
{
    // Without a placement component the position keeps its last value, which starts at 0.
    if (auto* placement = characterRandomPlacement.Get()) characterCenterNum = placement->SelectCharacterPos();
    if (level_) SetCharacterVoice(characterCenterNum, *level_);
    // This call and StartGame use the reference without testing it, so HasGame must be true before
    // either runs.
    etiquetteGame->Initialize();
}

engine::Task<void> EtiquetteScene::StartGame() { co_await etiquetteGame->StartGame(startWaitTime); }
