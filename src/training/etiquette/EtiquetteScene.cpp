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

void EtiquetteScene::Awake()
{
    if (auto* buttons = miniGameUIButton.Get()) buttons->SetDebugPlayFlag(false);
    gameStartOnLoaded = true;
    enableSceneQuitButton = true;
    if (auto* manager = miniGameManager.Get()) manager->leaveSceneOnFinished = true;
}

void EtiquetteScene::Start() { Spawn(StartRoutine()); }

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
    for (size_t i = 0; i < ref.voices.size() && i < level->voices.size(); ++i) {
        assets->Sound(ref.voices[i].fanServiceSuccess, &level->voices[i].fanServiceSuccess);
        assets->Sound(ref.voices[i].bowSuccess, &level->voices[i].bowSuccess);
        assets->Sound(ref.voices[i].correspondenceFailure, &level->voices[i].correspondenceFailure);
    }
    if (!co_await assets->Wait(error)) co_return nullptr;
    co_return level;
}

engine::Task<bool> EtiquetteScene::RegistertLevelData(std::string assetAddress, std::string* error)
{
    engine::Ref<EtiquetteScene> self(this);
    TrainingAssets::AssetSet assets;
    auto level = co_await LoadLevelData(assetAddress, &assets, error);
    if (!self) {
        assets.Release();
        co_return false;
    }
    assets_ = std::move(assets);
    level_ = level;
    if (!level) co_return false;
    if (auto* manager = miniGameManager.Get()) co_await manager->SetMiniGameCommonData(level->miniGameCommonData);
    if (!self) co_return false;
    SetLevelData(*level);
    co_return true;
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

engine::Task<void> EtiquetteScene::StartRoutine()
{
    auto* manager = miniGameManager.Get();
    if (!manager || !etiquetteGame) co_return;
    engine::Ref<EtiquetteScene> self(this);
    MiniGameScene::StartSteps steps;
    steps.registerLevel = [self](std::string address, std::string* error) -> engine::Task<bool> {
        if (!self) co_return false;
        co_return co_await self->RegistertLevelData(std::move(address), error);
    };
    steps.checkLevel = [self] {
        auto* s = self.Get();
        return s && s->miniGameManager ? EtiquetteGame::CheckLevel(s->miniGameManager->LevelData())
                                       : std::string("シーンの部品が足りません");
    };
    steps.initialize = [self] {
        auto* s = self.Get();
        if (!s || !s->etiquetteGame) return;
        if (auto* placement = s->characterRandomPlacement.Get()) s->characterCenterNum = placement->SelectCharacterPos();
        if (s->level_) s->SetCharacterVoice(s->characterCenterNum, *s->level_);
        s->etiquetteGame->Initialize();
    };
    steps.startGame = [self]() -> engine::Task<void> {
        if (auto* s = self.Get(); s && s->etiquetteGame) co_await s->etiquetteGame->StartGame(s->startWaitTime);
    };
    co_await MiniGameScene::RunStart(*this, *manager, gameStartOnLoaded, enableSceneQuitButton, std::move(steps),
                                     &numberOfPlays);
}
