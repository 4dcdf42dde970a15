/*
 * Keeps the static set of registered components and turns it into values written to
 * RenderSettings. Add and Remove work in the same order: change the set, write the lowest scale
 * over it, then move the counter, whose setter writes vertical sync and frame rate. The defaults
 * have to be read before the first of these writes, so Add and SetCounter check for that
 * themselves.
 */
#include "ui/ScreenAdjustment.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"

using engine::render::RenderSettings;

void ScreenAdjustment::RecordDefaults()
{
    defaultRenderScale = RenderSettings::RenderScale();
    defaultVSyncCount = RenderSettings::VSyncCount();
    defaultTargetFrameRate = RenderSettings::TargetFrameRate();
    defaultsRecorded = true;
}

void ScreenAdjustment::Start()
{
    // With registrations in force the settings are the adjusted ones.
    if (applyScreenAdjustments.empty()) RecordDefaults();
}

void ScreenAdjustment::Add(ApplyScreenAdjustment* c)
{
    if (!c) return;
    if (!defaultsRecorded) RecordDefaults();
    // A second registration leaves before the counter moves; otherwise one Remove could not bring
    // it back to 0.
    if (std::find(applyScreenAdjustments.begin(), applyScreenAdjustments.end(), c) != applyScreenAdjustments.end())
        return;
    applyScreenAdjustments.push_back(c);
    // The search starts from c's own scale, not the default: with a default of 0.8, a lone c
    // asking for 1 gives 1.
    SetRenderScale(GetMinRenderScale(applyScreenAdjustments, c->RenderScale()));
    SetCounter(counter + 1);
}

void ScreenAdjustment::Remove(ApplyScreenAdjustment* c)
{
    auto it = std::find(applyScreenAdjustments.begin(), applyScreenAdjustments.end(), c);
    if (it == applyScreenAdjustments.end()) return;
    applyScreenAdjustments.erase(it);
    // With the set now empty, the start value comes back unchanged, which restores the default.
    SetRenderScale(GetMinRenderScale(applyScreenAdjustments, defaultRenderScale));
    SetCounter(counter - 1);
}

void ScreenAdjustment::SetCounter(int value)
{
    if (!defaultsRecorded) RecordDefaults();
    counter = std::max(value, 0);
    if (counter != 0) {
        RenderSettings::SetVSyncCount(vSyncCount);
        RenderSettings::SetTargetFrameRate(targetFrameRate);
    } else {
        RenderSettings::SetVSyncCount(defaultVSyncCount);
        RenderSettings::SetTargetFrameRate(defaultTargetFrameRate);
    }
}

float ScreenAdjustment::GetMinRenderScale(const std::vector<ApplyScreenAdjustment*>& set, float renderScale)
{
    float lowest = renderScale;
    for (auto* c : set)
        if (c) lowest = std::min(lowest, c->RenderScale());
    return lowest;
}

void ScreenAdjustment::SetRenderScale(float scale) { RenderSettings::SetRenderScale(scale); }

void ScreenAdjustment::Reset()
{
    applyScreenAdjustments.clear();
    counter = 0;
    defaultTargetFrameRate = 0;
    defaultVSyncCount = 0;
    defaultRenderScale = 0;
    defaultsRecorded = false;
}
