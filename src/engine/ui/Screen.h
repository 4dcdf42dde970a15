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
//
// A DeviceProfile is one phone's screen: tests and headless runs apply one
// of DeviceProfiles::All() (or their own) to see a layout on that phone.
//
//   engine::ui::Screen::Apply(engine::ui::DeviceProfiles::TallNotch);

#include <span>
#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {

// A device's screen: portrait size in pixels, safe area (lower-left origin)
// and density (0: the device does not report one).
struct DeviceProfile {
    std::string_view name;
    int width = 0;
    int height = 0;
    Rect safeArea;
    float dpi = 0;
};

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
    // Size, safe area and density of the profile.
    static void Apply(const DeviceProfile& profile);
};

namespace DeviceProfiles {
// 16:9, the reference phone: no cut-outs.
inline constexpr DeviceProfile Standard{"standard 16:9", 1080, 1920, {0, 0, 1080, 1920}, 420};
// 20:9 with a camera notch: 100 px at the top are unsafe.
inline constexpr DeviceProfile TallNotch{"tall 20:9 with a notch", 1080, 2400, {0, 0, 1080, 2300}, 400};
// 20:9 without cut-outs.
inline constexpr DeviceProfile Tall{"tall 20:9", 1080, 2400, {0, 0, 1080, 2400}, 400};
// 19.5:9 with a notch at the top (141 px) and a home bar at the bottom (102 px).
inline constexpr DeviceProfile TallNotchHomeBar{"tall 19.5:9 with a notch and a home bar", 1170, 2532,
                                                {0, 102, 1170, 2289}, 460};
// A 4:3 tablet: wider than the reference.
inline constexpr DeviceProfile Wide{"wide 4:3 tablet", 1536, 2048, {0, 0, 1536, 2048}, 320};
// A small phone that reports no density.
inline constexpr DeviceProfile NoDpi{"16:9 reporting no dpi", 720, 1280, {0, 0, 720, 1280}, 0};

std::span<const DeviceProfile> All();
}  // namespace DeviceProfiles

}  // namespace engine::ui
