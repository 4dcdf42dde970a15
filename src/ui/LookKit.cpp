/*
 * Creates the parts of a screen and styles them from one theme. Area, Label, Picture and Press
 * each create an object and pass its rectangle to Place, which alone turns a Layout into anchors,
 * pivot, position and size. WindowRoot builds on Area and leaves the window component to its
 * caller.
 */
#include "ui/LookKit.h"

#include "engine/assets/AssetStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "ui/audio/SoundAssets.h"

namespace LookKit {

using engine::SceneObject;
namespace ui = engine::ui;

// Returns one entry per flag, in order, so positions match the buttons; without the hub's sounds
// the entries are nullptr. Each entry is a separate copy, so changing one leaves the hub's sound
// alone.
std::vector<std::shared_ptr<SoundInfo>> ButtonSounds(std::initializer_list<bool> yes)
{
    std::vector<std::shared_ptr<SoundInfo>> out;
    auto* hub = Common::Instance();
    auto* sounds = hub ? hub->ButtonSounds() : nullptr;
    for (bool y : yes)
        out.push_back(sounds ? std::make_shared<SoundInfo>(y ? sounds->yesButtonSe : sounds->noButtonSe) : nullptr);
    return out;
}

// The size is ignored; the parameter is there to match the signature of Theme::sprite.
std::shared_ptr<const ui::Sprite> ShippedPicture(std::string_view key, engine::Vec2)
{
    return key.empty() ? nullptr : engine::assets::ShippedSprite(key);
}

ui::RectTransform* Kit::Place(ui::RectTransform* rect, const Layout& layout) const
{
    rect->SetAnchors(layout.anchor, layout.stretchTo.value_or(layout.anchor));
    // The layout's own pivot wins over the theme's rule. With anchor {1, 0.5} and offset {-20, 0},
    // AtAnchor puts the part's right edge 20 units inside the parent's right edge, while Centre
    // puts its middle there.
    if (layout.pivot)
        rect->SetPivot(*layout.pivot);
    else
        rect->SetPivot(theme_.pivot == Pivot::AtAnchor ? layout.anchor : engine::Vec2{0.5f, 0.5f});
    rect->SetAnchoredPosition(layout.offset);
    rect->SetSizeDelta(layout.size);
    return rect;
}

ui::RectTransform* Kit::Area(SceneObject& parent, std::string name, const Layout& layout) const
{
    return Place(ui::CreateUiObject(parent, std::move(name)), layout);
}

ui::Text* Kit::Label(SceneObject& parent, std::string name, std::string text, int fontSize, const Layout& layout,
                     engine::Color color) const
{
    auto* label = ui::CreateText(parent, std::move(name), std::move(text));
    Place(label->GetRectTransform(), layout);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    // The overloads that take an alignment call this one first and then replace the centring.
    label->SetAlignment(ui::Text::Anchor::MiddleCenter);
    label->SetRaycastTarget(theme_.textRaycast);
    return label;
}

ui::Image* Kit::Picture(SceneObject& parent, std::string name, std::string_view key, const Layout& layout,
                        engine::Color color, std::optional<bool> takesTouches) const
{
    auto* image = ui::CreateImage(parent, std::move(name));
    Place(image->GetRectTransform(), layout);
    // Without a sprite function, or when it returns nullptr, the image keeps no sprite. For a
    // stretched layout the size passed is the difference from the span, not the final size.
    if (auto sprite = theme_.sprite ? theme_.sprite(key, layout.size) : nullptr) image->SetSprite(std::move(sprite));
    image->SetColor(color);
    image->SetRaycastTarget(takesTouches.value_or(theme_.pictureRaycast));
    return image;
}

ui::Button* Kit::Press(SceneObject& parent, std::string name, std::string_view key, std::string caption,
                       const Layout& layout, int fontSize) const
{
    auto* button = ui::CreateButton(parent, std::move(name));
    Place(button->GetComponent<ui::RectTransform>(), layout);
    // The picture is set only if the button's target graphic is an Image; the cast gives nullptr
    // for another kind.
    if (auto* image = dynamic_cast<ui::Image*>(button->TargetGraphic()))
        if (auto sprite = theme_.sprite ? theme_.sprite(key, layout.size) : nullptr) image->SetSprite(std::move(sprite));
    if (!caption.empty()) {
        auto* text = ui::CreateText(*button->Owner(), "Caption", std::move(caption));
        // The caption covers the whole button, so its centred text follows the button's size.
        text->GetRectTransform()->Stretch();
        text->SetFontSize(fontSize ? fontSize : theme_.captionSize);
        text->SetColor(theme_.ink);
        text->SetAlignment(ui::Text::Anchor::MiddleCenter);
    }
    return button;
}

SceneObject* Kit::WindowRoot(SceneObject& parent, std::string name, engine::Vec2 size) const
{
    auto* root = ui::CreateStretchedUiObject(parent, std::move(name))->Owner();
    // Panel() finds this child by its name, so the two must agree.
    auto* panel = Area(*root, "Panel", {{0.5f, 0.5f}, {0, 0}, size});
    auto* frame = panel->Owner()->AddComponent<ui::Image>();
    if (auto sprite = theme_.sprite ? theme_.sprite(theme_.window.frameKey, size) : nullptr) frame->SetSprite(std::move(sprite));
    frame->SetColor(theme_.window.frameColor);
    // AddWindow reads the animator from the root, so it has to be added here first; a theme
    // without a controller leaves the window without one.
    if (theme_.window.controller) root->AddComponent<engine::Animator>()->SetController(theme_.window.controller());
    // The root is switched off only once it is built, and the caller adds the window component to
    // it while it is inactive.
    root->SetActive(false);
    return root;
}

}  // namespace LookKit
