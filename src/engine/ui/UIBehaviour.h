#pragma once
// UIBehaviour: the base of components that lay out their own rectangle.
//
// After every frame's updates (LateUpdate) it compares the size of the
// object's RectTransform with the size it saw last and, when it differs,
// calls OnRectTransformDimensionsChange: the screen was resized or rotated,
// a parent was laid out anew, or a value of the rectangle changed. The first
// look only records the size. A derived class that overrides LateUpdate
// calls UIBehaviour::LateUpdate.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class RectTransform;

class UIBehaviour : public Component {
protected:
    virtual void OnRectTransformDimensionsChange() {}
    void LateUpdate() override;
    // Takes the current size as seen (after a layout of one's own).
    void RememberRectSize();

private:
    std::optional<Vec2> seenSize_;
};

}  // namespace engine::ui
