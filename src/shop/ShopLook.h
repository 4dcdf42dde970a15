#pragma once
// The look the shop's scene builders share: texts, pictures and buttons
// placed by anchor, and the windows of the InteriorWindowBase family (a
// full-screen root the dialog stack stretches, a framed panel that the
// window animation scales in and out).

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

using Sprites = std::vector<std::shared_ptr<const engine::ui::Sprite>>;
// The shipped pictures prefix + name, in order (none for a key no catalogue lists).
Sprites SpriteList(const std::string& prefix, const std::vector<std::string>& names);
// A sound of the shipped sound folder on a pool; none when the file is not there.
std::optional<SoundInfo> ShopSound(const char* file,
                                   SoundInfo::AudioSourceType type = SoundInfo::AudioSourceType::AudioSourceName_SeMenu);
// The hub's yes or no button sound per button (none in a test without them).
std::vector<std::shared_ptr<SoundInfo>> ButtonSounds(std::initializer_list<bool> yes);

// The window component on a WindowRoot, with the root's animator.
template <typename Window>
Window* AddWindow(engine::SceneObject& root)
{
    auto* window = root.AddComponent<Window>();
    window->windowAnimator = engine::Ref<engine::Animator>(root.GetComponent<engine::Animator>());
    return window;
}

// A dialog button of result `result` at the bottom of a panel.
template <typename Button, typename Result>
Button* DialogButtonAt(engine::SceneObject& panel, const char* name, std::string caption, Result result,
                       engine::Vec2 offset, engine::Vec2 size = {320, 110})
{
    auto* control = Press(panel, name, "Common/Button", std::move(caption), {0.5f, 0}, offset, size);
    auto* button = control->Owner()->template AddComponent<Button>();
    button->result = result;
    button->SetButtonUI(control);
    return button;
}

// A window of the family with a title (may be empty), a description and its
// buttons (caption and result, left to right) along the bottom.
template <typename Window, typename Button, typename Result>
Window* TextWindow(engine::SceneObject& parent, const char* name, std::string title,
                   std::vector<std::pair<std::string, Result>> buttons, engine::Vec2 size = {820, 520},
                   int fontSize = 38)
{
    auto* root = WindowRoot(parent, name, size);
    auto* panel = Panel(*root);
    auto* window = AddWindow<Window>(*root);
    if (!title.empty())
        window->titleText = engine::Ref<engine::ui::Text>(
            Label(*panel, "Title", std::move(title), 44, {0.5f, 1}, {0, -40}, {size.x - 100, 70}));
    window->descriptionText = engine::Ref<engine::ui::Text>(
        Label(*panel, "Description", "", fontSize, {0.5f, 0.5f}, {0, 40}, {size.x - 80, size.y - 260}));
    const float width = 300, gap = 40;
    const float total = static_cast<float>(buttons.size()) * (width + gap) - gap;
    std::vector<bool> yes;
    for (size_t i = 0; i < buttons.size(); ++i) {
        float x = -total / 2 + width / 2 + static_cast<float>(i) * (width + gap);
        window->buttons.emplace_back(DialogButtonAt<Button>(*panel, ("Button" + std::to_string(i)).c_str(),
                                                            buttons[i].first, buttons[i].second, {x, 40}, {width, 110}));
        yes.push_back(i + 1 < buttons.size() || buttons.size() == 1);
    }
    for (bool y : yes) window->clickedSoundInfos.push_back(ButtonSounds({y}).front());
    return window;
}

}  // namespace Shop::Look
