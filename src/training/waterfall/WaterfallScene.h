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
#include "training/TrainingAssets.h"
#include "training/waterfall/WaterfallGame.h"

class MiniGameManager;
class MiniGameUIButton;

class WaterfallTrainingScene : public engine::Component {
public:
    int startWaitTime = 500;
    bool gameStartOnLoaded = true;
    bool enableSceneQuitButton = true;
    engine::Ref<WaterfallTrainingGame> waterfallGame;
    engine::Ref<WaterfallCharacter> waterfallCharacter;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MiniGameUIButton> miniGameUIButton;

    const SoundInfo& FlowSound() const { return flowSound_; }
    int NumberOfPlays() const { return numberOfPlays; }

    engine::Task<bool> RegistertLevelData(std::string assetAddress, std::string* error);
    static engine::Task<std::shared_ptr<WaterfallTrainingLevel>> LoadLevelData(std::string address,
                                                                              TrainingAssets::AssetSet* assets,
                                                                              std::string* error);
    void SetLevelData(const WaterfallTrainingLevel& levelData);
    // The water's loop: started after the how-to-play pages, stopped by the game's finish.
    void PlayFlowSound(bool once = false);
    void StopFlowSound();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> StartRoutine();

    std::shared_ptr<WaterfallTrainingLevel> level_;
    TrainingAssets::AssetSet assets_;
    SoundInfo flowSound_;
    int numberOfPlays = -1;
};
