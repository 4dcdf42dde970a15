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
// whatever its own values: Screen::Size() / its CanvasScaler's factor units,
// each drawn as that many pixels (one without a scaler). World coordinates
// are screen pixels, origin at the lower-left corner. The object's Transform contributes its local scale;
// its local position and rotation play no part in the layout (the anchored
// position stands for them), and rotated rectangles are not modelled.
//
// Sibling order is the owner's child order: later siblings draw over earlier
// ones (see EventSystem.h for the whole drawing order).
//
// Layout components that set a rectangle's values record which ones they
// control in a DrivenRectTransformTracker (below); a rectangle tells which
// of its values are controlled and by whom, and Clear gives them back.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

// The values of a rectangle that a layout component controls (flags).
enum class DrivenTransformProperties : uint32_t {
    None = 0,
    AnchoredPositionX = 1u << 1,
    AnchoredPositionY = 1u << 2,
    AnchorMinX = 1u << 8,
    AnchorMinY = 1u << 9,
    AnchorMaxX = 1u << 10,
    AnchorMaxY = 1u << 11,
    SizeDeltaX = 1u << 12,
    SizeDeltaY = 1u << 13,
    PivotX = 1u << 14,
    PivotY = 1u << 15,
    AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
    Anchors = AnchorMinX | AnchorMinY | AnchorMaxX | AnchorMaxY,
    SizeDelta = SizeDeltaX | SizeDeltaY,
    Pivot = PivotX | PivotY,
};
constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b)
{
    return static_cast<DrivenTransformProperties>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr DrivenTransformProperties operator&(DrivenTransformProperties a, DrivenTransformProperties b)
{
    return static_cast<DrivenTransformProperties>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
// True when every flag of `wanted` is in `set`.
constexpr bool HasAll(DrivenTransformProperties set, DrivenTransformProperties wanted)
{
    return (set & wanted) == wanted;
}

class RectTransform : public Component {
public:
    enum class Edge {
        Left,    // x = 0 of the parent
        Right,   // x = 1
        Bottom,  // y = 0
        Top,     // y = 1
    };
    enum class Axis {
        Horizontal,  // x
        Vertical,    // y
    };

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
    // Anchors both ends of one axis to a parent edge and places the rectangle
    // `inset` units inside that edge, `size` units long on that axis. The
    // other axis keeps its values.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Makes the rectangle `size` units long on the axis, keeping its anchors
    // (the size delta takes up what the anchors' span does not give).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /* COMPUTED */
    // The rectangle in its own space: the pivot at the origin.
    Rect GetRect() const;
    Vec2 Size() const { return LocalSize(); }
    // The rectangle on the screen.
    Rect WorldRect() const;
    // Lower-left, upper-left, upper-right, lower-right, in screen pixels (z 0).
    std::array<Vec3, 4> GetWorldCorners() const;
    bool ContainsScreenPoint(Vec2 point) const { return WorldRect().Contains(point); }
    // A screen point in this rectangle's own space (the pivot at the origin).
    Vec2 InverseTransformPoint(Vec2 screenPoint) const;

    /* TREE */
    // The nearest RectTransform above this object; nullptr at the top.
    RectTransform* ParentRect() const;
    // The RectTransform of the topmost object of this object's hierarchy
    // (itself at the top); nullptr when that object has none.
    RectTransform* RootRect() const;
    // Moves the object under `parent` (nullptr: a root of its scene), last
    // among the siblings. The layout values are kept as they are.
    bool SetParent(RectTransform* parent);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    /* CONTROLLED VALUES */
    DrivenTransformProperties DrivenProperties() const { return driven_; }
    // The component that controls them; empty when none does.
    ObjectId DrivenBy() const { return drivenBy_; }

private:
    friend class DrivenRectTransformTracker;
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
    DrivenTransformProperties driven_ = DrivenTransformProperties::None;
    ObjectId drivenBy_;
};

// The record of the rectangle values a layout component controls. Add marks
// them on the rectangle; Clear gives every recorded rectangle back (none of
// its values controlled) and forgets them. The values themselves stay.
class DrivenRectTransformTracker {
public:
    void Add(const Object* driver, RectTransform* rect, DrivenTransformProperties properties);
    void Clear();
    size_t Count() const { return tracked_.size(); }

private:
    std::vector<Ref<RectTransform>> tracked_;
};

// The box around the rectangle of `child` and those of its active
// descendants, in the space of `root` (its pivot at the origin; z 0).
// A zero box when either is missing.
Bounds CalculateRelativeRectTransformBounds(const RectTransform* root, const RectTransform* child);

}  // namespace engine::ui
