#pragma once
// Shorthands for builders that make UI objects: each makes one object with a
// RectTransform and the named parts, as an editor's "create UI element" does.
//
//   auto* canvas = engine::ui::CreateRootCanvas(scene, "Menu", 10);
//   auto* ok = engine::ui::CreateButton(*canvas->Owner(), "OK");
//   ok->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({300, 120});

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class RectTransform;
class Canvas;
class Image;
class Text;
class Button;

// A child of `parent` with a RectTransform (centred, 100 × 100).
RectTransform* CreateUiObject(SceneObject& parent, std::string name);
// The same, stretched over the parent's whole rectangle.
RectTransform* CreateStretchedUiObject(SceneObject& parent, std::string name);
// The screen size layouts are made for: root canvases scale with the screen
// so that this size fits inside it (a 1080 × 1920 screen draws 1:1).
inline constexpr Vec2 kReferenceResolution{1080, 1920};
// A root object of the scene with a Canvas (covering the screen), a
// GraphicRaycaster and a CanvasScaler for kReferenceResolution.
Canvas* CreateRootCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// A nested canvas stretched over the parent, sorting on its own.
Canvas* CreateNestedCanvas(SceneObject& parent, std::string name, int sortingOrder);
Image* CreateImage(SceneObject& parent, std::string name);
// A text that is not a raycast target (taps go to what lies beneath, its button).
Text* CreateText(SceneObject& parent, std::string name, std::string text = {});
// An image that is a button's target graphic, with the button.
Button* CreateButton(SceneObject& parent, std::string name);

}  // namespace engine::ui
