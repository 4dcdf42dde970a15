/*
 * Computes the vertical field of view from the screen's aspect and applies it to the camera. The
 * stored screen size lets Update recompute only after a change.
 */
#include "ui/FieldOfViewSetting.h"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Screen.h"

float FieldOfViewSetting::FieldOfViewFor(int w, int h)
{
    // No aspect to speak of without a screen: the 16:9 view.
    if (w < 1 || h < 1) return defaultFieldOfView;
    float aspect = static_cast<float>(h) / static_cast<float>(w);
    if (!(aspect > defaultAspect)) return defaultFieldOfView;
    constexpr float tanHalfDefault = 0.41421357f;  // tan 22.5 degrees
    // Scaling the tangent of the half angle keeps the horizontal view. A 1080 x 2400 screen has
    // the aspect 2.222, 1.25 times the default, which gives about 54.7 degrees.
    return 2 * std::atan(aspect / defaultAspect * tanHalfDefault) * 180.0f / std::numbers::pi_v<float>;
}

void FieldOfViewSetting::SetCameraFieldOfView()
{
    screenHeight = engine::ui::Screen::Height();
    screenWidth = engine::ui::Screen::Width();
    if (auto* camera = gameCamera.Get()) camera->fieldOfView = FieldOfViewFor(screenWidth, screenHeight);
}

void FieldOfViewSetting::Start()
{
    screenHeight = engine::ui::Screen::Height();
    screenWidth = engine::ui::Screen::Width();
    // The camera must be looked up before SetCameraFieldOfView, which skips an empty reference.
    gameCamera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    SetCameraFieldOfView();
}

void FieldOfViewSetting::Update()
{
    if (engine::ui::Screen::Width() != screenWidth || engine::ui::Screen::Height() != screenHeight)
        SetCameraFieldOfView();
}
