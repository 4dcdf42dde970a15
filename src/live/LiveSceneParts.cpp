/*
 * Supplies small pieces for building scenes: a sprite looked up among the shipped ones, an
 * animator state's choice of visible children, and a captioned button that takes its picture from
 * that sprite lookup.
 */
#include "live/LiveSceneParts.h"

#include <algorithm>

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"

namespace LiveScenes::parts {

using engine::SceneObject;
using engine::Vec2;
using engine::ui::RectTransform;

std::shared_ptr<const engine::ui::Sprite> Sprite(const std::string& name, Vec2 size)
{
    if (auto shipped = engine::assets::ShippedSprite(name)) return shipped;
    return std::make_shared<engine::ui::Sprite>(name, size);
}

void ShowOnly(engine::AnimatorState& state, const std::vector<std::string>& children, const std::vector<std::string>& shown)
{
    state.ShowOnly(children, shown);
}

engine::ui::Button* Button(SceneObject& parent, const char* name, const char* text, const LookKit::Layout& layout)
{
    auto* b = engine::ui::CreateButton(parent, name);
    kit.Place(b->GetComponent<RectTransform>(), layout);
    // Picture and tint are applied only if the target graphic is an Image; another kind stays as
    // it was created.
    if (auto* image = dynamic_cast<engine::ui::Image*>(b->TargetGraphic())) {
        image->SetSprite(Sprite("Common/Button", {320, 110}));
        image->SetColor({0.88f, 0.42f, 0.64f, 1});  // deep enough for the white caption to read
    }
    auto* t = engine::ui::CreateText(*b->Owner(), "Text", text);
    t->GetRectTransform()->Stretch();
    // The font size is 45 % of the height, cut to a whole number: a button 110 high gets 49.
    t->SetFontSize(static_cast<int>(layout.size.y * 0.45f));
    t->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    return b;
}

}  // namespace LiveScenes::parts
