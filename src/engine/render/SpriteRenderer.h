#pragma once
// SpriteRenderer: a sprite drawn in the 3D scene, on its object's transform.
// Its sprite is `pixelsPerUnit` pixels per world unit and centred on the
// object's origin, flat in the object's x-y plane, tinted by `color`.
//
// Draw order of scene sprites and lines: by sorting order (higher draws
// above), where a SortingGroup on the object or an ancestor puts the whole
// group at the group's order and the renderer's own order sorts inside it.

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
    int sortingOrder = 0;       // higher draws above

    // The sprite's box in the object's own space; a zero box without a sprite.
    Bounds LocalBounds() const;
};

// Sorts everything drawn below its object as one unit at `sortingOrder`.
class SortingGroup : public Component {
public:
    int sortingOrder = 0;
};

// The order a scene renderer on `object` draws at: (group order, own order),
// where the group is the nearest enabled SortingGroup at or above the object
// (0 without one).
struct DrawOrder {
    int group = 0;
    int order = 0;
    constexpr auto operator<=>(const DrawOrder&) const = default;
};
DrawOrder DrawOrderOf(const SceneObject* object, int ownOrder);

}  // namespace engine::render
