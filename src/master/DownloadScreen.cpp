#include "master/DownloadScreen.h"

#include "engine/assets/AssetStore.h"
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
    auto* layout = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "Layout");
    layout->Owner()->AddComponent<engine::ui::Image>()->SetColor({0, 0, 0, 0.5f});

    // The progress: a bar filled up to the share downloaded, the percentage above
    // it; both below the title's start label, which stays on screen beneath.
    auto* barRect = engine::ui::CreateUiObject(*layout->Owner(), "DownloadBar");
    barRect->SetAnchoredPosition({0, -760});
    barRect->SetSizeDelta({800, 40});
    barRect->Owner()->AddComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0.85f});
    auto* fill = engine::ui::CreateImage(*barRect->Owner(), "Fill");
    fill->GetComponent<engine::ui::RectTransform>()->Stretch();  // the bar moves only its anchors
    fill->SetColor({0.94f, 0.55f, 0.71f, 1});
    fill->SetRaycastTarget(false);
    auto* bar = barRect->Owner()->AddComponent<engine::ui::Slider>();
    bar->SetFillRect(fill->GetComponent<engine::ui::RectTransform>());
    bar->SetInteractable(false);
    screen->downloadBar = engine::Ref<engine::ui::Slider>(bar);
    screen->currentSize = WindowLayout::Label(*layout->Owner(), "CurrentSize", "", -690, {800, 60}, 40);
    screen->currentSize->SetColor(engine::Color::White());

    // The size confirmation: a window of the dialog stack (a full-screen root,
    // sized by the stack) with a framed panel holding the question and its answers.
    const engine::Vec2 size{880, 560};
    auto* root = engine::ui::CreateStretchedUiObject(*layout->Owner(), "DownloadConfirmDialog")->Owner();
    auto* dialog = root->AddComponent<DownloadConfirmDialog>();
    auto* panelRect = engine::ui::CreateUiObject(*root, "Window");
    panelRect->SetSizeDelta(size);
    auto& panel = *panelRect->Owner();
    auto* frame = panel.AddComponent<engine::ui::Image>();  // taps on the panel stay on the window
    frame->SetSprite(engine::assets::ShippedSprite("Common/WindowFrame"));
    frame->SetType(engine::ui::Image::Type::Sliced);
    dialog->descriptionText = WindowLayout::Label(panel, "Description", "{0}をダウンロードしますか？", 60, {780, 240}, 44);
    for (auto result : {CommonYesNoDialogResult::Yes, CommonYesNoDialogResult::No}) {
        const bool yes = result == CommonYesNoDialogResult::Yes;
        auto control = WindowLayout::Button(panel, yes ? "Yes" : "No", yes ? "はい" : "いいえ",
                                            {yes ? WindowLayout::kRowOffset : -WindowLayout::kRowOffset, -size.y / 2 + 110});
        auto* button = control->Owner()->AddComponent<DownloadConfirmDialogButton>();
        button->result = result;
        dialog->buttons.emplace_back(button);
    }
    root->SetActive(false);
    screen->downloadConfirmDialog = engine::Ref<DownloadConfirmDialog>(dialog);
    canvas->SetEnabled(false);
}
