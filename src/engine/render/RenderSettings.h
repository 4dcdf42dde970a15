#pragma once
// RenderSettings: the rendering values a screen may change for the whole
// run, as process-wide values the way the phone's are: the render pipeline's
// render scale, the vertical sync count and the target frame rate.
//
// Headless runs only hold them; a window backend reads them each frame.
// (A camera's field of view is a value of its Camera.) Tests that change
// them call RenderSettings::Reset() first.
//
//   engine::render::RenderSettings::SetRenderScale(0.7f);
//   engine::render::RenderSettings::SetVSyncCount(0);
//   engine::render::RenderSettings::SetTargetFrameRate(60);

namespace engine::render {

class RenderSettings {
public:
    static constexpr float kMinRenderScale = 0.1f;
    static constexpr float kMaxRenderScale = 2.0f;
    static constexpr int kDefaultVSyncCount = 1;
    static constexpr int kDefaultTargetFrameRate = -1;  // the platform's own rate

    // The fraction of the screen's resolution the 3D scene is drawn at
    // (default 1). Kept within kMinRenderScale..kMaxRenderScale; a value that
    // is not a number is ignored, so the scale is never 0.
    static float RenderScale();
    static void SetRenderScale(float scale);
    // Frames to wait for the display per frame: 0 draws without waiting for
    // it (default 1; negative values count as 0).
    static int VSyncCount();
    static void SetVSyncCount(int count);
    // Frames per second to aim at; -1 (or any value of 0 or less) for the
    // platform's own rate (default -1).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int rate);
    // Back to the defaults above.
    static void Reset();
};

}  // namespace engine::render
