#pragma once
// LineRenderer: a polyline drawn in the 3D scene through per-point positions,
// its colour running from `startColor` at the first point to `endColor` at
// the last, and its width from `startWidth` to `endWidth`. Points are in world
// space unless `useWorldSpace` is off (then in the object's own space).
//
//   line->SetPositionCount(2);
//   line->SetPosition(0, a);
//   line->SetPosition(1, b);
//   line->startColor = line->endColor = {1, 1, 1, 0.5f};
//
// Setting points does not allocate once the count is set.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

class LineRenderer : public Component {
public:
    /* POINTS */
    int PositionCount() const { return static_cast<int>(positions_.size()); }
    // New points are at the origin; a negative count counts as 0.
    void SetPositionCount(int count);
    // Index outside 0..count-1: nothing.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    const std::vector<Vec3>& Positions() const { return positions_; }

    /* LOOK */
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    int sortingOrder = 0;     // as SpriteRenderer's
    bool useWorldSpace = true;

    // The colour at a fraction 0..1 of the line's length (by point index).
    Color ColorAt(float fraction) const;

private:
    std::vector<Vec3> positions_;
};

}  // namespace engine::render
