#pragma once
// The menu frame of the persistent scene.

#include "engine/core/Component.h"

class MenuRoot : public engine::Component {
public:
    void EnableMenuLayer() { enabled_ = true; }
    void DisableMenuLayer() { enabled_ = false; }
    bool IsMenuLayerEnabled() const { return enabled_; }

private:
    bool enabled_ = false;
};
