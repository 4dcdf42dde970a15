#pragma once
// The shared look of the dialogs' templates: a full-screen root with a framed
// panel ("Window") that carries the window animation, and on the panel the
// window's title, texts, entry lines and captioned buttons, all placed through
// the dialogs' look kit (`kit`): a part hangs by its centre, `offset` from the
// panel's centre unless its Layout anchors it elsewhere, in reference pixels
// (1080 × 1920 screen).
//
//   templates.Register("Title/TitleCompletionWindow", [](engine::SceneObject& root) {
//       const engine::Vec2 size{880, 640};
//       WindowLayout::Window<TitleCompletionWindow>(root, size, [&](TitleCompletionWindow& w, engine::SceneObject& panel) {
//           w.titleText = WindowLayout::Heading(panel, size, "");
//           w.explanationText =
//               WindowLayout::Label(panel, "Explanation", "", 38, {.offset = {0, 20}, .size = {800, 260}});
//           w.okButton = WindowLayout::Button(panel, "OkButton", "OK", WindowLayout::Foot(size, 0, 100));
//       });
//   });

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "frame/CommonWindowAnimation.h"
#include "ui/LookKit.h"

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

// The dialogs' kit: parts hang by their centre, texts and pictures take no
// touches, a button's caption ("Caption") is 40 high.
inline constexpr LookKit::Kit kit{{.ink = kInk,
                                   .pivot = LookKit::Pivot::Centre,
                                   .sprite = LookKit::ShippedPicture,
                                   .pictureRaycast = false,
                                   .textRaycast = false,
                                   .captionSize = 40}};

// A button of the usual size in the row at the foot of a panel of
// `windowSize`: `x` from its middle, its centre `lift` above the lower edge.
constexpr LookKit::Layout Foot(engine::Vec2 windowSize, float x, float lift = 110)
{
    return {.offset = {x, -windowSize.y / 2 + lift}, .size = kButtonSize};
}

// The framed panel "Window" of `size` in the middle of `root`; taps on it stay on it.
engine::SceneObject& FramedPanel(engine::SceneObject& root, engine::Vec2 size);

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

// A text of the window, centred in its rectangle (kit.Label).
engine::Ref<engine::ui::Text> Label(engine::SceneObject& window, std::string name, std::string text, int fontSize,
                                    const LookKit::Layout& layout);
// The window's title "Title" near its top edge.
engine::Ref<engine::ui::Text> Heading(engine::SceneObject& window, engine::Vec2 windowSize, std::string text);
// A button with the common button picture and its caption (kit.Press).
engine::Ref<engine::ui::Button> Button(engine::SceneObject& window, std::string name, std::string caption,
                                       const LookKit::Layout& layout);
// An entry line `y` above the panel's centre with its caption above it;
// `secret` masks what is typed.
engine::Ref<engine::ui::InputField> Entry(engine::SceneObject& window, const char* name, const char* caption, float y,
                                          bool secret);

}  // namespace WindowLayout
