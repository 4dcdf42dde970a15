/*
 * Stores a line's points and blends its colour. Point access is checked against the current count,
 * so set the count before the points.
 */
#include "engine/render/LineRenderer.h"

namespace engine::render {

void LineRenderer::SetPositionCount(int count) { positions_.resize(count < 0 ? 0 : static_cast<size_t>(count)); }

void LineRenderer::SetPosition(int index, Vec3 position)
{
    if (index < 0 || index >= PositionCount()) return;
    positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= PositionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

Color LineRenderer::ColorAt(float fraction) const
{
    // Clamping first gives the end colours outside 0..1; alpha 1 to 0 at 0.25 gives 0.75.
    float t = Clamp01(fraction);
    return {Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t), Lerp(startColor.b, endColor.b, t),
            Lerp(startColor.a, endColor.a, t)};
}

}  // namespace engine::render
