#include "ui/MenuRoot.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "frame/ModalLayer.h"

void MenuRoot::EnableMenuLayer()
{
    enabled_ = true;
    if (auto* canvas = menuLayerCanvas.Get()) canvas->SetEnabled(true);
}

void MenuRoot::DisableMenuLayer()
{
    enabled_ = false;
    if (auto* canvas = menuLayerCanvas.Get()) canvas->SetEnabled(false);
}

MenuRoot* MenuRoot::Create(engine::Scene& scene, const std::string& systemWindowTemplateKey)
{
    std::optional<engine::BuildScope> build;
    if (auto* engine = scene.GetEngine()) build.emplace(*engine);
    auto* object = scene.CreateObject("MenuRoot");
    object->AddComponent<engine::ui::RectTransform>();
    auto* root = object->AddComponent<MenuRoot>();
    // Three canvases side by side, so that hiding the frame leaves the stacks shown.
    auto* menuLayer = engine::ui::CreateNestedCanvas(*object, "MenuLayer", kMenuLayerSortingOrder);
    menuLayer->SetEnabled(false);  // off until a screen asks for the frame
    root->menuLayerCanvas = engine::Ref<engine::ui::Canvas>(menuLayer);
    root->modalLayer = engine::Ref<::ModalLayer>(::ModalLayer::Create(*object, "ModalLayer", kModalLayerSortingOrder));
    auto* error = ::ModalLayer::Create(*object, "ErrorModalLayer", kErrorModalLayerSortingOrder);
    error->systemWindowTemplate.key = systemWindowTemplateKey;
    root->errorModalLayer = engine::Ref<::ModalLayer>(error);
    return root;
}
