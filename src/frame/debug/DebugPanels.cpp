/*
 * Drives two debug panels: one presets its date entry to the current time and its span entry to
 * zero, then rewrites the clock text every frame, and the other requests a frame rate and measures
 * the one reached.
 */
#include "frame/debug/DebugPanels.h"

#include <chrono>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/tasks/Scheduler.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/DateTime.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "frame/debug/DebugInputDate.h"

void DebugTimeSetting::Start()
{
    if (auto* date = owInputDate.Get()) date->SetDateTime(engine::DateTime::Now());  // the device's local time
    if (auto* span = additiveInputTimeSpan.Get()) span->SetTimeSpan(std::chrono::seconds(0));
}

void DebugTimeSetting::Update()
{
    if (auto* text = getDateTimeResultText.Get()) text->SetText("取得時刻 = " + Common::GetDateTime().ToString());
}

void FpsDisplay::Awake() { engine::render::RenderSettings::SetTargetFrameRate(setFps); }

void FpsDisplay::Start()
{
    frameCount_ = 0;
    prevTime_ = 0;
}

void FpsDisplay::Update()
{
    if (!engine::Engine::Current()) return;
    ++frameCount_;
    double now = engine::Now(engine::DelayType::Realtime);
    // Averages over at least half a second to keep the number steady: 30 frames in 0.5 seconds
    // give 60. Between measurements fps_ keeps its last value.
    if (now - prevTime_ >= 0.5) {
        fps_ = static_cast<float>(frameCount_ / (now - prevTime_));
        frameCount_ = 0;
        prevTime_ = now;
    }
}

std::string FpsDisplay::Label() const { return fmt::format("{}", fps_); }
