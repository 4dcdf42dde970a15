#pragma once
// HorizontalLayoutGroup and VerticalLayoutGroup: place the active children
// side by side (left to right) or one below the other (top to bottom),
// centred in the group's rectangle, each at its own size along the axis (its
// size delta: the layout puts the children's anchors on that axis at the
// centre), with a spacing between them. They arrange when enabled and after
// every frame's updates (LateUpdate), so children shown or hidden during a
// frame are in place by the next one; Arrange() does it at once.
//
// With FitToChildren on, the group's own rectangle takes the children's
// total length along its axis (a scroll view's content growing with its
// rows); its pivot stays where it is.

#include "engine/core/Component.h"

namespace engine::ui {

class LayoutGroup : public Component {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    bool FitToChildren() const { return fit_; }
    void SetFitToChildren(bool fit) { fit_ = fit; }
    void Arrange();

protected:
    enum class Axis {
        Horizontal,  // left to right
        Vertical,    // top to bottom
    };
    explicit LayoutGroup(Axis axis) : axis_(axis) {}
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

private:
    Axis axis_;
    float spacing_ = 0;
    bool fit_ = false;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

}  // namespace engine::ui
