#include "training/MiniGameScene.h"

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

}  // namespace MiniGameScene
