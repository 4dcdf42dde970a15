/*
 * Turns a level asset into a MusicalScaleLevel and passes its sounds to the scene's components.
 * Loading has two stages: the manifest is read into a LevelRef, then each name in it is requested
 * through the AssetSet, and the level is returned once Wait succeeds. The remaining methods
 * forward to MusicalScaleManager, which must be set before InitializeGame or StartGame runs.
 */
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

engine::Task<void> MusicalScaleScene::StartGame()
{
    musicalScaleManager->StartGame();
    // Makes this a coroutine; the task ends once the manager's call returns and does not wait for
    // the run to finish.
    co_return;
}

engine::Task<std::shared_ptr<MusicalScaleLevel>> MusicalScaleScene::LoadLevelData(std::string address,
                                                                                 TrainingAssets::AssetSet* assets,
                                                                                 std::string* error)
{
    MusicalScaleAssets::LevelRef ref;
    if (!co_await TrainingAssets::LoadManifest(address, &ref, error)) co_return nullptr;
    auto level = std::make_shared<MusicalScaleLevel>();
    // These requests take addresses inside *level, so the level has to exist first and stay alive
    // until Wait returns.
    assets->CommonData(ref.miniGameCommonData, &level->miniGameCommonData);
    assets->Clip(ref.circleWaitClip, &level->circleWaitClip);
    assets->Clip(ref.circleSuccessClip, &level->circleSuccessClip);
    assets->Clip(ref.circleFailureClip, &level->circleFailureClip);
    assets->Clip(ref.holdSuccessClip, &level->holdSuccessClip);
    assets->Clip(ref.holdFailureClip, &level->holdFailureClip);
    // Bounded by both sizes: seven listed voices fill five slots, while three leave the last two
    // at their defaults.
    for (size_t i = 0; i < ref.failureVoices.size() && i < level->failureVoices.size(); ++i)
        assets->Sound(ref.failureVoices[i], &level->failureVoices[i]);
    if (!co_await assets->Wait(error)) co_return nullptr;
    co_return level;
}

void MusicalScaleScene::SetLevelData(const MusicalScaleLevel& level)
{
    if (auto* judgment = notesJudgment.Get()) {
        // Only the clip is replaced; the other settings of each sound stay.
        judgment->CircleWait.seClip = level.circleWaitClip;
        judgment->CircleSuccess.seClip = level.circleSuccessClip;
        judgment->CircleFailure.seClip = level.circleFailureClip;
        judgment->HoldSuccess.seClip = level.holdSuccessClip;
        judgment->HoldFailure.seClip = level.holdFailureClip;
    }
    // The whole array is copied, so unfilled slots also overwrite earlier voices.
    if (auto* effect = musicalScaleEffect.Get()) effect->FailureVoices = level.failureVoices;
}

bool MusicalScaleScene::HasGame() const { return static_cast<bool>(musicalScaleManager); }

std::string MusicalScaleScene::CheckLevel(const MiniGameLevelData& level) const
{
    return MusicalScaleManager::CheckLevel(level);
}

void MusicalScaleScene::InitializeGame() { musicalScaleManager->Initialize(); }
