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

RectTransform* Place(RectTransform* rect, Vec2 anchor, Vec2 position, Vec2 size)
{
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::ui::Text* Label(SceneObject& parent, const char* name, std::string text, Vec2 anchor, Vec2 position, Vec2 size,
                        int fontSize, engine::ui::Text::Anchor align)
{
    auto* t = engine::ui::CreateText(parent, name, std::move(text));
    Place(t->GetRectTransform(), anchor, position, size);
    t->SetFontSize(fontSize);
    t->SetAlignment(align);
    return t;
}

engine::ui::Image* Picture(SceneObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, engine::Color color,
                           bool raycast)
{
    auto* i = engine::ui::CreateImage(parent, name);
    Place(i->GetRectTransform(), anchor, position, size);
    i->SetColor(color);
    i->SetRaycastTarget(raycast);
    return i;
}

engine::ui::Button* Button(SceneObject& parent, const char* name, const char* text, Vec2 anchor, Vec2 position, Vec2 size)
{
    auto* b = engine::ui::CreateButton(parent, name);
    Place(b->GetComponent<RectTransform>(), anchor, position, size);
    if (auto* image = dynamic_cast<engine::ui::Image*>(b->TargetGraphic())) {
        image->SetSprite(Sprite("Common/Button", {320, 110}));
        image->SetColor({0.95f, 0.55f, 0.75f, 1});
    }
    auto* t = engine::ui::CreateText(*b->Owner(), "Text", text);
    t->GetRectTransform()->Stretch();
    t->SetFontSize(static_cast<int>(size.y * 0.45f));
    t->SetAlignment(engine::ui::Text::Anchor::MiddleCenter);
    return b;
}

}  // namespace LiveScenes::parts
