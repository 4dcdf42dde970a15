#include "training/musicalscale/MusicalScaleScene.h"

#include "engine/json/JsonDefine.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameScene.h"
#include "training/MiniGameUI.h"

namespace MusicalScaleAssets {

// The JSON of a musical scale level asset.
struct LevelRef {
    TrainingAssets::CommonDataRef miniGameCommonData;
    std::string circleWaitClip, circleSuccessClip, circleFailureClip, holdSuccessClip, holdFailureClip;
    std::vector<TrainingAssets::SoundRef> failureVoices;
};
TN_JSON_DEFINE(LevelRef, miniGameCommonData, circleWaitClip, circleSuccessClip, circleFailureClip, holdSuccessClip,
               holdFailureClip, failureVoices)

}  // namespace MusicalScaleAssets

void MusicalScaleScene::Awake()
{
    if (auto* buttons = miniGameUIButton.Get()) buttons->SetDebugPlayFlag(false);
    gameStartOnLoaded = true;
    enableSceneQuitButton = true;
    if (auto* manager = miniGameManager.Get()) manager->leaveSceneOnFinished = true;
}

void MusicalScaleScene::Start() { Spawn(StartRoutine()); }

void MusicalScaleScene::StartGame()
{
    if (auto* ms = musicalScaleManager.Get()) ms->StartGame();
}

engine::Task<std::shared_ptr<MusicalScaleLevel>> MusicalScaleScene::LoadLevelData(std::string address,
                                                                                 TrainingAssets::AssetSet* assets,
                                                                                 std::string* error)
{
    MusicalScaleAssets::LevelRef ref;
    if (!co_await TrainingAssets::LoadManifest(address, &ref, error)) co_return nullptr;
    auto level = std::make_shared<MusicalScaleLevel>();
    assets->CommonData(ref.miniGameCommonData, &level->miniGameCommonData);
    assets->Clip(ref.circleWaitClip, &level->circleWaitClip);
    assets->Clip(ref.circleSuccessClip, &level->circleSuccessClip);
    assets->Clip(ref.circleFailureClip, &level->circleFailureClip);
    assets->Clip(ref.holdSuccessClip, &level->holdSuccessClip);
    assets->Clip(ref.holdFailureClip, &level->holdFailureClip);
    for (size_t i = 0; i < ref.failureVoices.size() && i < level->failureVoices.size(); ++i)
        assets->Sound(ref.failureVoices[i], &level->failureVoices[i]);
    if (!co_await assets->Wait(error)) co_return nullptr;
    co_return level;
}

engine::Task<bool> MusicalScaleScene::RegistertLevelData(std::string assetAddress, std::string* error)
{
    return MiniGameScene::RegisterLevel(*this, std::move(assetAddress), error, &MusicalScaleScene::level_, &MusicalScaleScene::assets_);
}

void MusicalScaleScene::SetLevelData(const MusicalScaleLevel& level)
{
    if (auto* judgment = notesJudgment.Get()) {
        judgment->CircleWait.seClip = level.circleWaitClip;
        judgment->CircleSuccess.seClip = level.circleSuccessClip;
        judgment->CircleFailure.seClip = level.circleFailureClip;
        judgment->HoldSuccess.seClip = level.holdSuccessClip;
        judgment->HoldFailure.seClip = level.holdFailureClip;
    }
    if (auto* effect = musicalScaleEffect.Get()) effect->FailureVoices = level.failureVoices;
}

engine::Task<void> MusicalScaleScene::StartRoutine()
{
    auto* manager = miniGameManager.Get();
    if (!manager || !musicalScaleManager) co_return;
    engine::Ref<MusicalScaleScene> self(this);
    MiniGameScene::StartSteps steps;
    steps.registerLevel = [self](std::string address, std::string* error) -> engine::Task<bool> {
        if (!self) co_return false;
        co_return co_await self->RegistertLevelData(std::move(address), error);
    };
    steps.checkLevel = [self] {
        auto* s = self.Get();
        return s && s->miniGameManager ? MusicalScaleManager::CheckLevel(s->miniGameManager->LevelData())
                                       : std::string("シーンの部品が足りません");
    };
    steps.initialize = [self] {
        if (auto* s = self.Get(); s && s->musicalScaleManager) s->musicalScaleManager->Initialize();
    };
    steps.startGame = [self]() -> engine::Task<void> {
        if (auto* s = self.Get()) s->StartGame();
        co_return;
    };
    co_await MiniGameScene::RunStart(*this, *manager, gameStartOnLoaded, enableSceneQuitButton, std::move(steps),
                                     &numberOfPlays);
}
