#pragma once
// BgCoverUI: four cover bars of the canvas that fill the screen outside a
// background sprite of the 3D scene, so that nothing shows beside the
// picture on a screen of another aspect. Sized once, when it starts, from
// where the camera shows the sprite's corners.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
namespace render {
class SpriteRenderer;
}
namespace ui {
class CanvasScaler;
class RectTransform;
}  // namespace ui
}  // namespace engine

class BgCoverUI : public engine::Component {
public:
    /* SET BY THE SCENE (each bar may be absent) */
    engine::Ref<engine::render::SpriteRenderer> sprite;
    engine::Ref<engine::Camera> targetCamera;
    engine::Ref<engine::ui::RectTransform> top;
    engine::Ref<engine::ui::RectTransform> bottom;
    engine::Ref<engine::ui::RectTransform> left;
    engine::Ref<engine::ui::RectTransform> right;
    // Looked up in the parents when not set.
    engine::Ref<engine::ui::CanvasScaler> scaler;

    void Adjust();

protected:
    void Start() override { Adjust(); }
};
