#pragma once
// The look the training's scene builders share: the colour and placement of
// their captions.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace Training {

inline constexpr engine::Color kTextColor{0.27f, 0.18f, 0.27f, 1};

// A caption centred in its rectangle, in the training's text colour.
inline engine::ui::Text* Caption(engine::SceneObject& parent, std::string name, std::string text = {}, int size = 40)
{
    auto* label = engine::ui::CreateText(parent, std::move(name), std::move(text));
    label->SetColor(kTextColor);
    label->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    label->SetFontSize(size);
    return label;
}

// A part placed at a position of its parent with a size.
template <typename T>
T* Placed(T* part, engine::Vec2 position, engine::Vec2 size)
{
    auto* rect = part->template GetComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return part;
}

// A part stretched over its parent.
template <typename T>
T* Stretched(T* part)
{
    part->template GetComponent<engine::ui::RectTransform>()->Stretch();
    return part;
}

}  // namespace Training
