#pragma once
// LargeRopeScene: the controller of the rope jump training's scene: the
// level asset, the common start sequence and the game's start.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "training/MiniGameSceneBase.h"
#include "training/TrainingAssets.h"
#include "training/ropejump/RopeJumpGame.h"

class MiniGameManager;
class MiniGameUIButton;

class LargeRopeScene : public MiniGameSceneBase<LargeRopeScene, LargeJumpRopeLevel> {
public:
    engine::Ref<LargeRopeJumpGame> largeRopeJumpGame;

    static engine::Task<std::shared_ptr<LargeJumpRopeLevel>> LoadLevelData(std::string address,
                                                                          TrainingAssets::AssetSet* assets,
                                                                          std::string* error);
    void SetLevelData(const LargeJumpRopeLevel& levelData);

    // The game's part of the common start.
    bool HasGame() const;
    std::string CheckLevel(const MiniGameLevelData& level) const;
    void InitializeGame();
    engine::Task<void> StartGame();
};
