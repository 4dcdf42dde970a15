/*
 * Takes a mini-game scene from loaded to playing. The start routine finds the level address in the
 * scene argument, runs the game's own steps to load and check the level, then prepares the HUD,
 * shows the how-to-play page and plays the start banner before handing over to the game. A level
 * that fails on the way is refused, which ends in the training select. Owner and manager can be
 * destroyed during a wait, so their handles are tested again afterwards.
 */
#include "training/MiniGameScene.h"

#include "engine/core/Component.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "frame/Common.h"
#include "frame/SystemWindow.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameRecords.h"
#include "training/MiniGameUI.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"

namespace MiniGameScene {

Entry ReadArgument(const std::string& singleStartAddressName)
{
    Entry entry;
    entry.address = singleStartAddressName;
    auto* hub = Common::Instance();
    if (!hub) return entry;
    if (auto* regular = hub->SceneArgumentAs<MiniGameSceneArgument>()) {
        entry.address = regular->assetAddress;
        entry.numberOfPlays = regular->numberOfPlays;
        entry.regular = true;
    } else if (auto* debug = hub->SceneArgumentAs<MiniGameSceneArgumentDebug>()) {
        // A debug start keeps numberOfPlays at -1 and regular at false, so it does not pass for a
        // first play, which has the count 0.
        entry.address = debug->assetAddress;
    }
    return entry;
}

engine::Task<void> FadeIn()
{
    auto* hub = Common::Instance();
    auto* layer = hub ? hub->TopScreenLayer() : nullptr;
    if (auto* fade = layer ? layer->FadeInAndOut() : nullptr) co_await fade->FadeIn();
}

engine::Task<void> RefuseLevel(std::string error)
{
    engine::Log::Error("ミニゲームのレベルを読み込めません: {}", error);
    co_await FadeIn();
    auto* hub = Common::Instance();
    auto* menu = hub ? hub->MenuLayerRoot() : nullptr;
    if (auto* layer = menu ? menu->ErrorModalLayer() : nullptr)
        co_await SystemWindow::ShowAsync(*layer, SystemWindow::WindowButtons::Ok, "エラー",
                                         "トレーニングのデータが壊れているため開始できません。\nドキドキは戻りました。");
    MiniGameUIButton::RefundHearts();
    Common::LoadScene("TrainingSelect", true, true);
}

engine::Task<void> PrepareHud(MiniGameManager& manager, engine::ui::Canvas* canvas, bool enableSceneQuitButton)
{
    engine::Ref<MiniGameManager> self(&manager);
    (void)canvas;  // screen-space canvases draw with the UI camera already
    if (auto* ui = manager.MiniGameUIPart()) {
        co_await ui->Initialize(manager.ScoreManager() ? manager.ScoreManager()->clearScorePercent : 0.0f);
        if (!self) co_return;
        if (auto* buttons = ui->Owner()->GetComponent<MiniGameUIButton>()) buttons->Initialize(enableSceneQuitButton);
    }
    co_await FadeIn();
}

// steps is taken by value so that its callbacks live in this routine's frame: registerLevel and
// startGame may be coroutine lambdas that still use their captures while they are awaited.
engine::Task<void> RunStart(engine::Component& owner, MiniGameManager& manager, bool gameStartOnLoaded,
                            bool enableSceneQuitButton, StartSteps steps, int* numberOfPlays)
{
    engine::Ref<engine::Component> self(&owner);
    engine::Ref<MiniGameManager> game(&manager);
    auto block = std::make_unique<Common::TouchBlockRegion>();
    co_await Common::WaitForSceneReady(false, true);
    if (!self || !game) co_return;
    auto entry = ReadArgument(game->singleStartAddressName);
    std::string error;
    bool loaded = co_await steps.registerLevel(entry.address, &error);
    if (!self || !game) co_return;
    // The level file is read only after registerLevel succeeded, because that step hands the
    // manager the common data holding the file.
    if (loaded) loaded = game->LoadLevelData(&error);
    if (loaded && steps.checkLevel) {
        error = steps.checkLevel();
        loaded = error.empty();
    }
    if (!loaded) {
        co_await RefuseLevel(error);
        co_return;
    }
    if (numberOfPlays) *numberOfPlays = entry.numberOfPlays;
    game->SetBgmAudioSource();
    if (steps.initialize) steps.initialize();
    co_await PrepareHud(*game, nullptr, enableSceneQuitButton);
    if (!self || !game) co_return;
    // Touches are blocked through loading and fade-in, and let through here so that the player can
    // use the how-to-play page.
    block.reset();
    co_await game->DisplayHowToPlay(entry.numberOfPlays);
    if (!self || !game) co_return;
    if (steps.beforeBanner) steps.beforeBanner();
    // A second block covers the banner and startGame until the routine ends; with
    // gameStartOnLoaded false it is dropped at once.
    Common::TouchBlockRegion startBlock;
    if (!gameStartOnLoaded) co_return;
    if (auto* ui = game->MiniGameUIPart())
        if (auto* telop = ui->MiniGameUITelopPart()) co_await telop->StartAnimation();
    if (!self || !game) co_return;
    co_await steps.startGame();
}

}  // namespace MiniGameScene
