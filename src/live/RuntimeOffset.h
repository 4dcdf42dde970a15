#pragma once
// RuntimeOffset: insets a UI element from its anchors when its scene starts:
// the lower-left corner by runtimeOffsetMin, the upper-right corner by
// runtimeOffsetMax (both in canvas units, set by the scene).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RuntimeOffset : public engine::Component {
public:
    engine::Vec2 runtimeOffsetMax;
    engine::Vec2 runtimeOffsetMin;

protected:
    void Start() override;
};
