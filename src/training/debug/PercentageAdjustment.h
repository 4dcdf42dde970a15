#pragma once
// A tester's designated result: PercentageAdjustment is a 0..100 percent
// stepper (steps of 1 and 10, each button switched off at its end), and
// DesignatingTrainingResults puts it behind a toggle. While the toggle is on,
// the mini-game hands the designated share to the result screen in place of
// the counted one (MiniGameDebug does that on a regular start).
//
//   auto* results = Training::BuildDesignatingTrainingResults(panel, {200, 0});
//   results->Initialize();               // once: it adds the button handlers
//   if (results->Toggle()->IsOn()) share = results->GetPercentage();

#include <array>
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
class Text;
class Toggle;
}  // namespace engine::ui

class PercentageAdjustment : public engine::Component {
public:
    static constexpr int TIMING_MAX_VALUE = 100;
    static constexpr int TIMING_MIN_VALUE = 0;
    static constexpr float TIMING_SLIDER_SMALL_VALUE = 1.0f;
    static constexpr float TIMING_SLIDER_LARGE_VALUE = 10.0f;

    /* SET BY THE SCENE */
    std::string unit = "%";
    engine::Ref<engine::ui::Text> valueText;
    std::array<engine::Ref<engine::ui::Button>, 2> plusButton;   // steps of 1 and 10
    std::array<engine::Ref<engine::ui::Button>, 2> minusButton;  // steps of 1 and 10

    int CurrentValue() const { return currentValue; }
    void SetCurrentValue(int value) { currentValue = value; }
    static constexpr int MaxValue() { return TIMING_MAX_VALUE; }
    static constexpr int MinValue() { return TIMING_MIN_VALUE; }

    // Brings the value into 0..100, sets the buttons and the label, and adds
    // the four click handlers (each call adds them again: call it once).
    void Initialize();
    void SmallValuePlusButton();
    void LargeValuePlusButton();
    void SmallValueMinusButton();
    void LargeValueMinusButton();

private:
    void AfterPlus();
    void AfterMinus();
    void UpdateText();

    int currentValue = 0;
};

class DesignatingTrainingResults : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::SceneObject> percentageAdjustmentObj;
    engine::Ref<PercentageAdjustment> percentageAdjustment;

    engine::ui::Toggle* Toggle() const { return toggle.Get(); }
    // The stepper set up, the toggle off and the stepper hidden.
    void Initialize();
    // Shows the stepper exactly while the toggle is on.
    void OnToggleChanged();
    float GetPercentage() const;
};
