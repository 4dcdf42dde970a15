#pragma once
// EtiquetteScene: the controller of the etiquette training's scene: the
// level asset, the shuffle of the cats (the one in the middle speaks), the
// common start sequence and the game's start.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "training/MiniGameSceneBase.h"
#include "training/TrainingAssets.h"
#include "training/etiquette/EtiquetteGame.h"

class MiniGameManager;
class MiniGameUIButton;

class EtiquetteScene : public MiniGameSceneBase<EtiquetteScene, EtiquetteLevel> {
public:
    engine::Ref<EtiquetteGame> etiquetteGame;
    engine::Ref<CharacterRandomPlacement> characterRandomPlacement;

    int CharacterCenterNum() const { return characterCenterNum; }

    static engine::Task<std::shared_ptr<EtiquetteLevel>> LoadLevelData(std::string address, TrainingAssets::AssetSet* assets,
                                                                      std::string* error);
    void SetLevelData(const EtiquetteLevel& levelData);
    void SetCharacterVoice(int characterCenterNum, const EtiquetteLevel& levelData);
    static EtiquetteLevel::CharacterVoices GetCharacterVoice(int characterCenterNum, const EtiquetteLevel& levelData);

    // The game's part of the common start.
    bool HasGame() const;
    std::string CheckLevel(const MiniGameLevelData& level) const;
    void InitializeGame();
    engine::Task<void> StartGame();

private:
    int characterCenterNum = 0;
};
