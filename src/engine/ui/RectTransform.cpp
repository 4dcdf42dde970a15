#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

void RectTransform::Stretch()
{
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {};
    sizeDelta_ = {};
}

bool RectTransform::IsRootCanvas() const
{
    auto* owner = Owner();
    if (!owner || !owner->GetComponent<Canvas>()) return false;
    for (auto* p = owner->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* RectTransform::ParentRect() const
{
    auto* owner = Owner();
    if (!owner) return nullptr;
    for (auto* p = owner->Parent(); p; p = p->Parent())
        if (auto* r = p->GetComponent<RectTransform>()) return r;
    return nullptr;
}

RectTransform::Placement RectTransform::Place() const
{
    auto* owner = Owner();
    Vec2 localScale{1, 1};
    if (owner) localScale = {owner->GetTransform().localScale.x, owner->GetTransform().localScale.y};
    if (IsRootCanvas()) {
        Vec2 size = Screen::Size();
        return {{size.x * pivot_.x, size.y * pivot_.y}, {1, 1}, size};
    }
    auto* parent = ParentRect();
    if (!parent) {
        // Outside any canvas: only its own values count.
        return {anchoredPosition_, localScale, sizeDelta_};
    }
    Placement p = parent->Place();
    Vec2 parentMin{-p.size.x * parent->pivot_.x, -p.size.y * parent->pivot_.y};
    Vec2 span{(anchorMax_.x - anchorMin_.x) * p.size.x, (anchorMax_.y - anchorMin_.y) * p.size.y};
    Vec2 size = span + sizeDelta_;
    Vec2 anchorMinPoint{parentMin.x + anchorMin_.x * p.size.x, parentMin.y + anchorMin_.y * p.size.y};
    Vec2 reference{anchorMinPoint.x + span.x * pivot_.x, anchorMinPoint.y + span.y * pivot_.y};
    Vec2 local = reference + anchoredPosition_;
    Vec2 pivot{p.pivot.x + local.x * p.scale.x, p.pivot.y + local.y * p.scale.y};
    return {pivot, {p.scale.x * localScale.x, p.scale.y * localScale.y}, size};
}

Rect RectTransform::GetRect() const
{
    Vec2 size = LocalSize();
    return {-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
}

Rect RectTransform::WorldRect() const
{
    Placement p = Place();
    float w = p.size.x * p.scale.x;
    float h = p.size.y * p.scale.y;
    float x = p.pivot.x - w * pivot_.x;
    float y = p.pivot.y - h * pivot_.y;
    // A negative scale mirrors the rectangle; keep it well-formed.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return {x, y, w, h};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const
{
    Rect r = WorldRect();
    return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.YMax(), 0}, Vec3{r.XMax(), r.YMax(), 0}, Vec3{r.XMax(), r.y, 0}};
}

bool RectTransform::SetParent(RectTransform* parent)
{
    auto* owner = Owner();
    if (!owner) return false;
    return owner->SetParent(parent ? parent->Owner() : nullptr);
}

int RectTransform::SiblingIndex() const { return Owner() ? Owner()->SiblingIndex() : -1; }

void RectTransform::SetSiblingIndex(int index)
{
    if (Owner()) Owner()->SetSiblingIndex(index);
}

void RectTransform::SetAsLastSibling()
{
    if (Owner()) Owner()->SetAsLastSibling();
}

void RectTransform::SetAsFirstSibling()
{
    if (Owner()) Owner()->SetAsFirstSibling();
}

}  // namespace engine::ui
