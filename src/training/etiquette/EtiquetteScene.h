#pragma once
// EtiquetteScene: the controller of the etiquette training's scene: the
// level asset, the shuffle of the cats (the one in the middle speaks), the
// common start sequence and the game's start.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "training/TrainingAssets.h"
#include "training/etiquette/EtiquetteGame.h"

class MiniGameManager;
class MiniGameUIButton;

class EtiquetteScene : public engine::Component {
public:
    int startWaitTime = 500;
    bool gameStartOnLoaded = true;
    bool enableSceneQuitButton = true;
    engine::Ref<EtiquetteGame> etiquetteGame;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MiniGameUIButton> miniGameUIButton;
    engine::Ref<CharacterRandomPlacement> characterRandomPlacement;

    int CharacterCenterNum() const { return characterCenterNum; }

    engine::Task<bool> RegistertLevelData(std::string assetAddress, std::string* error);
    static engine::Task<std::shared_ptr<EtiquetteLevel>> LoadLevelData(std::string address, TrainingAssets::AssetSet* assets,
                                                                      std::string* error);
    void SetLevelData(const EtiquetteLevel& levelData);
    void SetCharacterVoice(int characterCenterNum, const EtiquetteLevel& levelData);
    static EtiquetteLevel::CharacterVoices GetCharacterVoice(int characterCenterNum, const EtiquetteLevel& levelData);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override { assets_.Release(); }

private:
    engine::Task<void> StartRoutine();

    std::shared_ptr<EtiquetteLevel> level_;
    TrainingAssets::AssetSet assets_;
    int characterCenterNum = 0;
    int numberOfPlays = -1;
};
