#pragma once
// MusicalScaleScene: the controller of the musical scale training's scene:
// the level asset (its five clips go to the judgement, its voices to the
// effects), the common start sequence and the game's start (no start wait).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "training/TrainingAssets.h"
#include "training/musicalscale/MusicalScaleGame.h"

class MiniGameManager;
class MiniGameUIButton;

class MusicalScaleScene : public engine::Component {
public:
    bool gameStartOnLoaded = true;
    bool enableSceneQuitButton = true;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MusicalScaleManager> musicalScaleManager;
    engine::Ref<NotesJudgment> notesJudgment;
    engine::Ref<MusicalScaleEffect> musicalScaleEffect;
    engine::Ref<MiniGameUIButton> miniGameUIButton;

    void StartGame();
    engine::Task<bool> RegistertLevelData(std::string assetAddress, std::string* error);
    static engine::Task<std::shared_ptr<MusicalScaleLevel>> LoadLevelData(std::string address,
                                                                         TrainingAssets::AssetSet* assets,
                                                                         std::string* error);
    void SetLevelData(const MusicalScaleLevel& levelData);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { assets_.Release(); }

private:
    engine::Task<void> StartRoutine();

    std::shared_ptr<MusicalScaleLevel> level_;
    TrainingAssets::AssetSet assets_;
    int numberOfPlays = -1;
};
