#pragma once
// HorizontalLayoutGroup and VerticalLayoutGroup: place the active children
// side by side (left to right) or one below the other (top to bottom),
// centred in the group's rectangle (or from its start or end, inside its
// padding), each at its own size along the axis (its size delta: the layout
// puts the children's anchors on that axis at the centre), with a spacing
// between them. A group that fits its children takes their length (with the
// padding) as its own size along the axis: the content of a scrolling list.
// They arrange when enabled and after every frame's updates (LateUpdate), so
// children shown or hidden during a frame are in place by the next one;
// Arrange() does it at once.
//
//   auto* row = content->AddComponent<engine::ui::HorizontalLayoutGroup>();
//   row->SetSpacing(14);
//   row->SetChildAlignment(engine::ui::LayoutGroup::Alignment::Start);
//   row->SetPadding(10, 10);
//   row->SetFitsChildren(true);

#include "engine/core/Component.h"

namespace engine::ui {

class LayoutGroup : public Component {
public:
    // Along the axis: Start is the left (horizontal) or the top (vertical) end.
    enum class Alignment { Start, Center, End };

    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    void SetChildAlignment(Alignment alignment) { alignment_ = alignment; }
    // Space kept free at the start and at the end of the axis.
    void SetPadding(float start, float end) { paddingStart_ = start, paddingEnd_ = end; }
    void SetFitsChildren(bool fits) { fitsChildren_ = fits; }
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
    Alignment alignment_ = Alignment::Center;
    float paddingStart_ = 0, paddingEnd_ = 0;
    bool fitsChildren_ = false;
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
