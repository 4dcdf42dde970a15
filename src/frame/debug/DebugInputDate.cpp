/*
 * Turns a row of number fields into a date or a time span and back. Each part corrects what is
 * written to it through SetValue, and its step buttons take the same path, but text typed by hand
 * is only parsed when read. DebugInputDate finds its parts by type, not by position. Its two
 * setters also switch the parts between date mode and span mode, which decides whether later steps
 * wrap.
 */
#include "frame/debug/DebugInputDate.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

/* ---------------------------------------------------------------- part */

void DebugInputDatePart::Awake()
{
    if (auto* field = inputField.Get()) {
        field->SetContentType(engine::ui::InputField::ContentType::IntegerNumber);
        // The default is corrected too: in date mode, which is the initial state, a month with a
        // default of 0 starts as 12.
        field->SetText(std::to_string(CorrectValue(defaultValue)));
    }
    // The handlers hold a Ref and test it, so a click that arrives after the part is gone does
    // nothing.
    engine::Ref<DebugInputDatePart> self(this);
    if (auto* up = upButton.Get()) up->OnClick().Add([self] { if (self) self->Step(+1); });
    if (auto* down = downButton.Get()) down->OnClick().Add([self] { if (self) self->Step(-1); });
}

void DebugInputDatePart::OnDestroy()
{
    // Clear drops all listeners of the button, not just the one added in Awake.
    if (auto* up = upButton.Get()) up->OnClick().Clear();
    if (auto* down = downButton.Get()) down->OnClick().Clear();
}

std::optional<int> DebugInputDatePart::GetValue() const
{
    auto* field = inputField.Get();
    if (!field) return std::nullopt;
    const std::string& text = field->GetText();
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12a" is refused, as are an empty text and a number too
    // large for int. A leading minus is accepted, a leading plus or space is not.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void DebugInputDatePart::SetValue(int value)
{
    if (auto* field = inputField.Get()) field->SetText(std::to_string(CorrectValue(value)));
}

void DebugInputDatePart::Step(int delta)
{
    if (auto value = GetValue()) SetValue(*value + delta);  // an unreadable text stays
}

int DebugInputDatePart::CorrectValue(int value) const
{
    if (!dateMode_) return value;
    // Wrapping jumps to the opposite end and carries no remainder: minute 59 stepped up gives 60
    // and becomes 0, but 75 also becomes 0, not 15.
    auto wrap = [value](int low, int high) { return value > high ? low : value < low ? high : value; };
    switch (InputDateType) {
    // The year stops at its ends instead of wrapping, so stepping down from 0 stays at 0.
    case DateType::Year: return std::clamp(value, 0, 9999);
    case DateType::Month: return wrap(1, 12);
    // The day's range ignores the month; whether day and month fit together is left to FromParts
    // in GetDateTime.
    case DateType::Day: return wrap(1, 31);
    case DateType::Hour: return wrap(0, 23);
    case DateType::Minute:
    case DateType::Second: return wrap(0, 59);
    }
    return value;
}

/* ---------------------------------------------------------------- date */

int DebugInputDate::ValueOf(DebugInputDatePart::DateType type) const
{
    // A missing part and an unreadable one both count as 0.
    int value = 0;
    for (auto& ref : debugInputDateParts)  // a later part of one type wins
        if (auto* part = ref.Get(); part && part->InputDateType == type) value = part->GetValue().value_or(0);
    return value;
}

std::optional<engine::DateTime> DebugInputDate::GetDateTime() const
{
    using T = DebugInputDatePart::DateType;
    int y = ValueOf(T::Year), mo = ValueOf(T::Month), d = ValueOf(T::Day);
    int h = ValueOf(T::Hour), mi = ValueOf(T::Minute), s = ValueOf(T::Second);
    auto time = engine::DateTime::FromParts(y, mo, d, h, mi, s);
    if (!time) engine::Log::Info("DebugInputDate: {:04}-{:02}-{:02} {:02}:{:02}:{:02} is not a valid date", y, mo, d, h, mi, s);
    return time;
}

void DebugInputDate::SetDateTime(const engine::DateTime& time)
{
    using T = DebugInputDatePart::DateType;
    for (auto& ref : debugInputDateParts) {
        auto* part = ref.Get();
        if (!part) continue;
        // The mode comes first because SetValue corrects by it.
        part->SetDateMode(true);
        switch (part->InputDateType) {
        case T::Year: part->SetValue(time.Year()); break;
        case T::Month: part->SetValue(time.Month()); break;
        case T::Day: part->SetValue(time.Day()); break;
        case T::Hour: part->SetValue(time.Hour()); break;
        case T::Minute: part->SetValue(time.Minute()); break;
        case T::Second: part->SetValue(time.Second()); break;
        }
    }
}

std::chrono::seconds DebugInputDate::GetTimeSpan() const
{
    using T = DebugInputDatePart::DateType;
    return std::chrono::seconds(static_cast<long long>(ValueOf(T::Day)) * 86400 + ValueOf(T::Hour) * 3600 +
                                ValueOf(T::Minute) * 60 + ValueOf(T::Second));
}

void DebugInputDate::SetTimeSpan(std::chrono::seconds span)
{
    using T = DebugInputDatePart::DateType;
    long long total = span.count();
    // For example, 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds. Division
    // truncates toward zero, so a negative span gives parts that are negative or zero: -90 becomes
    // -1 minute and -30 seconds, which GetTimeSpan adds up to -90 again.
    long long days = total / 86400, hours = total % 86400 / 3600, minutes = total % 3600 / 60, seconds = total % 60;
    for (auto& ref : debugInputDateParts) {
        auto* part = ref.Get();
        if (!part) continue;
        // Without this, a day of 0 would wrap to 31.
        part->SetDateMode(false);
        switch (part->InputDateType) {
        case T::Day: part->SetValue(static_cast<int>(days)); break;
        case T::Hour: part->SetValue(static_cast<int>(hours)); break;
        case T::Minute: part->SetValue(static_cast<int>(minutes)); break;
        case T::Second: part->SetValue(static_cast<int>(seconds)); break;
        default: break;  // year and month keep their text
        }
    }
}
