#pragma once
// The kit the screen builders place their parts with: texts, pictures,
// buttons and the text windows of the InteriorWindowBase family, each placed
// by one Layout (where in the parent, how far from there, how big). A
// subsystem keeps one Kit with its Theme (its ink, where its pictures come
// from, its window frame) and builds everything through it:
//
//   constexpr LookKit::Kit kit{{.ink = kInk, .sprite = LookKit::ShippedPicture, .window = {...}}};
//   kit.Label(panel, "Title", "ショップ", 44, {.anchor = {0.5f, 1}, .offset = {0, -40}, .size = {700, 70}});
//   auto* window = kit.TextWindow<InteriorWindow, InteriorDialogButton, R>(
//       parent, "CancelWindow", "確認", "保存せずに戻りますか？", {{"いいえ", R::No}, {"はい", R::Yes}});

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/audio/SoundInfo.h"

namespace engine {
namespace ui {
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace LookKit {

// Where a part sits: `anchor` is the point of the parent it hangs on (0..1 of
// the parent's width and height), `offset` how far from that point it lies,
// in reference pixels, and `size` its width and height.
//
// A part that grows with its parent hangs between two points instead: from
// `anchor` (its lower left) to `stretchTo` (its upper right), and `size` is
// then how much wider and taller than that span it is (negative: narrower).
// `pivot` is the point of the part the offset moves, when the theme's rule
// (see Pivot) does not fit.
struct Layout {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 offset{};
    engine::Vec2 size{};
    std::optional<engine::Vec2> stretchTo{};
    std::optional<engine::Vec2> pivot{};
};

// A part covering its parent exactly.
inline constexpr Layout kFill{.anchor = {0, 0}, .stretchTo = engine::Vec2{1, 1}, .pivot = engine::Vec2{0.5f, 0.5f}};

// Which point of the part the offset moves.
enum class Pivot {
    AtAnchor,  // the same fraction of the part as its anchor of the parent (a part on the right edge grows leftwards)
    Centre,    // the part's centre
};

// The text windows' frame, animation and text placement.
struct WindowTheme {
    const char* frameKey = "Common/WindowFrame";
    engine::Color frameColor = engine::Color::White();
    // "Reset" (hidden), "Enter" to "Loop", "Exit": the window's animation.
    std::shared_ptr<const engine::AnimatorController> (*controller)() = nullptr;
    engine::Vec2 size{860, 560};          // when the builder gives none
    float titleInset = 80;                // the title is this much narrower than the window
    engine::Vec2 descriptionInset{80, 300};
    float descriptionY = 30;              // the description's centre above the window's centre
    int descriptionSize = 34;
    bool clickSounds = false;             // the hub's yes/no sound on each button (the last one "no")
};

struct Theme {
    engine::Color ink{0.3f, 0.22f, 0.2f, 1};
    Pivot pivot = Pivot::AtAnchor;
    // The picture of a key at a size; none (a plain colour) when it returns nullptr.
    std::shared_ptr<const engine::ui::Sprite> (*sprite)(std::string_view key, engine::Vec2 size) = nullptr;
    bool pictureRaycast = false;  // whether pictures take touches
    bool textRaycast = true;      // whether texts take touches
    int captionSize = 36;         // of a button's caption
    WindowTheme window{};
};

// The shipped picture of `key`, none for an empty key: a theme's sprite
// function for screens whose pictures all ship with the game.
std::shared_ptr<const engine::ui::Sprite> ShippedPicture(std::string_view key, engine::Vec2 size);

// The hub's yes or no button sound per button (none in a test without them).
std::vector<std::shared_ptr<SoundInfo>> ButtonSounds(std::initializer_list<bool> yes);

class Kit {
public:
    constexpr explicit Kit(Theme theme) : theme_(theme) {}
    const Theme& GetTheme() const { return theme_; }

    /* PARTS */
    engine::ui::RectTransform* Place(engine::ui::RectTransform* rect, const Layout& layout) const;
    engine::ui::RectTransform* Area(engine::SceneObject& parent, std::string name, const Layout& layout) const;
    // A text centred in its rectangle, in the theme's ink or in `color`.
    engine::ui::Text* Label(engine::SceneObject& parent, std::string name, std::string text, int fontSize,
                            const Layout& layout) const
    {
        return Label(parent, std::move(name), std::move(text), fontSize, layout, theme_.ink);
    }
    engine::ui::Text* Label(engine::SceneObject& parent, std::string name, std::string text, int fontSize,
                            const Layout& layout, engine::Color color) const;
    // A text in `color` (or the theme's ink) aligned as `align` in its rectangle.
    engine::ui::Text* Label(engine::SceneObject& parent, std::string name, std::string text, int fontSize,
                            const Layout& layout, engine::ui::Text::Anchor align) const
    {
        return Label(parent, std::move(name), std::move(text), fontSize, layout, theme_.ink, align);
    }
    engine::ui::Text* Label(engine::SceneObject& parent, std::string name, std::string text, int fontSize,
                            const Layout& layout, engine::Color color, engine::ui::Text::Anchor align) const
    {
        auto* label = Label(parent, std::move(name), std::move(text), fontSize, layout, color);
        label->SetAlignment(align);
        return label;
    }
    // A picture of `key` (see Theme::sprite) tinted `color`; it takes touches
    // as `takesTouches` says, or as the theme's pictures do.
    engine::ui::Image* Picture(engine::SceneObject& parent, std::string name, std::string_view key, const Layout& layout,
                               engine::Color color = engine::Color::White(),
                               std::optional<bool> takesTouches = std::nullopt) const;
    // A button with the picture of `key` and, when given, its caption "Caption"
    // (fontSize 0: the theme's); the caption takes no touches, the button does.
    engine::ui::Button* Press(engine::SceneObject& parent, std::string name, std::string_view key, std::string caption,
                              const Layout& layout, int fontSize = 0) const;

    /* WINDOWS */
    // A window root stretched over its parent, inactive, with the theme's
    // animator and its framed panel "Panel" of `size` in the middle; the
    // window component is added by the caller (AddWindow).
    engine::SceneObject* WindowRoot(engine::SceneObject& parent, std::string name, engine::Vec2 size) const;
    static engine::SceneObject* Panel(engine::SceneObject& root) { return root.Find("Panel"); }

    // The window component on a WindowRoot, with the root's animator.
    template <typename Window>
    static Window* AddWindow(engine::SceneObject& root)
    {
        auto* window = root.AddComponent<Window>();
        window->windowAnimator = engine::Ref<engine::Animator>(root.GetComponent<engine::Animator>());
        return window;
    }

    // A dialog button of result `result` at the bottom of a panel.
    template <typename Button, typename Result>
    Button* DialogButtonAt(engine::SceneObject& panel, const char* name, std::string caption, Result result,
                           engine::Vec2 offset, engine::Vec2 size = {320, 110}) const
    {
        auto* control = Press(panel, name, "Common/Button", std::move(caption), {{0.5f, 0}, offset, size});
        auto* button = control->Owner()->template AddComponent<Button>();
        button->result = result;
        button->SetButtonUI(control);
        return button;
    }

    // A window with a title (none when empty), a description and its buttons
    // (caption and result, left to right) along the bottom; a zero `size` or
    // `fontSize` (of the description) is the theme's.
    template <typename Window, typename Button, typename Result>
    Window* TextWindow(engine::SceneObject& parent, const char* name, std::string title, std::string description,
                       std::vector<std::pair<std::string, Result>> buttons,
                       engine::Vec2 windowSize = {}, int fontSize = 0) const
    {
        const WindowTheme& look = theme_.window;
        const engine::Vec2 size = windowSize == engine::Vec2{} ? look.size : windowSize;
        auto* root = WindowRoot(parent, name, size);
        auto* panel = Panel(*root);
        auto* window = AddWindow<Window>(*root);
        if (!title.empty())
            window->titleText = engine::Ref<engine::ui::Text>(
                Label(*panel, "Title", std::move(title), 44, {{0.5f, 1}, {0, -40}, {size.x - look.titleInset, 70}}));
        window->descriptionText = engine::Ref<engine::ui::Text>(
            Label(*panel, "Description", std::move(description), fontSize ? fontSize : look.descriptionSize,
                  {{0.5f, 0.5f}, {0, look.descriptionY}, size - look.descriptionInset}));
        const float width = 300, gap = 40;
        const float total = static_cast<float>(buttons.size()) * (width + gap) - gap;
        for (size_t i = 0; i < buttons.size(); ++i) {
            float x = -total / 2 + width / 2 + static_cast<float>(i) * (width + gap);
            window->buttons.emplace_back(DialogButtonAt<Button>(*panel, ("Button" + std::to_string(i)).c_str(),
                                                                buttons[i].first, buttons[i].second, {x, 40}, {width, 110}));
            if (look.clickSounds)
                window->clickedSoundInfos.push_back(ButtonSounds({i + 1 < buttons.size() || buttons.size() == 1}).front());
        }
        return window;
    }

private:
    Theme theme_;
};

}  // namespace LookKit
