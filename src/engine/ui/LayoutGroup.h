#pragma once
// HorizontalLayoutGroup: places the active children side by side, centred in
// the group's rectangle, each at its own width (its size delta: the layout
// puts the children's horizontal anchors at the centre), with a spacing between them.
// It arranges when enabled and after every frame's updates (LateUpdate), so
// children shown or hidden during a frame are in place by the next one;
// Arrange() does it at once.

#include "engine/core/Component.h"

namespace engine::ui {

class HorizontalLayoutGroup : public Component {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    void Arrange();

protected:
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

private:
    float spacing_ = 0;
};

}  // namespace engine::ui
