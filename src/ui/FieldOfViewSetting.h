#pragma once
// FieldOfViewSetting: on screens taller than 16:9, widens the vertical field
// of view of the 3D camera on its object so that the horizontal view stays
// that of a 16:9 screen; 45 degrees otherwise. Applied when it starts and
// again whenever the screen's size changes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class FieldOfViewSetting : public engine::Component {
public:
    static constexpr int width = 1080;
    static constexpr int height = 1920;
    static constexpr float defaultAspect = 1.7777778f;  // 16 / 9
    static constexpr float defaultFieldOfView = 45;

    // The vertical field of view for a screen of w × h pixels.
    static float FieldOfViewFor(int w, int h);
    void SetCameraFieldOfView();

    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Camera> gameCamera;
    int screenHeight = 0;
    int screenWidth = 0;
};
