#pragma once
// Pieces the rhythm game's scene builders share: pictures that ship with the
// app, and labels, images and buttons placed on a canvas.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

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

// Anchors both corners at `anchor`, the pivot at the centre.
engine::ui::RectTransform* Place(engine::ui::RectTransform* rect, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
engine::ui::Text* Label(engine::SceneObject& parent, const char* name, std::string text, engine::Vec2 anchor, engine::Vec2 position,
                        engine::Vec2 size, int fontSize,
                        engine::ui::Text::Anchor align = engine::ui::Text::Anchor::MiddleCenter);
engine::ui::Image* Picture(engine::SceneObject& parent, const char* name, engine::Vec2 anchor, engine::Vec2 position,
                           engine::Vec2 size, engine::Color color = engine::Color::White(), bool raycast = false);
// A button with the common button picture and a caption.
engine::ui::Button* Button(engine::SceneObject& parent, const char* name, const char* text, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size);

template <typename T>
engine::Ref<T> RefOf(T* t)
{
    return engine::Ref<T>(t);
}

}  // namespace LiveScenes::parts
