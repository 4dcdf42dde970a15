#pragma once
// Small debug panels: the server-corrected clock, a frames-per-second
// display, and two markers without behaviour.

#include <sstream>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
class Toggle;
class Button;
}  // namespace engine::ui
class DebugInputDate;

class DebugTimeSetting : public engine::Component {
public:
    /* SET BY THE SCENE (the toggles and buttons are not wired) */
    engine::Ref<engine::ui::Toggle> owEnabledToggle;
    engine::Ref<DebugInputDate> owInputDate;
    engine::Ref<engine::ui::Button> owResetButton;
    engine::Ref<engine::ui::Button> owApplyButton;
    engine::Ref<engine::ui::Toggle> additiveEnabledToggle;
    engine::Ref<DebugInputDate> additiveInputTimeSpan;
    engine::Ref<engine::ui::Button> additiveResetButton;
    engine::Ref<engine::ui::Button> additiveApplyButton;
    engine::Ref<engine::ui::Text> getDateTimeResultText;

    void ApplyDateTime() {}

protected:
    void Start() override;
    void Update() override;
};

class FpsDisplay : public engine::Component {
public:
    int setFps = 60;
    float Fps() const { return fps_; }
    // The label the immediate-mode overlay draws.
    std::string Label() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int frameCount_ = 0;
    double prevTime_ = 0;
    float fps_ = 0;
};

class ScreenAdjustmentDebug : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    std::ostringstream stringBuilder;
};

class TouchBlockRegionDebug : public engine::Component {};
