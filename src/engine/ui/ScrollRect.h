#pragma once
// ScrollRect: a content rectangle moved inside a viewport by dragging, kept
// from leaving the viewport uncovered (clamped movement, no inertia).
//
// The normalized position runs from 0 to 1 along each axis: vertically 1
// shows the content's top, 0 its bottom; horizontally 0 its left edge, 1 its
// right edge. Content no larger than the viewport reads 0 or 1 as the
// engine's canvas UI reads it, and setting a position then aligns the
// content's lower (left) edge with the viewport's.

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    /* PARTS */
    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = Ref<RectTransform>(content); }
    // The visible area; the scroll rect's own rectangle when not set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = Ref<RectTransform>(viewport); }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }

    /* POSITION */
    float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    // Raised with (horizontal, vertical) when a drag or a setter moves the content.
    Event<Vec2>& OnValueChanged() { return onValueChanged_; }
    bool IsDragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

private:
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    // Moves the content by a screen distance along the enabled axes, clamped.
    void MoveContent(Vec2 screenDelta);
    void Changed();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool dragging_ = false;
    Event<Vec2> onValueChanged_;
};

}  // namespace engine::ui
