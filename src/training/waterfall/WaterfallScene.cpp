/*
 * Loads a waterfall level's sounds and voices, hands them to the game and the cats, and runs the
 * looping sound of the water. LoadLevelData builds the level from its JSON; SetLevelData then
 * spreads it over the two components and keeps the flow sound in flowSound_. PlayFlowSound and
 * StopFlowSound share that field: its index tells which audio source is playing the water, and -1
 * that none is. SetLevelData has to come before PlayFlowSound, which does nothing while flowSound_
 * has no clip.
 */
#include "training/waterfall/WaterfallScene.h"

#include "engine/json/JsonDefine.h"
#include "frame/Common.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameScene.h"
#include "training/MiniGameUI.h"
#include "ui/audio/AudioManager.h"

namespace WaterfallAssets {

struct VoicesRef {
    TrainingAssets::SoundRef beStruckWaterfall, avoidanceSuccess, avoidanceFailure;
};
TN_JSON_DEFINE(VoicesRef, beStruckWaterfall, avoidanceSuccess, avoidanceFailure)

// The JSON of a waterfall level asset.
struct LevelRef {
    TrainingAssets::CommonDataRef miniGameCommonData;
    TrainingAssets::SoundRef flowSound, smalloBstacle, mediumoBstacle, largeoBstacle, obstacleFall;
    TrainingAssets::SoundRef avoidanceMotion, avoidanceSuccess, avoidanceFailure;
    std::vector<VoicesRef> voices;
};
TN_JSON_DEFINE(LevelRef, miniGameCommonData, flowSound, smalloBstacle, mediumoBstacle, largeoBstacle, obstacleFall,
               avoidanceMotion, avoidanceSuccess, avoidanceFailure, voices)

}  // namespace WaterfallAssets

void WaterfallTrainingScene::OnDestroy()
{
    // A looping source does not end by itself, so the water is also stopped here, for a scene that
    // goes away before its game has finished.
    StopFlowSound();
    Base::OnDestroy();
}

engine::Task<std::shared_ptr<WaterfallTrainingLevel>> WaterfallTrainingScene::LoadLevelData(
    std::string address, TrainingAssets::AssetSet* assets, std::string* error)
{
    WaterfallAssets::LevelRef ref;
    if (!co_await TrainingAssets::LoadManifest(address, &ref, error)) co_return nullptr;
    auto level = std::make_shared<WaterfallTrainingLevel>();
    assets->CommonData(ref.miniGameCommonData, &level->miniGameCommonData);
    assets->Sound(ref.flowSound, &level->flowSound);
    assets->Sound(ref.smalloBstacle, &level->smalloBstacle);
    assets->Sound(ref.mediumoBstacle, &level->mediumoBstacle);
    assets->Sound(ref.largeoBstacle, &level->largeoBstacle);
    assets->Sound(ref.obstacleFall, &level->obstacleFall);
    assets->Sound(ref.avoidanceMotion, &level->avoidanceMotion);
    assets->Sound(ref.avoidanceSuccess, &level->avoidanceSuccess);
    assets->Sound(ref.avoidanceFailure, &level->avoidanceFailure);
    // Voices are paired by position up to the shorter list: with three entries in the JSON and two
    // slots in the level, the third entry is ignored; with one entry, the second slot keeps its
    // defaults.
    for (size_t i = 0; i < ref.voices.size() && i < level->voices.size(); ++i) {
        assets->Sound(ref.voices[i].beStruckWaterfall, &level->voices[i].beStruckWaterfall);
        assets->Sound(ref.voices[i].avoidanceSuccess, &level->voices[i].avoidanceSuccess);
        assets->Sound(ref.voices[i].avoidanceFailure, &level->voices[i].avoidanceFailure);
    }
    // The calls above were given pointers into the level, which the local shared_ptr keeps alive
    // across this wait. The caller gets the level only when the wait succeeds, otherwise nullptr.
    if (!co_await assets->Wait(error)) co_return nullptr;
    co_return level;
}

void WaterfallTrainingScene::SetLevelData(const WaterfallTrainingLevel& level)
{
    flowSound_ = level.flowSound;
    // Either component may be absent; the other one still receives its sounds.
    if (auto* game = waterfallGame.Get()) {
        game->SmalloBstacleSE = level.smalloBstacle;
        game->MediumoBstacleSE = level.mediumoBstacle;
        game->LargeoBstacleSE = level.largeoBstacle;
        game->ObstacleFallSE = level.obstacleFall;
        game->AvoidanceSuccessSE = level.avoidanceSuccess;
        game->AvoidanceFailureSE = level.avoidanceFailure;
    }
    if (auto* cats = waterfallCharacter.Get()) {
        cats->AvoidanceMotionSE = level.avoidanceMotion;
        cats->Voices = level.voices;
    }
}

void WaterfallTrainingScene::PlayFlowSound(bool once)
{
    auto* hub = Common::Instance();
    auto* audio = hub ? hub->AudioManager() : nullptr;
    if (!audio || !HasClip(flowSound_)) return;
    // The index of the started source is kept because StopFlowSound can find the source only
    // through it.
    flowSound_.SetIndex(once ? audio->PlayOnce(flowSound_) : audio->Play(flowSound_, -1));
    if (auto* source = audio->GetAudioSource(flowSound_.TypeName(), flowSound_.Index())) source->SetLoop(true);
}

void WaterfallTrainingScene::StopFlowSound()
{
    auto* hub = Common::Instance();
    auto* audio = hub ? hub->AudioManager() : nullptr;
    // A negative index means the water is not playing, so a second stop, such as OnDestroy after
    // the game's finish, ends here.
    if (!audio || !HasClip(flowSound_) || flowSound_.Index() < 0) return;
    // Takes back the loop flag PlayFlowSound set, while the index still leads to the source; the
    // index is reset last.
    if (auto* source = audio->GetAudioSource(flowSound_.TypeName(), flowSound_.Index())) source->SetLoop(false);
    audio->Stop(flowSound_.TypeName(), flowSound_.Index());
    flowSound_.SetIndex(-1);
}

bool WaterfallTrainingScene::HasGame() const { return static_cast<bool>(waterfallGame); }

std::string WaterfallTrainingScene::CheckLevel(const MiniGameLevelData& level) const
{
    return WaterfallTrainingGame::CheckLevel(level);
}

void WaterfallTrainingScene::InitializeGame()
{
    // The manager is optional, but waterfallGame is used unchecked here and in StartGame, so
    // HasGame must be true before either is called.
    if (auto* manager = miniGameManager.Get()) manager->Initialize(manager->GetMaxNoteCount());
    waterfallGame->Initialize();
}

engine::Task<void> WaterfallTrainingScene::StartGame() { co_await waterfallGame->StartGame(startWaitTime); }
