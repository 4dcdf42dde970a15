/*
 * Builds UI objects by stacking components: the RectTransform goes on first, then the canvas,
 * graphic or control on the same object. The larger helpers call the smaller ones, so a button is
 * an image with one more component. What comes back is the component a builder sets up next, and
 * its Owner leads to the object for adding children.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/SceneObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

RectTransform* CreateUiObject(SceneObject& parent, std::string name)
{
    return parent.CreateChild(std::move(name))->AddComponent<RectTransform>();
}

RectTransform* CreateStretchedUiObject(SceneObject& parent, std::string name)
{
    auto* rect = CreateUiObject(parent, std::move(name));
    rect->Stretch();
    return rect;
}

Canvas* CreateRootCanvas(Scene& scene, std::string name, int sortingOrder)
{
    auto* object = scene.CreateObject(std::move(name));
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    object->AddComponent<GraphicRaycaster>();
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(kReferenceResolution);
    // On a 2160 × 2400 screen the ratios to the reference are 2 and 1.25; the smaller one keeps
    // the whole reference size visible.
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    return canvas;
}

Canvas* CreateNestedCanvas(SceneObject& parent, std::string name, int sortingOrder)
{
    auto* rect = CreateStretchedUiObject(parent, std::move(name));
    auto* canvas = rect->Owner()->AddComponent<Canvas>();
    // Makes the order set next the canvas's own rather than its parent's.
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    rect->Owner()->AddComponent<GraphicRaycaster>();
    return canvas;
}

Image* CreateImage(SceneObject& parent, std::string name)
{
    return CreateUiObject(parent, std::move(name))->Owner()->AddComponent<Image>();
}

Text* CreateText(SceneObject& parent, std::string name, std::string text)
{
    auto* t = CreateUiObject(parent, std::move(name))->Owner()->AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetRaycastTarget(false);
    return t;
}

Button* CreateButton(SceneObject& parent, std::string name)
{
    auto* image = CreateImage(parent, std::move(name));
    auto* button = image->Owner()->AddComponent<Button>();
    // DisabledTint needs a target graphic: without one a switched-off button would keep its look.
    button->SetTargetGraphic(image);
    return button;
}

}  // namespace engine::ui
