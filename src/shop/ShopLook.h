#pragma once
// The look the shop's scene builders share: its kit (texts, pictures, buttons
// and the windows of the InteriorWindowBase family: a full-screen root the
// dialog stack stretches, a framed panel that the window animation scales in
// and out) and the shop's own parts: gauges, tabs, page controls, sounds.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/DialogButton.h"
#include "ui/LookKit.h"
#include "ui/audio/SoundInfo.h"

namespace engine {
struct AnimatorController;
namespace ui {
class Button;
class RectTransform;
class Slider;
}  // namespace ui
}  // namespace engine
class TabButtonGroup;
class PageControlUI;

namespace Shop::Look {

// The texts' colours: dark enough to stand out 3:1 from the windows' pictures.
inline constexpr engine::Color kInk{0.22f, 0.13f, 0.18f, 1};
inline constexpr engine::Color kPaper{1, 0.97f, 0.95f, 1};
inline constexpr engine::Color kAccent{0.36f, 0.02f, 0.17f, 1};

// "Reset" (hidden), "Enter" (scales "Panel" up) to "Loop", "Exit" to "Reset".
std::shared_ptr<const engine::AnimatorController> WindowController();

// The shop's parts hang by their anchor point; its windows grow in from the
// middle and play the hub's button sounds.
inline constexpr LookKit::Kit kit{{.ink = kInk,
                                   .sprite = LookKit::ShippedPicture,
                                   .captionSize = 36,
                                   .window = {.frameKey = "Shop/WindowFrame",
                                              .frameColor = kPaper,
                                              .controller = WindowController,
                                              .size = {820, 520},
                                              .titleInset = 100,
                                              .descriptionInset = {80, 260},
                                              .descriptionY = 40,
                                              .descriptionSize = 38,
                                              .clickSounds = true}}};
using LookKit::ButtonSounds;

// A horizontal gauge 0..1 with its fill (the fill's image is the slider's first child).
engine::ui::Slider* Gauge(engine::SceneObject& parent, std::string name, const LookKit::Layout& layout,
                          engine::Color fill);
// A tab group of one button per caption, laid out in a row at `row`'s anchor
// and offset, each tab of `row`'s size; tab 0 selected.
TabButtonGroup* Tabs(engine::SceneObject& parent, std::string name, const std::vector<std::string>& captions,
                     const LookKit::Layout& row);
// Back, "page/pages" and next, at `at`'s anchor and offset (their size is their own).
PageControlUI* Pages(engine::SceneObject& parent, const LookKit::Layout& at);

using Sprites = std::vector<std::shared_ptr<const engine::ui::Sprite>>;
// The shipped pictures prefix + name, in order (none for a key no catalogue lists).
Sprites SpriteList(const std::string& prefix, const std::vector<std::string>& names);
// A sound of the shipped sound folder on a pool; none when the file is not there.
std::optional<SoundInfo> ShopSound(const char* file,
                                   SoundInfo::AudioSourceType type = SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
}  // namespace Shop::Look
