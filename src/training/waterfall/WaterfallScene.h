#pragma once
// WaterfallTrainingScene: the controller of the waterfall training's scene.
// Its start routine loads the waterfall level asset, hands its sounds and
// voices to the game and the cats, runs the common start sequence, starts
// the looping flow of the water after the how-to-play pages and starts the
// game; the game's finish stops the water.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "training/MiniGameSceneBase.h"
#include "training/TrainingAssets.h"
#include "training/waterfall/WaterfallGame.h"

class MiniGameManager;
class MiniGameUIButton;

class WaterfallTrainingScene : public MiniGameSceneBase<WaterfallTrainingScene, WaterfallTrainingLevel> {
public:
    engine::Ref<WaterfallTrainingGame> waterfallGame;
    engine::Ref<WaterfallCharacter> waterfallCharacter;

    const SoundInfo& FlowSound() const { return flowSound_; }

    static engine::Task<std::shared_ptr<WaterfallTrainingLevel>> LoadLevelData(std::string address,
                                                                              TrainingAssets::AssetSet* assets,
                                                                              std::string* error);
    void SetLevelData(const WaterfallTrainingLevel& levelData);
    // The water's loop: started after the how-to-play pages, stopped by the game's finish.
    void PlayFlowSound(bool once = false);
    void StopFlowSound();
    // The game's part of the common start.
    bool HasGame() const;
    std::string CheckLevel(const MiniGameLevelData& level) const;
    void InitializeGame();
    engine::Task<void> StartGame();
    void BeforeBanner() { PlayFlowSound(); }

protected:
    void OnDestroy() override;

private:
    SoundInfo flowSound_;
};
