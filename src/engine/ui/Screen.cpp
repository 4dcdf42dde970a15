/*
 * Holds the process-wide screen size, safe area and density in one state object, created on first
 * use. The setters correct their input before storing it, so the size stays at least 1 by 1 and
 * the density does not go below zero.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <optional>

namespace engine::ui {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    std::optional<Rect> safeArea;  // none: the whole screen
    float dpi = Screen::kDefaultDpi;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}

Rect ClipToScreen(Rect r)
{
    auto& s = State();
    float x0 = std::clamp(r.x, 0.0f, static_cast<float>(s.width));
    float y0 = std::clamp(r.y, 0.0f, static_cast<float>(s.height));
    // The far edge is clamped from x0 upwards, so the width cannot turn negative: x -50 with width
    // 200 gives 0 to 150, and an area wholly outside shrinks to zero width.
    float x1 = std::clamp(r.x + std::max(r.width, 0.0f), x0, static_cast<float>(s.width));
    float y1 = std::clamp(r.y + std::max(r.height, 0.0f), y0, static_cast<float>(s.height));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }

Rect Screen::SafeArea()
{
    auto& s = State();
    if (s.safeArea) return *s.safeArea;
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetSize(int width, int height)
{
    auto& s = State();
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    // Clipping is one-way: enlarging the screen later does not bring back the part cut off here.
    if (s.safeArea) s.safeArea = ClipToScreen(*s.safeArea);
}

void Screen::SetSafeArea(Rect area) { State().safeArea = ClipToScreen(area); }
void Screen::SetDpi(float dpi) { State().dpi = std::max(dpi, 0.0f); }
void Screen::Reset() { State() = ScreenState{}; }

void Screen::Apply(const DeviceProfile& profile)
{
    State().safeArea.reset();
    SetSize(profile.width, profile.height);
    // Must follow SetSize, because clipping uses the current size; on a screen still 1920 high, a
    // 2300 high area would be cut short.
    SetSafeArea(profile.safeArea);
    SetDpi(profile.dpi);
}

namespace DeviceProfiles {
std::span<const DeviceProfile> All()
{
    static constexpr DeviceProfile all[] = {Standard, TallNotch, Tall, TallNotchHomeBar, Wide, NoDpi};
    return all;
}
}  // namespace DeviceProfiles

}  // namespace engine::ui
