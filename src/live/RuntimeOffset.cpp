/*
 * Turns two corner insets into the size and pivot position that the rect transform takes, once at
 * start; an object without a rect transform is left alone.
 */
#include "live/RuntimeOffset.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

void RuntimeOffset::Start()
{
    auto* rect = Owner()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // The lower-left offset from the anchors is runtimeOffsetMin, the
    // upper-right one -runtimeOffsetMax.
    const engine::Vec2 lowerLeft = runtimeOffsetMin;
    const engine::Vec2 upperRight = engine::Vec2{} - runtimeOffsetMax;
    const engine::Vec2 size = upperRight - lowerLeft;
    const engine::Vec2 pivot = rect->Pivot();
    rect->SetSizeDelta(size);
    // With min (10, 20), max (30, 40) and a centred pivot, size is (-40, -60) and the position
    // (-10, -10).
    rect->SetAnchoredPosition({lowerLeft.x + size.x * pivot.x, lowerLeft.y + size.y * pivot.y});
}
