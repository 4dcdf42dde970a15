#pragma once
// The date and time entry of the debug panels: one part per field of a date,
// each with up and down buttons and a number field.

#include <chrono>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/text/DateTime.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

class DebugInputDatePart : public engine::Component {
public:
    enum class DateType {
        Year = 0,
        Month = 1,
        Day = 2,
        Hour = 3,
        Minute = 4,
        Second = 5,
    };

    /* SET BY THE SCENE */
    DateType InputDateType = DateType::Year;
    engine::Ref<engine::ui::Button> upButton;
    engine::Ref<engine::ui::Button> downButton;
    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<engine::ui::Text> labelText;
    int defaultValue = 0;

    bool DateMode() const { return dateMode_; }
    void SetDateMode(bool value) { dateMode_ = value; }

    // The field's text as a decimal integer; nullopt when it is not one.
    std::optional<int> GetValue() const;
    void SetValue(int value);
    // In date mode, wraps or clamps into the field's range; in time-span mode
    // the value stands as it is.
    int CorrectValue(int value) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Step(int delta);
    bool dateMode_ = true;
};

class DebugInputDate : public engine::Component {
public:
    std::vector<engine::Ref<DebugInputDatePart>> debugInputDateParts;

    // The date of the parts; none (and a log line) when they form no valid date.
    std::optional<engine::DateTime> GetDateTime() const;
    void SetDateTime(const engine::DateTime& time);
    // Days, hours, minutes and seconds of the parts (year and month ignored).
    std::chrono::seconds GetTimeSpan() const;
    void SetTimeSpan(std::chrono::seconds span);

private:
    int ValueOf(DebugInputDatePart::DateType type) const;
};
