/*
 * Turns a dance level asset into a ready game in two stages. Loading reads the manifest, requests
 * the assets it names, waits for them all and checks that both templates are known. Applying the
 * level then places the trainer and the cats in the game's storages, links them and copies the
 * sounds over. The remaining methods forward the steps of the common start to DanceGame and rely
 * on its reference being set.
 */
#include "training/dance/DanceScene.h"

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/json/JsonDefine.h"
#include "frame/Common.h"
#include "master/TrainingsMaster.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameScene.h"
#include "training/MiniGameUI.h"

namespace DanceAssets {

// One set of voice clips; a level lists several, and their order decides which entry of
// DancePracticeLevel::voices each one fills.
struct DanceVoicesRef {
    TrainingAssets::SoundRef pauseUp, pauseDown, pauseLeft, pauseRight, pauseFailure;
};
// The macro works from the names listed, so a field added to the struct has to be added here as
// well.
TN_JSON_DEFINE(DanceVoicesRef, pauseUp, pauseDown, pauseLeft, pauseRight, pauseFailure)

// The JSON of a dance level asset.
struct DanceLevelRef {
    TrainingAssets::CommonDataRef miniGameCommonData;
    std::string trainer;  // template keys
    std::string cats;
    TrainingAssets::SoundRef pauseUpSE, pauseDownSE, pauseLeftSE, pauseRightSE;
    TrainingAssets::SoundRef trainerInstructionsUpSE, trainerInstructionsDownSE, trainerInstructionsLeftSE,
        trainerInstructionsRightSE;
    TrainingAssets::SoundRef changeLaneToDancePartSE, changeLaneToLessonPartSE;
    TrainingAssets::SoundRef pauseSuccessSE, pauseFailureSE, catAddedSE;
    std::vector<DanceVoicesRef> voices;
};
// Same rule as above: keep this list in step with the members of DanceLevelRef.
TN_JSON_DEFINE(DanceLevelRef, miniGameCommonData, trainer, cats, pauseUpSE, pauseDownSE, pauseLeftSE, pauseRightSE,
               trainerInstructionsUpSE, trainerInstructionsDownSE, trainerInstructionsLeftSE,
               trainerInstructionsRightSE, changeLaneToDancePartSE, changeLaneToLessonPartSE, pauseSuccessSE,
               pauseFailureSE, catAddedSE, voices)

}  // namespace DanceAssets

using DanceAssets::DanceLevelRef;

// Yields the level only when the manifest, every requested asset and both template keys are there,
// and null otherwise. The address is taken by value so that it survives the suspensions; assets
// and error are plain pointers and must outlive the task.
engine::Task<std::shared_ptr<DancePracticeLevel>> DanceScene::LoadLevelData(std::string address,
                                                                            TrainingAssets::AssetSet* assets,
                                                                            std::string* error)
{
    DanceLevelRef ref;
    if (!co_await TrainingAssets::LoadManifest(address, &ref, error)) co_return nullptr;
    auto level = std::make_shared<DancePracticeLevel>();
    // Locals of the coroutine, so they stay alive across the wait below while the asset set holds
    // pointers to them.
    engine::assets::TemplateReference trainer, cats;
    // From here on, requests are only issued with a place for each result; nothing should be read
    // from those places before Wait has succeeded.
    assets->CommonData(ref.miniGameCommonData, &level->miniGameCommonData);
    assets->Template(ref.trainer, &trainer);
    assets->Template(ref.cats, &cats);
    assets->Sound(ref.pauseUpSE, &level->pauseUpSE);
    assets->Sound(ref.pauseDownSE, &level->pauseDownSE);
    assets->Sound(ref.pauseLeftSE, &level->pauseLeftSE);
    assets->Sound(ref.pauseRightSE, &level->pauseRightSE);
    assets->Sound(ref.trainerInstructionsUpSE, &level->trainerInstructionsUpSE);
    assets->Sound(ref.trainerInstructionsDownSE, &level->trainerInstructionsDownSE);
    assets->Sound(ref.trainerInstructionsLeftSE, &level->trainerInstructionsLeftSE);
    assets->Sound(ref.trainerInstructionsRightSE, &level->trainerInstructionsRightSE);
    assets->Sound(ref.changeLaneToDancePartSE, &level->changeLaneToDancePartSE);
    assets->Sound(ref.changeLaneToLessonPartSE, &level->changeLaneToLessonPartSE);
    assets->Sound(ref.pauseSuccessSE, &level->pauseSuccessSE);
    assets->Sound(ref.pauseFailureSE, &level->pauseFailureSE);
    assets->Sound(ref.catAddedSE, &level->catAddedSE);
    // Bounded by both sizes: surplus voices in the manifest are ignored, and slots without an
    // entry keep their default sounds.
    for (size_t i = 0; i < ref.voices.size() && i < level->voices.size(); ++i) {
        auto& v = level->voices[i];
        assets->Sound(ref.voices[i].pauseUp, &v.pauseUp);
        assets->Sound(ref.voices[i].pauseDown, &v.pauseDown);
        assets->Sound(ref.voices[i].pauseLeft, &v.pauseLeft);
        assets->Sound(ref.voices[i].pauseRight, &v.pauseRight);
        assets->Sound(ref.voices[i].pauseFailure, &v.pauseFailure);
    }
    // Waiting once for the whole batch, instead of after each request, means a single failure
    // check covers them all.
    if (!co_await assets->Wait(error)) co_return nullptr;
    level->trainerTemplate = trainer.key;
    level->catsTemplate = cats.key;
    // A level without a trainer or cats cannot be staged, so a missing key counts as a load
    // failure. The reason is written only if the caller passed somewhere to put it.
    if (level->trainerTemplate.empty() || level->catsTemplate.empty()) {
        if (error) *error = address + ": トレーナーか猫のテンプレートがありません";
        co_return nullptr;
    }
    co_return level;
}

// Expects a level that LoadLevelData has returned. Without a game it does nothing; a missing
// storage or a template that cannot be instantiated skips that object, while the sounds are still
// copied.
void DanceScene::SetLevelData(const DancePracticeLevel& level)
{
    auto* game = danceGame.Get();
    if (!game) return;
    auto& templates = engine::assets::ObjectTemplates::Shared();
    DanceTrainer* trainer = nullptr;
    if (auto* storage = game->TrainerStorage())
        if (auto* object = templates.Instantiate(level.trainerTemplate, *storage))
            trainer = object->GetComponentInChildren<DanceTrainer>(true);
    if (auto* storage = game->CharacterStorage())
        if (auto* object = templates.Instantiate(level.catsTemplate, *storage))
            game->SetCharacter(object->GetComponentInChildren<DanceCharacter>(true));
    // Comes after both objects are placed, because the trainer's animator is stored in the
    // DanceCharacter that SetCharacter has just given to the game.
    if (trainer) {
        if (auto* c = game->Character()) c->SetTrainerAnimator(trainer->TrainerAnimator());
        game->TeacherDireEffect = engine::Ref<engine::Animator>(trainer->TeacherDireEffect());
    }
    game->PauseUpSE = level.pauseUpSE;
    game->PauseDownSE = level.pauseDownSE;
    game->PauseLeftSE = level.pauseLeftSE;
    game->PauseRightSE = level.pauseRightSE;
    game->TrainerInstructionsUpSE = level.trainerInstructionsUpSE;
    game->TrainerInstructionsDownSE = level.trainerInstructionsDownSE;
    game->TrainerInstructionsLeftSE = level.trainerInstructionsLeftSE;
    game->TrainerInstructionsRightSE = level.trainerInstructionsRightSE;
    game->ChangeLaneToDancePartSE = level.changeLaneToDancePartSE;
    game->ChangeLaneToLessonPartSE = level.changeLaneToLessonPartSE;
    game->PauseSuccessSE = level.pauseSuccessSE;
    game->PauseFailureSE = level.pauseFailureSE;
    game->CatAddedSE = level.catAddedSE;
    game->Voices = level.voices;
}

// Has to be true before CheckLevel, InitializeGame or StartGame is called, since they use
// danceGame without testing it.
bool DanceScene::HasGame() const { return static_cast<bool>(danceGame); }

std::string DanceScene::CheckLevel(const MiniGameLevelData& level) const
{
    // The level is checked against the judgement time configured on this scene's game, so the same
    // level may be judged differently in another set-up.
    return DanceGame::CheckLevel(level, danceGame->judgementTime);
}

void DanceScene::InitializeGame() { danceGame->Initialize(); }

// Completes only when the game's own start routine does, with the wait time passed along to it.
engine::Task<void> DanceScene::StartGame() { co_await danceGame->StartGame(startWaitTime); }
