/*
 * Scrolls a content rectangle by rewriting its anchored position, with measuring and clamping done
 * in screen pixels. Drag events and the glide in LateUpdate both go through MoveContent, which
 * keeps the content within its ends and clears the velocity of a blocked axis. The normalized
 * position is computed from the two rectangles on request rather than stored, and listeners are
 * told after the content has moved.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Extent(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
float Along(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// The accumulated screen scale of a rectangle along an axis.
float ScreenScale(const RectTransform& rect, int axis)
{
    float local = Along(rect.Size(), axis);
    float world = Extent(rect.WorldRect(), axis);
    return local != 0 ? world / local : 1.0f;
}

void Shift(RectTransform& content, int axis, float screenDistance)
{
    // The anchored position is in the parent's units, so pixels are divided by the parent's scale:
    // 30 pixels at scale 2 move it by 15.
    auto* parent = content.ParentRect();
    float scale = parent ? ScreenScale(*parent, axis) : 1.0f;
    if (scale == 0) return;
    Vec2 p = content.AnchoredPosition();
    if (axis == 0) p.x += screenDistance / scale;
    else p.y += screenDistance / scale;
    content.SetAnchoredPosition(p);
}

}  // namespace

RectTransform* ScrollRect::Viewport() const
{
    if (auto* v = viewport_.Get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::NormalizedPosition(int axis) const
{
    auto* content = content_.Get();
    auto* view = Viewport();
    if (!content || !view) return 0;
    Rect c = content->WorldRect();
    Rect v = view->WorldRect();
    float hidden = Extent(c, axis) - Extent(v, axis);
    if (hidden <= 0) return Min(v, axis) > Min(c, axis) ? 1.0f : 0.0f;
    // With a view from 0 to 400 and a content from -600 to 400, 600 pixels are hidden and the
    // result is 600 / 600 = 1, the top.
    return (Min(v, axis) - Min(c, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    auto* content = content_.Get();
    auto* view = Viewport();
    if (!content || !view) return;
    Rect c = content->WorldRect();
    Rect v = view->WorldRect();
    // A content shorter than the view has a negative hidden part: 1 then puts
    // its top edge at the view's top, 0 its lower edge at the view's lower edge.
    float hidden = Extent(c, axis) - Extent(v, axis);
    // Inverts the formula of NormalizedPosition: with the view at 0 and 600 pixels hidden, 0.5
    // puts the content's lower edge at -300.
    float targetMin = Min(v, axis) - Clamp01(value) * hidden;
    float distance = targetMin - Min(c, axis);
    if (distance == 0) return;
    Shift(*content, axis, distance);
    Changed();
}

void ScrollRect::MoveContent(Vec2 screenDelta)
{
    auto* content = content_.Get();
    auto* view = Viewport();
    if (!content || !view) return;
    bool moved = false;
    Vec2 blocked;  // axes that met an end
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal_) || (axis == 1 && !vertical_)) continue;
        Rect c = content->WorldRect();
        Rect v = view->WorldRect();
        float hidden = Extent(c, axis) - Extent(v, axis);
        if (hidden <= 0) continue;  // all of it is in view: nothing to scroll
        // The content's lower edge may go from the view's lower edge down by the hidden part.
        const float wanted = Min(c, axis) + Along(screenDelta, axis);
        float newMin = std::clamp(wanted, Min(v, axis) - hidden, Min(v, axis));
        // With the lower edge at -10 below a view at 0, a delta of 30 wants 20 but is held at 0:
        // the content moves 10, and this axis loses its velocity.
        if (newMin != wanted) (axis == 0 ? blocked.x : blocked.y) = 1;
        float distance = newMin - Min(c, axis);
        if (distance != 0) {
            Shift(*content, axis, distance);
            moved = true;
        }
    }
    if (blocked.x != 0) velocity_.x = 0;
    if (blocked.y != 0) velocity_.y = 0;
    if (moved) Changed();
}

void ScrollRect::LateUpdate()
{
    auto* engine = Engine::Current();
    const double dt = engine ? engine->GetTime().UnscaledDeltaTime() : 0;
    // Guards the division below. The drag distance is kept, so it counts towards the next frame in
    // which time passes.
    if (dt <= 0) return;
    if (dragging_) {
        // The drag's speed, smoothed over a few frames.
        const Vec2 now = dragSinceFrame_ / static_cast<float>(dt);
        // The weight grows with the frame time: 0.2 at 0.02 seconds, and the new speed entirely
        // from 0.1 seconds on. Holding the pointer still lets the velocity fade, since the drag
        // distance is then zero.
        velocity_ = velocity_ + (now - velocity_) * std::min(1.0f, static_cast<float>(dt) * 10.0f);
        dragSinceFrame_ = {};
        return;
    }
    if (velocity_ == Vec2{}) return;
    if (!inertia_) {
        velocity_ = {};
        return;
    }
    // Raising the rate to the frame time makes the decay independent of the frame rate: two half
    // seconds at 0.135 each multiply by about 0.367, together 0.135 again.
    velocity_ = velocity_ * static_cast<float>(std::pow(decelerationRate_, dt));
    // Multiplying only approaches zero, so this cutoff is what ends the glide.
    if (std::abs(velocity_.x) < 1) velocity_.x = 0;
    if (std::abs(velocity_.y) < 1) velocity_.y = 0;
    MoveContent({horizontal_ ? velocity_.x * static_cast<float>(dt) : 0, vertical_ ? velocity_.y * static_cast<float>(dt) : 0});
}

void ScrollRect::Changed() { onValueChanged_.Invoke(Vec2{HorizontalNormalizedPosition(), VerticalNormalizedPosition()}); }

void ScrollRect::OnBeginDrag(const PointerEventData&)
{
    dragging_ = true;
    velocity_ = {};
    dragSinceFrame_ = {};
}

void ScrollRect::OnDrag(const PointerEventData& data)
{
    if (!dragging_) return;
    dragSinceFrame_ = dragSinceFrame_ + data.delta;
    MoveContent(data.delta);
}

// The velocity is left in place for the next LateUpdate, which glides on with it or drops it,
// depending on inertia.
void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

}  // namespace engine::ui
