#include "master/DownloadScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "master/DownloadConfirmDialog.h"
#include "master/DownloadScene.h"

void BuildDownloadScreen(engine::Scene& scene)
{
    auto text = [](engine::SceneObject& parent, const char* name, std::string value = {}) {
        return engine::Ref<engine::ui::Text>(engine::ui::CreateText(parent, name, std::move(value)));
    };
    auto* canvas = engine::ui::CreateRootCanvas(scene, "DownloadCanvas", 5);
    auto* screen = canvas->Owner()->AddComponent<DownloadScene>();
    auto* bar = engine::ui::CreateUiObject(*canvas->Owner(), "DownloadBar")->Owner()->AddComponent<engine::ui::Slider>();
    screen->downloadBar = engine::Ref<engine::ui::Slider>(bar);
    screen->currentSize = text(*canvas->Owner(), "CurrentSize");
    auto* layout = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "Layout");
    auto* rect = engine::ui::CreateUiObject(*layout->Owner(), "DownloadConfirmDialog");
    auto* dialog = rect->Owner()->AddComponent<DownloadConfirmDialog>();
    dialog->descriptionText = text(*rect->Owner(), "Description", "{0}をダウンロードしますか？");
    for (auto result : {CommonYesNoDialogResult::Yes, CommonYesNoDialogResult::No}) {
        auto* control = engine::ui::CreateButton(*rect->Owner(), result == CommonYesNoDialogResult::Yes ? "Yes" : "No");
        auto* button = control->Owner()->AddComponent<DownloadConfirmDialogButton>();
        button->result = result;
        dialog->buttons.emplace_back(button);
    }
    rect->Owner()->SetActive(false);
    screen->downloadConfirmDialog = engine::Ref<DownloadConfirmDialog>(dialog);
    canvas->SetEnabled(false);
}
