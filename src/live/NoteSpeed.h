#pragma once
// The two play settings' stepper widgets and the note-speed table.
//
//   TimingAdjustment      the timing offset shown as -49..+50 (the owner
//                         converts: shown = liveTiming - 49)
//   NotesSpeedAdjustment  the note speed between bounds the owner sets
//   NoteSpeed             note-speed setting -> speed percent, piecewise
//                         linear; travel time = 100 / percent × base time
//
// A disabled button is not interactable and shows graySprite; an enabled one
// is interactable and shows pinkSprite. Every press plays a common button
// sound (yes for plus, no for minus) and raises ValueUpdate.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Sprite;
class Text;
}  // namespace engine::ui

class TimingAdjustment : public engine::Component {
public:
    static constexpr int TIMING_MAX_VALUE = 50;
    static constexpr int TIMING_MIN_VALUE = -49;
    static constexpr float TIMING_SLIDER_SMALL_VALUE = 1.0f;
    static constexpr float TIMING_SLIDER_LARGE_VALUE = 10.0f;
    static int MaxValue() { return TIMING_MAX_VALUE; }
    static int MinValue() { return TIMING_MIN_VALUE; }

    engine::Event<> ValueUpdate;
    int CurrentValue = 0;
    engine::Ref<engine::ui::Text> valueText;
    std::array<engine::Ref<engine::ui::Button>, 2> plusButton;   // [0] +1, [1] +10
    std::array<engine::Ref<engine::ui::Button>, 2> minusButton;  // [0] -1, [1] -10
    std::shared_ptr<const engine::ui::Sprite> pinkSprite;
    std::shared_ptr<const engine::ui::Sprite> graySprite;

    // Once, after the owner set CurrentValue: clamps, styles, shows, binds.
    void Initialize();
    void SmallValuePlusButton();
    void LargeValuePlusButton();
    void SmallValueMinusButton();
    void LargeValueMinusButton();

private:
    void AfterPress(bool plus);
    void Show();
};

class NotesSpeedAdjustment : public engine::Component {
public:
    engine::Event<> ValueUpdate;
    int MaxValue = 9;
    int MinValue = 1;
    int CurrentValue = 5;
    engine::Ref<engine::ui::Text> valueText;
    engine::Ref<engine::ui::Button> plusButton;
    engine::Ref<engine::ui::Button> minusButton;
    std::shared_ptr<const engine::ui::Sprite> pinkSprite;
    std::shared_ptr<const engine::ui::Sprite> graySprite;

    void Initialize();
    void ValuePlusButton();
    void ValueMinusButton();

private:
    void Show();
};

class NoteSpeed : public engine::Component {
public:
    struct NoteSpeedConfig {
        float increaseAmountPercent = 0;          // percent per step above the threshold
        int changeIncreaseAmountConfigValue = 0;  // the setting from which the row applies
        float percent = 100;                      // percent at the threshold
    };

    std::vector<NoteSpeedConfig> noteSpeedConfingPropertis;
    int checkConfigValue = 1;
    bool useCheckConfigValue = false;

    // The percent of the last row whose threshold is at most the setting
    // (row 0 when none is), plus its increase per step above the threshold.
    // 100 without a table.
    float GetNoteSpeedPercnet(int noteSpeedConfigValue) const;
    // The authoring check: logs the percent and the travel time of a 2 s base
    // for checkConfigValue when useCheckConfigValue is set.
    void OnValidate() const;
};

// Shared by the steppers: enabled (pink) or disabled (gray).
void SetStepperButton(engine::ui::Button* button, bool enabled, const std::shared_ptr<const engine::ui::Sprite>& pink,
                      const std::shared_ptr<const engine::ui::Sprite>& gray);
