#pragma once
// RectTransform: the rectangle of a UI object, laid out inside its parent's.
//
// The rectangle is given as the engine's canvas UI gives it: two anchors
// (fractions of the parent's rectangle), a pivot (a fraction of the own
// rectangle), a size delta (what the size adds to the anchors' span) and an
// anchored position (where the pivot sits relative to the anchors' point).
//
//   size            = (anchorMax - anchorMin) × parentSize + sizeDelta
//   pivot in parent = lerp(anchorMin, anchorMax, pivot) × parentSize + anchoredPosition
//
// A root canvas (a Canvas with no canvas above it) takes the whole screen,
// whatever its own values. World coordinates are screen pixels, origin at the
// lower-left corner. The object's Transform contributes its local scale;
// its local position and rotation play no part in the layout (the anchored
// position stands for them), and rotated rectangles are not modelled.
//
// Sibling order is the owner's child order: later siblings draw over earlier
// ones (see EventSystem.h for the whole drawing order).

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class RectTransform : public Component {
public:
    /* LAYOUT VALUES (defaults: centred 100 × 100) */
    Vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetAnchors(Vec2 min, Vec2 max)
    {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { pivot_ = v; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }
    // Anchors at the parent's corners, no offsets: the parent's whole rectangle.
    void Stretch();

    /* COMPUTED */
    // The rectangle in its own space: the pivot at the origin.
    Rect GetRect() const;
    Vec2 Size() const { return LocalSize(); }
    // The rectangle on the screen.
    Rect WorldRect() const;
    // Lower-left, upper-left, upper-right, lower-right, in screen pixels (z 0).
    std::array<Vec3, 4> GetWorldCorners() const;
    bool ContainsScreenPoint(Vec2 point) const { return WorldRect().Contains(point); }

    /* TREE */
    // The nearest RectTransform above this object; nullptr at the top.
    RectTransform* ParentRect() const;
    // Moves the object under `parent` (nullptr: a root of its scene), last
    // among the siblings. The layout values are kept as they are.
    bool SetParent(RectTransform* parent);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

private:
    struct Placement {
        Vec2 pivot;  // the pivot on the screen
        Vec2 scale;  // the accumulated scale
        Vec2 size;   // in own units
    };
    Placement Place() const;
    Vec2 LocalSize() const { return Place().size; }
    bool IsRootCanvas() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine::ui
