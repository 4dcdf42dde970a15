/*
 * Steps a setting with plus and minus buttons and turns the note speed setting into a percent. A
 * press plays its sound, changes CurrentValue, redraws the number, restyles the buttons and then
 * raises ValueUpdate. The limits are kept largely by disabling buttons, so the owner sets
 * CurrentValue, and the speed bounds, before it calls Initialize once.
 */
#include "live/NoteSpeed.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"

namespace {

void PlayButtonSound(bool yes)
{
    auto* hub = Common::Instance();
    // Without the hub, its audio manager or its button sounds the press is silent but still
    // changes the value.
    if (!hub || !hub->AudioManager() || !hub->ButtonSounds()) return;
    const SoundInfo& sound = yes ? hub->ButtonSounds()->yesButtonSe : hub->ButtonSounds()->noButtonSe;
    if (sound.clip) hub->AudioManager()->Play(sound);
}

// A missing button counts as disabled, which is why callers that want to enable one test for null
// first.
bool Enabled(const engine::Ref<engine::ui::Button>& b) { return b && b->Interactable(); }

}  // namespace

void SetStepperButton(engine::ui::Button* button, bool enabled, const std::shared_ptr<const engine::ui::Sprite>& pink,
                      const std::shared_ptr<const engine::ui::Sprite>& gray)
{
    if (!button) return;
    button->SetInteractable(enabled);
    // The cast gives null when the target graphic is absent or not an Image; then only the
    // interactable state changes.
    if (auto* image = dynamic_cast<engine::ui::Image*>(button->TargetGraphic())) image->SetSprite(enabled ? pink : gray);
}

/* TIMING */

void TimingAdjustment::Initialize()
{
    // The start value is clamped one limit at a time while the buttons are styled: 70 becomes 50
    // with plus gray and minus pink, -60 becomes -49 with the reverse.
    const bool plusOn = CurrentValue < TIMING_MAX_VALUE;
    if (!plusOn) CurrentValue = TIMING_MAX_VALUE;
    for (auto& b : plusButton) SetStepperButton(b.Get(), plusOn, pinkSprite, graySprite);
    const bool minusOn = CurrentValue > TIMING_MIN_VALUE;
    if (!minusOn) CurrentValue = TIMING_MIN_VALUE;
    for (auto& b : minusButton) SetStepperButton(b.Get(), minusOn, pinkSprite, graySprite);
    Show();
    auto bind = [](engine::Ref<engine::ui::Button>& b, auto handler) {
        if (b) b->OnClick().Add(handler);
    };
    // Handlers are added, not replaced, so a second Initialize would make one press step twice.
    bind(plusButton[0], [this] { SmallValuePlusButton(); });
    bind(plusButton[1], [this] { LargeValuePlusButton(); });
    bind(minusButton[0], [this] { SmallValueMinusButton(); });
    bind(minusButton[1], [this] { LargeValueMinusButton(); });
}

void TimingAdjustment::SmallValuePlusButton()
{
    PlayButtonSound(true);
    // Needs no clamp of its own, because the plus buttons are disabled at 50 and a press therefore
    // starts from 49 at most.
    CurrentValue += static_cast<int>(TIMING_SLIDER_SMALL_VALUE);
    AfterPress(true);
}

void TimingAdjustment::LargeValuePlusButton()
{
    PlayButtonSound(true);
    // From 40 up the step lands on the limit: 45 gives 50 rather than 55, while 39 gives 49.
    CurrentValue = CurrentValue >= TIMING_MAX_VALUE - 10 ? TIMING_MAX_VALUE
                                                         : CurrentValue + static_cast<int>(TIMING_SLIDER_LARGE_VALUE);
    AfterPress(true);
}

void TimingAdjustment::SmallValueMinusButton()
{
    PlayButtonSound(false);
    CurrentValue -= static_cast<int>(TIMING_SLIDER_SMALL_VALUE);
    AfterPress(false);
}

void TimingAdjustment::LargeValueMinusButton()
{
    PlayButtonSound(false);
    // The mirror case at the lower end: -45 gives -49, while -38 gives -48.
    CurrentValue = CurrentValue <= TIMING_MIN_VALUE + 10 ? TIMING_MIN_VALUE
                                                         : CurrentValue - static_cast<int>(TIMING_SLIDER_LARGE_VALUE);
    AfterPress(false);
}

void TimingAdjustment::AfterPress(bool plus)
{
    Show();
    if (plus && CurrentValue >= TIMING_MAX_VALUE)
        for (auto& b : plusButton) SetStepperButton(b.Get(), false, pinkSprite, graySprite);
    if (!plus && CurrentValue <= TIMING_MIN_VALUE)
        for (auto& b : minusButton) SetStepperButton(b.Get(), false, pinkSprite, graySprite);
    // A step leads away from the opposite limit, so that side becomes usable again: going from 50
    // to 49 turns both plus buttons pink.
    for (auto& b : plus ? minusButton : plusButton)
        if (b && !Enabled(b)) SetStepperButton(b.Get(), true, pinkSprite, graySprite);
    // Raised last, so a listener finds the new CurrentValue and the buttons already in step with
    // it.
    ValueUpdate.Invoke();
}

void TimingAdjustment::Show()
{
    if (valueText) valueText->SetText(std::to_string(CurrentValue));
}

/* NOTE SPEED */

void NotesSpeedAdjustment::Initialize()
{
    // With the bounds 1..9 a start value of 0 becomes 1 with minus disabled, and 12 becomes 9 with
    // plus disabled.
    const bool minusOn = MinValue < CurrentValue;
    if (!minusOn) CurrentValue = MinValue;
    SetStepperButton(minusButton.Get(), minusOn, pinkSprite, graySprite);
    const bool plusOn = CurrentValue < MaxValue;
    if (!plusOn) CurrentValue = MaxValue;
    SetStepperButton(plusButton.Get(), plusOn, pinkSprite, graySprite);
    Show();
    if (plusButton) plusButton->OnClick().Add([this] { ValuePlusButton(); });
    if (minusButton) minusButton->OnClick().Add([this] { ValueMinusButton(); });
}

void NotesSpeedAdjustment::ValuePlusButton()
{
    PlayButtonSound(true);
    // Going from 8 to 9 with the default bounds disables plus, and going from 1 to 2 enables minus
    // again.
    ++CurrentValue;
    Show();
    if (CurrentValue >= MaxValue && Enabled(plusButton)) SetStepperButton(plusButton.Get(), false, pinkSprite, graySprite);
    if (minusButton && !Enabled(minusButton)) SetStepperButton(minusButton.Get(), true, pinkSprite, graySprite);
    ValueUpdate.Invoke();
}

void NotesSpeedAdjustment::ValueMinusButton()
{
    PlayButtonSound(false);
    --CurrentValue;
    Show();
    if (CurrentValue <= MinValue && Enabled(minusButton))
        SetStepperButton(minusButton.Get(), false, pinkSprite, graySprite);
    if (plusButton && !Enabled(plusButton)) SetStepperButton(plusButton.Get(), true, pinkSprite, graySprite);
    ValueUpdate.Invoke();
}

void NotesSpeedAdjustment::Show()
{
    if (valueText) valueText->SetText(std::to_string(CurrentValue));
}

/* TABLE */

float NoteSpeed::GetNoteSpeedPercnet(int s) const
{
    if (noteSpeedConfingPropertis.empty()) return 100;
    size_t chosen = 0;
    // The search does not stop at the first match, so the last matching row in table order wins;
    // the rows have to be sorted by rising threshold.
    for (size_t i = 0; i < noteSpeedConfingPropertis.size(); ++i)
        if (noteSpeedConfingPropertis[i].changeIncreaseAmountConfigValue <= s) chosen = i;
    const auto& row = noteSpeedConfingPropertis[chosen];
    // With rows (threshold 1, 100 %, +10) and (threshold 5, 140 %, +20), setting 7 gives 140 + 20
    // * 2 = 180. Setting 0 falls back to row 0 and goes below its percent: 100 + 10 * -1 = 90.
    return row.percent + row.increaseAmountPercent * static_cast<float>(s - row.changeIncreaseAmountConfigValue);
}

void NoteSpeed::OnValidate() const
{
    if (!useCheckConfigValue) return;
    const float percent = GetNoteSpeedPercnet(checkConfigValue);
    engine::Log::Info("％ {0}", percent);
    // A percent of 200 logs 1 second, half of the base time.
    engine::Log::Info("時間 {0}", 100.0f / percent * 2.0f);
}
