#include "master/DownloadScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "frame/WindowLayout.h"
#include "master/DownloadConfirmDialog.h"
#include "master/DownloadScene.h"

void BuildDownloadScreen(engine::Scene& scene)
{
    auto* canvas = engine::ui::CreateRootCanvas(scene, "DownloadCanvas", 5);
    auto* screen = canvas->Owner()->AddComponent<DownloadScene>();
    // The screen beneath is dimmed and takes no touches while the download shows.
    const auto& kit = WindowLayout::kit;
    auto* layout = kit.Picture(*canvas->Owner(), "Layout", "", LookKit::kFill, {0, 0, 0, 0.5f}, true);

    // The progress: a bar filled up to the share downloaded, the percentage above
    // it; both below the title's start label, which stays on screen beneath.
    auto* barImage = kit.Picture(*layout->Owner(), "DownloadBar", "", {.offset = {0, -760}, .size = {800, 40}},
                                 {1, 1, 1, 0.85f}, true);
    // The bar moves only the fill's anchors.
    auto* fill = kit.Picture(*barImage->Owner(), "Fill", "", LookKit::kFill, {0.94f, 0.55f, 0.71f, 1});
    auto* bar = barImage->Owner()->AddComponent<engine::ui::Slider>();
    bar->SetFillRect(fill->GetComponent<engine::ui::RectTransform>());
    bar->SetInteractable(false);
    screen->downloadBar = engine::Ref<engine::ui::Slider>(bar);
    screen->currentSize = engine::Ref<engine::ui::Text>(kit.Label(
        *layout->Owner(), "CurrentSize", "", 40, {.offset = {0, -690}, .size = {800, 60}}, engine::Color::White()));

    // The size confirmation: a window of the dialog stack (a full-screen root,
    // sized by the stack) with a framed panel holding the question and its answers.
    const engine::Vec2 size{880, 560};
    auto* root = engine::ui::CreateStretchedUiObject(*layout->Owner(), "DownloadConfirmDialog")->Owner();
    auto* dialog = root->AddComponent<DownloadConfirmDialog>();
    auto& panel = WindowLayout::FramedPanel(*root, size);
    dialog->descriptionText =
        WindowLayout::Label(panel, "Description", "{0}をダウンロードしますか？", 44, {.offset = {0, 60}, .size = {780, 240}});
    for (auto result : {CommonYesNoDialogResult::Yes, CommonYesNoDialogResult::No}) {
        const bool yes = result == CommonYesNoDialogResult::Yes;
        const float x = yes ? WindowLayout::kRowOffset : -WindowLayout::kRowOffset;
        auto control = WindowLayout::Button(panel, yes ? "Yes" : "No", yes ? "はい" : "いいえ", WindowLayout::Foot(size, x));
        auto* button = control->Owner()->AddComponent<DownloadConfirmDialogButton>();
        button->result = result;
        dialog->buttons.emplace_back(button);
    }
    root->SetActive(false);
    screen->downloadConfirmDialog = engine::Ref<DownloadConfirmDialog>(dialog);
    canvas->SetEnabled(false);
}
