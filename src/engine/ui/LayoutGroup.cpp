/*
 * Lines up an object's active children along one axis. Arrange measures them, may resize its own
 * rectangle to fit, then walks them in child order, keeping a running edge measured from the
 * group's centre.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutGroup::Arrange()
{
    auto* owner = Owner();
    if (!owner) return;
    std::vector<RectTransform*> shown;
    for (auto& child : owner->Children())
        if (child->IsActiveSelf() && !child->IsDestroying())
            if (auto* r = child->GetComponent<RectTransform>()) shown.push_back(r);
    const bool horizontal = axis_ == Axis::Horizontal;
    auto length = [&](const RectTransform* r) { return horizontal ? r->SizeDelta().x : r->SizeDelta().y; };
    // Spacing lies only between children. The empty case is split off because size() - 1 would
    // wrap around.
    float total = shown.empty() ? 0 : spacing_ * static_cast<float>(shown.size() - 1);
    for (auto* r : shown) total += length(r);
    auto* own = owner->GetComponent<RectTransform>();
    // Must precede the reading of `extent`, so that Start and End work from the fitted size.
    if (fitsChildren_ && own)
        own->SetSizeWithCurrentAnchors(horizontal ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                       total + paddingStart_ + paddingEnd_);
    if (shown.empty()) return;
    // Where the first child starts, from the group's centre: rightwards from
    // the left, or downwards from the top.
    const float extent = own ? (horizontal ? own->GetRect().width : own->GetRect().height) : total;
    // Children of 40 and 60 with spacing 10 total 110: the first edge is -55, and the centres land
    // at -35 and 25.
    float first = -total / 2 + (paddingStart_ - paddingEnd_) / 2;
    if (alignment_ == Alignment::Start) first = -extent / 2 + paddingStart_;
    if (alignment_ == Alignment::End) first = extent / 2 - paddingEnd_ - total;
    // Upwards is positive, so a column starts at the positive end and counts down.
    float at = horizontal ? first : -first;
    for (auto* r : shown) {
        const float size = length(r);
        if (horizontal) {
            r->SetAnchors({0.5f, r->AnchorMin().y}, {0.5f, r->AnchorMax().y});
            r->SetPivot({0.5f, r->Pivot().y});
            r->SetAnchoredPosition({at + size / 2, r->AnchoredPosition().y});
            at += size + spacing_;
        } else {
            r->SetAnchors({r->AnchorMin().x, 0.5f}, {r->AnchorMax().x, 0.5f});
            r->SetPivot({r->Pivot().x, 0.5f});
            r->SetAnchoredPosition({r->AnchoredPosition().x, at - size / 2});
            at -= size + spacing_;
        }
    }
}

}  // namespace engine::ui
