#pragma once
// MiniGameSceneBase: what every mini-game's scene controller is made of. On
// Start it runs the common start sequence (MiniGameScene::RunStart): the
// level asset named by the scene argument is loaded with the game's
// LoadLevelData, kept (with its assets) while the scene lives, its common data
// handed to the manager and the rest to the game's SetLevelData; the level
// file is checked, the game initialised, the HUD shown, and the game started.
//
// A game's scene derives with itself and its level asset type and provides:
//   static engine::Task<std::shared_ptr<Level>> LoadLevelData(address, assets, error);
//   void SetLevelData(const Level&);
//   bool HasGame() const;                           // its parts are in the scene
//   std::string CheckLevel(const MiniGameLevelData&) const;  // empty: playable
//   void InitializeGame();
//   engine::Task<void> StartGame();                 // after the start banner
//   void BeforeBanner();                            // optional
// (declared public, or private with `friend Base;`).

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Task.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameScene.h"
#include "training/MiniGameUI.h"
#include "training/TrainingAssets.h"

template <typename Derived, typename Level>
class MiniGameSceneBase : public engine::Component {
public:
    int startWaitTime = 500;  // ms between the start banner and the music
    bool gameStartOnLoaded = true;
    bool enableSceneQuitButton = true;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MiniGameUIButton> miniGameUIButton;

    // Ties the controller to the scene's session and its HUD buttons.
    void Attach(MiniGameManager& manager)
    {
        miniGameManager = engine::Ref<MiniGameManager>(&manager);
        if (auto* ui = manager.miniGameUI.Get())
            miniGameUIButton = engine::Ref<MiniGameUIButton>(ui->Owner()->template GetComponent<MiniGameUIButton>());
    }

    int NumberOfPlays() const { return numberOfPlays_; }
    const std::shared_ptr<Level>& LoadedLevel() const { return level_; }
    // Ends once the game has started (or the level was refused).
    bool StartRoutineDone() const { return startDone_; }

    // False, with the reason, when the asset cannot be read.
    engine::Task<bool> RegistertLevelData(std::string assetAddress, std::string* error)
    {
        engine::Ref<Derived> self(&Self());
        TrainingAssets::AssetSet assets;
        auto level = co_await Derived::LoadLevelData(std::move(assetAddress), &assets, error);
        if (!self) {
            assets.Release();
            co_return false;
        }
        MiniGameSceneBase& base = *self.Get();
        base.assets_ = std::move(assets);
        base.level_ = level;
        if (!level) co_return false;
        if (auto* manager = base.miniGameManager.Get()) co_await manager->SetMiniGameCommonData(level->miniGameCommonData);
        Self().SetLevelData(*level);
        co_return true;
    }

    void BeforeBanner() {}

protected:
    using Base = MiniGameSceneBase;

    void Awake() override
    {
        if (auto* buttons = miniGameUIButton.Get()) buttons->SetDebugPlayFlag(false);
        gameStartOnLoaded = true;
        enableSceneQuitButton = true;
        if (auto* manager = miniGameManager.Get()) manager->leaveSceneOnFinished = true;
    }
    void Start() override { Spawn(StartRoutine()); }
    void OnDestroy() override { assets_.Release(); }

    std::shared_ptr<Level> level_;

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    engine::Task<void> StartRoutine()
    {
        auto* manager = miniGameManager.Get();
        if (!manager || !Self().HasGame()) co_return;
        engine::Ref<Derived> self(&Self());
        MiniGameScene::StartSteps steps;
        steps.registerLevel = [self](std::string address, std::string* error) -> engine::Task<bool> {
            if (!self) co_return false;
            co_return co_await self->RegistertLevelData(std::move(address), error);
        };
        steps.checkLevel = [self] {
            auto* s = self.Get();
            return s && s->miniGameManager && s->HasGame() ? s->CheckLevel(s->miniGameManager->LevelData())
                                                           : std::string("シーンの部品が足りません");
        };
        steps.initialize = [self] {
            if (auto* s = self.Get(); s && s->HasGame()) s->InitializeGame();
        };
        steps.beforeBanner = [self] {
            if (auto* s = self.Get()) s->BeforeBanner();
        };
        steps.startGame = [self]() -> engine::Task<void> {
            if (auto* s = self.Get(); s && s->HasGame()) co_await s->StartGame();
        };
        co_await MiniGameScene::RunStart(*this, *manager, gameStartOnLoaded, enableSceneQuitButton, std::move(steps),
                                         &numberOfPlays_);
        startDone_ = true;
    }

    TrainingAssets::AssetSet assets_;
    int numberOfPlays_ = -1;
    bool startDone_ = false;
};
