#pragma once
// The shared look of the dialogs' templates: a full-screen root with a framed
// panel ("Window") that carries the window animation, and on the panel the
// window's title, texts, entry lines and captioned buttons. Positions are
// from the panel's centre, in reference pixels (1080 × 1920 screen).
//
//   templates.Register("Title/TitleCompletionWindow", [](engine::SceneObject& root) {
//       const engine::Vec2 size{880, 640};
//       WindowLayout::Window<TitleCompletionWindow>(root, size, [&](TitleCompletionWindow& w, engine::SceneObject& panel) {
//           w.titleText = WindowLayout::Heading(panel, size, "");
//           w.okButton = WindowLayout::Button(panel, "OkButton", "OK", {0, -size.y / 2 + 100});
//       });
//   });

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "frame/CommonWindowAnimation.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace WindowLayout {

inline constexpr engine::Color kInk{0.15f, 0.15f, 0.2f, 1};
inline constexpr engine::Vec2 kButtonSize{320, 110};
// Two buttons side by side sit this far left and right of the centre.
inline constexpr float kRowOffset = 200;

// Bare parts: a button (its image is the target graphic), a text, an entry field.
engine::Ref<engine::ui::Button> Button(engine::SceneObject& parent, const char* name);
engine::Ref<engine::ui::Text> Text(engine::SceneObject& parent, const char* name, std::string text = {});
engine::Ref<engine::ui::InputField> Field(engine::SceneObject& parent, const char* name);

// The root stretched over the screen and the framed panel of `size` on it,
// with its opening and closing animation (and their sounds) in `animation`.
engine::SceneObject& Panel(engine::SceneObject& root, engine::Vec2 size, engine::Ref<CommonWindowAnimation>& animation);

// A window: Panel, then the window component W on the root (its
// windowAnimation set), then `wire(window, panel)` puts its parts on the panel.
template <typename W, typename Wire>
W& Window(engine::SceneObject& root, engine::Vec2 size, Wire wire)
{
    engine::Ref<CommonWindowAnimation> animation;
    auto& panel = Panel(root, size, animation);
    auto* window = root.AddComponent<W>();
    window->windowAnimation = animation;
    wire(*window, panel);
    return *window;
}

// A text of the window, centred on `y`.
engine::Ref<engine::ui::Text> Label(engine::SceneObject& window, const char* name, std::string text, float y,
                                    engine::Vec2 size, int fontSize);
// The window's title near its top edge.
engine::Ref<engine::ui::Text> Heading(engine::SceneObject& window, engine::Vec2 windowSize, std::string text);
// A button with its caption, centred at `at`.
engine::Ref<engine::ui::Button> Button(engine::SceneObject& window, const char* name, const char* caption,
                                       engine::Vec2 at, engine::Vec2 size = kButtonSize);
// An entry line with a caption above it; `secret` masks what is typed.
engine::Ref<engine::ui::InputField> Entry(engine::SceneObject& window, const char* name, const char* caption, float y,
                                          bool secret);

}  // namespace WindowLayout
