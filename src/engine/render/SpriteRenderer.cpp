/*
 * Gives a scene sprite its local box and its draw-order key from sorting groups.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine::render {

Bounds SpriteRenderer::LocalBounds() const
{
    if (!sprite) return {};
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    Vec2 size = sprite->Size() / ppu;
    // Bounds takes half sizes: 200x100 pixels at 100 per unit gives (1, 0.5, 0).
    return {{0, 0, 0}, {size.x / 2, size.y / 2, 0}};
}

DrawOrder DrawOrderOf(const SceneObject* object, int ownOrder)
{
    for (auto* o = object; o; o = o->Parent())
        if (auto* group = o->GetComponent<SortingGroup>(); group && group->IsEnabled())
            return {group->sortingOrder, ownOrder};
    return {0, ownOrder};
}

}  // namespace engine::render
