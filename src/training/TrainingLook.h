#pragma once
// The look the training's scene builders share: the colour and placement of
// their captions.

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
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

}  // namespace Training
