#pragma once
// The look the shop's scene builders share: texts, pictures and buttons
// placed by anchor, and the windows of the InteriorWindowBase family (a
// full-screen root the dialog stack stretches, a framed panel that the
// window animation scales in and out).

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
class AnimatorController;
namespace ui {
class Button;
class RectTransform;
class Slider;
}  // namespace ui
}  // namespace engine
class TabButtonGroup;
class PageControlUI;

namespace Shop::Look {

inline constexpr engine::Color kInk{0.30f, 0.20f, 0.26f, 1};
inline constexpr engine::Color kPaper{1, 0.97f, 0.95f, 1};
inline constexpr engine::Color kAccent{0.93f, 0.38f, 0.55f, 1};

// Anchors a part at `anchor` of its parent (with the same pivot), offset and sized.
engine::ui::RectTransform* Place(engine::ui::RectTransform* rect, engine::Vec2 anchor, engine::Vec2 offset,
                                 engine::Vec2 size);
engine::ui::RectTransform* Area(engine::SceneObject& parent, std::string name, engine::Vec2 anchor,
                                engine::Vec2 offset, engine::Vec2 size);
engine::ui::Text* Label(engine::SceneObject& parent, std::string name, std::string text, int fontSize,
                        engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size,
                        engine::Color color = kInk);
// A picture of the shipped catalogue (none when the key is empty); a plain colour without one.
engine::ui::Image* Picture(engine::SceneObject& parent, std::string name, std::string_view key, engine::Vec2 anchor,
                           engine::Vec2 offset, engine::Vec2 size, engine::Color color = engine::Color::White());
// A button with its picture and, when given, its caption.
engine::ui::Button* Press(engine::SceneObject& parent, std::string name, std::string_view key, std::string caption,
                          engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size, int fontSize = 36);
// A horizontal gauge 0..1 with its fill (the fill's image is the slider's first child).
engine::ui::Slider* Gauge(engine::SceneObject& parent, std::string name, engine::Vec2 anchor, engine::Vec2 offset,
                          engine::Vec2 size, engine::Color fill);
// A tab group of one button per caption, laid out in a row, tab 0 selected.
TabButtonGroup* Tabs(engine::SceneObject& parent, std::string name, const std::vector<std::string>& captions,
                     engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 tabSize);
// Back, "page/pages" and next.
PageControlUI* Pages(engine::SceneObject& parent, engine::Vec2 anchor, engine::Vec2 offset);

// "Reset" (hidden), "Enter" (scales "Panel" up) to "Loop", "Exit" to "Reset".
std::shared_ptr<const engine::AnimatorController> WindowController();
// A window root (stretched, inactive) with its panel "Panel" of `size`; the
// window component is added by the caller on the root.
engine::SceneObject* WindowRoot(engine::SceneObject& parent, std::string name, engine::Vec2 size);
engine::SceneObject* Panel(engine::SceneObject& root);

}  // namespace Shop::Look
