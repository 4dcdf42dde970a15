#pragma once
// Makes its image fully transparent when its object is switched off.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

class TouchIconAlphaFixer : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;

protected:
    void OnDisable() override;
};
