#include "engine/render/SpriteRenderer.h"

namespace engine::render {

Bounds SpriteRenderer::LocalBounds() const
{
    if (!sprite) return {};
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    Vec2 size = sprite->Size() / ppu;
    return {{0, 0, 0}, {size.x / 2, size.y / 2, 0}};
}

}  // namespace engine::render
