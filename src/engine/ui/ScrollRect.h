#pragma once
// ScrollRect: a content rectangle moved inside a viewport by dragging, kept
// from leaving the viewport uncovered (clamped movement), that glides on
// after a drag (inertia) and slows down by the deceleration rate.
//
// Velocity is in screen pixels a second along each axis. While dragging it
// follows the drag. After the drag, with inertia on (off by default), the
// content keeps moving at it and it shrinks by decelerationRate each second
// (0.135: to 13.5 % in a second; 0 stops at once); below 1 pixel a second it
// is 0. Without inertia it is 0 once the drag ends. Reaching an end stops the
// movement along that axis. Elasticity (seconds) is kept for the owner to
// read and set: the content never overshoots an end here.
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

    /* MOVEMENT */
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float value) { decelerationRate_ = value < 0 ? 0 : value; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value < 0 ? 0 : value; }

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

protected:
    void LateUpdate() override;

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
    Vec2 velocity_;
    Vec2 dragSinceFrame_;  // drag distance since the last frame
    bool inertia_ = false;
    float decelerationRate_ = 0.135f;
    float elasticity_ = 0.1f;
    Event<Vec2> onValueChanged_;
};

}  // namespace engine::ui
