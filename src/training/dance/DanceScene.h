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
#include "training/TrainingAssets.h"
#include "training/dance/DanceGame.h"

namespace engine::ui {
class Canvas;
}
class MiniGameManager;
class MiniGameUI;
class MiniGameUIButton;

class DanceScene : public engine::Component {
public:
    int startWaitTime = 500;  // ms between the start banner and the music
    bool gameStartOnLoaded = true;
    bool enableSceneQuitButton = true;
    engine::Ref<DanceGame> danceGame;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MiniGameUI> miniGameUI;
    engine::Ref<engine::ui::Canvas> gameCanvas;
    engine::Ref<MiniGameUIButton> miniGameUIButton;

    int NumberOfPlays() const { return numberOfPlays; }
    const std::shared_ptr<DancePracticeLevel>& Level() const { return dancePracticeLevel; }
    // Ends once the game has started (or the level was refused).
    bool StartRoutineDone() const { return startDone_; }

    engine::Task<bool> RegistertLevelData(std::string assetAddress, std::string* error);
    // The asset with its clips, sprites, level bytes and templates; none
    // (with the reason) when any part is missing.
    static engine::Task<std::shared_ptr<DancePracticeLevel>> LoadLevelData(std::string address,
                                                                          TrainingAssets::AssetSet* assets,
                                                                          std::string* error);
    void SetLevelData(const DancePracticeLevel& levelData);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> StartRoutine();

    std::shared_ptr<DancePracticeLevel> dancePracticeLevel;
    TrainingAssets::AssetSet assets_;
    int numberOfPlays = -1;
    bool startDone_ = false;
};
