#pragma once
// Pieces the rhythm game's scene builders share: its kit (labels, images and
// buttons placed on a canvas), pictures that ship with the app, its button.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "ui/LookKit.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace LiveScenes::parts {

// A picture that ships with the app; without the content (some tests) a
// picture of that name and size without pixels.
std::shared_ptr<const engine::ui::Sprite> Sprite(const std::string& name, engine::Vec2 size);

// Curves that show exactly the named children of the animator's object in a
// state (the others listed are hidden).
void ShowOnly(engine::AnimatorState& state, const std::vector<std::string>& children, const std::vector<std::string>& shown);

// The rhythm game's parts hang by their centre; its texts are white and its
// pictures take no touches unless asked to.
inline constexpr LookKit::Kit kit{{.ink = engine::Color::White(), .pivot = LookKit::Pivot::Centre}};

// A button with the common button picture, tinted, and a caption sized to its height.
engine::ui::Button* Button(engine::SceneObject& parent, const char* name, const char* text, const LookKit::Layout& layout);

template <typename T>
engine::Ref<T> RefOf(T* t)
{
    return engine::Ref<T>(t);
}

}  // namespace LiveScenes::parts
