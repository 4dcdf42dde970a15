/*
 * Keeps the process-wide rendering values in one static State. Setters bring a value into range
 * before storing it, and Reset assigns a fresh default State.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

struct State {
    float renderScale = 1;
    int vSyncCount = RenderSettings::kDefaultVSyncCount;
    int targetFrameRate = RenderSettings::kDefaultTargetFrameRate;
};

State& Values()
{
    // Built on the first call, so it is ready even during static initialisation.
    static State state;
    return state;
}

}  // namespace

float RenderSettings::RenderScale() { return Values().renderScale; }

void RenderSettings::SetRenderScale(float scale)
{
    // Comparisons with NaN are false, so clamp would let it through.
    if (std::isnan(scale)) return;
    Values().renderScale = std::clamp(scale, kMinRenderScale, kMaxRenderScale);
}

int RenderSettings::VSyncCount() { return Values().vSyncCount; }
void RenderSettings::SetVSyncCount(int count) { Values().vSyncCount = std::max(count, 0); }
int RenderSettings::TargetFrameRate() { return Values().targetFrameRate; }
void RenderSettings::SetTargetFrameRate(int rate) { Values().targetFrameRate = rate > 0 ? rate : kDefaultTargetFrameRate; }
void RenderSettings::Reset() { Values() = State{}; }

}  // namespace engine::render
