/*
 * Steps a whole percentage up and down with four buttons and gives it out as a float. Each click
 * changes the value, then AfterPlus or AfterMinus locks the buttons at the end reached, frees the
 * opposite pair and rewrites the label. DesignatingTrainingResults shows these controls only while
 * its toggle is on. Initialize has to run first, because it brings the value into range and
 * connects the buttons.
 */
#include "training/debug/PercentageAdjustment.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/DialogServices.h"

namespace {

template <size_t N>
void SetInteractable(const std::array<engine::Ref<engine::ui::Button>, N>& buttons, bool on)
{
    for (const auto& button : buttons)
        if (auto* b = button.Get()) b->SetInteractable(on);
}

}  // namespace

// Keeps the current value and only pulls it into range. Call it once per object: each call adds
// the click handlers again, and a second set would make one click step twice.
void PercentageAdjustment::Initialize()
{
    if (currentValue < TIMING_MAX_VALUE) {
        SetInteractable(plusButton, true);
    } else {
        currentValue = TIMING_MAX_VALUE;
        SetInteractable(plusButton, false);
    }
    if (currentValue <= TIMING_MIN_VALUE) {
        currentValue = TIMING_MIN_VALUE;
        SetInteractable(minusButton, false);
    } else {
        SetInteractable(minusButton, true);
    }
    UpdateText();
    engine::Ref<PercentageAdjustment> self(this);
    auto bind = [self](const engine::Ref<engine::ui::Button>& button, void (PercentageAdjustment::*handler)()) {
        if (auto* b = button.Get()) b->OnClick().Add([self, handler] {
            if (auto* p = self.Get()) (p->*handler)();
        });
    };
    // Index 0 is the small step and index 1 the large one, in both arrays.
    bind(plusButton[0], &PercentageAdjustment::SmallValuePlusButton);
    bind(plusButton[1], &PercentageAdjustment::LargeValuePlusButton);
    bind(minusButton[0], &PercentageAdjustment::SmallValueMinusButton);
    bind(minusButton[1], &PercentageAdjustment::LargeValueMinusButton);
}

// The steps of 1 do not clamp: the buttons switched off at either end keep
// the value inside 0..100.
void PercentageAdjustment::SmallValuePlusButton()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Yes);
    currentValue += static_cast<int>(TIMING_SLIDER_SMALL_VALUE);
    AfterPlus();
}

void PercentageAdjustment::LargeValuePlusButton()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::Yes);
    const int step = static_cast<int>(TIMING_SLIDER_LARGE_VALUE);
    // Compares before adding, so the value lands on the maximum instead of passing it. With a
    // maximum of 100 and a step of 10, for example, 85 becomes 95, while 90 and 95 both become
    // 100.
    currentValue = currentValue < TIMING_MAX_VALUE - step ? currentValue + step : TIMING_MAX_VALUE;
    AfterPlus();
}

void PercentageAdjustment::SmallValueMinusButton()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::No);
    currentValue -= static_cast<int>(TIMING_SLIDER_SMALL_VALUE);
    AfterMinus();
}

void PercentageAdjustment::LargeValueMinusButton()
{
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::No);
    const int step = static_cast<int>(TIMING_SLIDER_LARGE_VALUE);
    currentValue = currentValue > TIMING_MIN_VALUE + step ? currentValue - step : TIMING_MIN_VALUE;
    AfterMinus();
}

void PercentageAdjustment::AfterPlus()
{
    if (currentValue >= TIMING_MAX_VALUE) SetInteractable(plusButton, false);
    // After a step up the value is above the minimum, so both minus buttons can be used again.
    SetInteractable(minusButton, true);
    UpdateText();
}

void PercentageAdjustment::AfterMinus()
{
    if (currentValue <= TIMING_MIN_VALUE) SetInteractable(minusButton, false);
    SetInteractable(plusButton, true);
    UpdateText();
}

void PercentageAdjustment::UpdateText()
{
    if (auto* text = valueText.Get()) text->SetText(std::to_string(currentValue) + unit);
}

void DesignatingTrainingResults::Initialize()
{
    if (auto* stepper = percentageAdjustment.Get()) stepper->Initialize();
    // Set without notifying, so the stepper's visibility is brought up to date by the direct call
    // below.
    if (auto* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
    OnToggleChanged();
}

void DesignatingTrainingResults::OnToggleChanged()
{
    auto* t = toggle.Get();
    // A missing toggle counts as off and hides the stepper.
    if (auto* stepper = percentageAdjustmentObj.Get()) stepper->SetActive(t && t->IsOn());
}

float DesignatingTrainingResults::GetPercentage() const
{
    auto* stepper = percentageAdjustment.Get();
    return stepper ? static_cast<float>(stepper->CurrentValue()) : 0.0f;
}
