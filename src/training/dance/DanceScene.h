#pragma once
// DanceScene: the controller of the dance training's scene. Its start
// routine loads the dance level asset named by the scene argument, places
// the trainer and the cats, hands the sounds to DanceGame, runs the common
// start sequence of the session and the HUD, and starts the game. A level
// asset that does not load, or a level the game cannot play, is refused:
// the player is told, gets the hearts back and returns to the training
// select.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "training/MiniGameSceneBase.h"
#include "training/TrainingAssets.h"
#include "training/dance/DanceGame.h"

namespace engine::ui {
class Canvas;
}
class MiniGameManager;
class MiniGameUI;
class MiniGameUIButton;

class DanceScene : public MiniGameSceneBase<DanceScene, DancePracticeLevel> {
public:
    engine::Ref<DanceGame> danceGame;
    engine::Ref<MiniGameUI> miniGameUI;
    engine::Ref<engine::ui::Canvas> gameCanvas;

    // The asset with its clips, sprites, level bytes and templates; none
    // (with the reason) when any part is missing.
    static engine::Task<std::shared_ptr<DancePracticeLevel>> LoadLevelData(std::string address,
                                                                          TrainingAssets::AssetSet* assets,
                                                                          std::string* error);
    void SetLevelData(const DancePracticeLevel& levelData);
    // The game's part of the common start.
    bool HasGame() const;
    std::string CheckLevel(const MiniGameLevelData& level) const;
    void InitializeGame();
    engine::Task<void> StartGame();
};
