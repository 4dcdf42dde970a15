#pragma once
// Screen: the size of the display in pixels, its safe area and its density.
//
// Headless runs and tests set these themselves; a window backend sets them
// from the window. The values are process-wide, as the phone's screen is:
// a test that changes them calls Screen::Reset() (or sets them) first.
//
//   engine::ui::Screen::SetSize(1080, 1920);
//   engine::ui::Screen::SetSafeArea({0, 102, 1080, 1716});
//   auto area = engine::ui::Screen::SafeArea();
//
// Screen coordinates have their origin at the lower-left corner; y grows
// upwards. Root canvases take the whole screen (see RectTransform.h).

#include "engine/core/Math.h"

namespace engine::ui {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 420.0f;

    /* READING */
    static int Width();
    static int Height();
    static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    // The part of the screen not covered by notches and rounded corners, in
    // pixels. The whole screen unless set.
    static Rect SafeArea();
    // Dots per inch; 0 when the device does not say.
    static float Dpi();

    /* SETTING (backends and tests) */
    // Sizes below 1 are taken as 1. A safe area set earlier is clipped to the
    // new screen; with none set, it follows the screen.
    static void SetSize(int width, int height);
    // Clipped to the screen.
    static void SetSafeArea(Rect area);
    static void SetDpi(float dpi);
    // Back to 1080 × 1920, full safe area, 420 dpi.
    static void Reset();
};

}  // namespace engine::ui
