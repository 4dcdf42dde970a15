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

void LargeRopeScene::Awake()
{
    if (auto* buttons = miniGameUIButton.Get()) buttons->SetDebugPlayFlag(false);
    gameStartOnLoaded = true;
    enableSceneQuitButton = true;
    if (auto* manager = miniGameManager.Get()) manager->leaveSceneOnFinished = true;
}

void LargeRopeScene::Start() { Spawn(StartRoutine()); }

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
    for (size_t i = 0; i < ref.voices.size() && i < level->voices.size(); ++i) {
        assets->Sound(ref.voices[i].jumpVoice, &level->voices[i].jumpVoice);
        assets->Sound(ref.voices[i].jumpFailureVoice, &level->voices[i].jumpFailureVoice);
        assets->Sound(ref.voices[i].jumpPoseVoice, &level->voices[i].jumpPoseVoice);
    }
    if (!co_await assets->Wait(error)) co_return nullptr;
    co_return level;
}

engine::Task<bool> LargeRopeScene::RegistertLevelData(std::string assetAddress, std::string* error)
{
    engine::Ref<LargeRopeScene> self(this);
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

engine::Task<void> LargeRopeScene::StartRoutine()
{
    auto* manager = miniGameManager.Get();
    if (!manager || !largeRopeJumpGame) co_return;
    engine::Ref<LargeRopeScene> self(this);
    MiniGameScene::StartSteps steps;
    steps.registerLevel = [self](std::string address, std::string* error) -> engine::Task<bool> {
        if (!self) co_return false;
        co_return co_await self->RegistertLevelData(std::move(address), error);
    };
    steps.checkLevel = [self] {
        auto* s = self.Get();
        return s && s->miniGameManager ? LargeRopeJumpGame::CheckLevel(s->miniGameManager->LevelData())
                                       : std::string("シーンの部品が足りません");
    };
    steps.initialize = [self] {
        auto* s = self.Get();
        if (!s || !s->miniGameManager || !s->largeRopeJumpGame) return;
        s->miniGameManager->Initialize(s->miniGameManager->GetMaxNoteCount());
        s->largeRopeJumpGame->Initialize();
    };
    steps.startGame = [self]() -> engine::Task<void> {
        if (auto* s = self.Get(); s && s->largeRopeJumpGame) co_await s->largeRopeJumpGame->StartGame(s->startWaitTime);
    };
    co_await MiniGameScene::RunStart(*this, *manager, gameStartOnLoaded, enableSceneQuitButton, std::move(steps),
                                     &numberOfPlays);
}
