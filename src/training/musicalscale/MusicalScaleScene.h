#pragma once
// MusicalScaleScene: the controller of the musical scale training's scene:
// the level asset (its five clips go to the judgement, its voices to the
// effects), the common start sequence and the game's start (no start wait).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "training/MiniGameSceneBase.h"
#include "training/TrainingAssets.h"
#include "training/musicalscale/MusicalScaleGame.h"

class MiniGameManager;
class MiniGameUIButton;

class MusicalScaleScene : public MiniGameSceneBase<MusicalScaleScene, MusicalScaleLevel> {
public:
    engine::Ref<MusicalScaleManager> musicalScaleManager;
    engine::Ref<NotesJudgment> notesJudgment;
    engine::Ref<MusicalScaleEffect> musicalScaleEffect;

    static engine::Task<std::shared_ptr<MusicalScaleLevel>> LoadLevelData(std::string address,
                                                                         TrainingAssets::AssetSet* assets,
                                                                         std::string* error);
    void SetLevelData(const MusicalScaleLevel& levelData);

    // The game's part of the common start.
    bool HasGame() const;
    std::string CheckLevel(const MiniGameLevelData& level) const;
    void InitializeGame();
    engine::Task<void> StartGame();
};
