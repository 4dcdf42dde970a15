#pragma once
// LargeRopeScene: the controller of the rope jump training's scene: the
// level asset, the common start sequence and the game's start.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "training/TrainingAssets.h"
#include "training/ropejump/RopeJumpGame.h"

class MiniGameManager;
class MiniGameUIButton;

class LargeRopeScene : public engine::Component {
public:
    int startWaitTime = 500;
    bool gameStartOnLoaded = true;
    bool enableSceneQuitButton = true;
    engine::Ref<LargeRopeJumpGame> largeRopeJumpGame;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MiniGameUIButton> miniGameUIButton;

    engine::Task<bool> RegistertLevelData(std::string assetAddress, std::string* error);
    static engine::Task<std::shared_ptr<LargeJumpRopeLevel>> LoadLevelData(std::string address,
                                                                          TrainingAssets::AssetSet* assets,
                                                                          std::string* error);
    void SetLevelData(const LargeJumpRopeLevel& levelData);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { assets_.Release(); }

private:
    engine::Task<void> StartRoutine();

    std::shared_ptr<LargeJumpRopeLevel> level_;
    TrainingAssets::AssetSet assets_;
    int numberOfPlays = -1;
};
