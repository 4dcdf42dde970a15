#pragma once
// SpriteRenderer: a sprite drawn in the 3D scene, on its object's transform.
// Its sprite is `pixelsPerUnit` pixels per world unit and centred on the
// object's origin, flat in the object's x-y plane, its pixels multiplied by
// `color` (white: as they are).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine::render {

class SpriteRenderer : public Component {
public:
    std::shared_ptr<const ui::Sprite> sprite;
    float pixelsPerUnit = 100;  // values of 0 or less count as 100
    Color color = Color::White();

    // The sprite's box in the object's own space; a zero box without a sprite.
    Bounds LocalBounds() const;
};

}  // namespace engine::render
