#pragma once
// DateTime: a calendar date and wall-clock time with microsecond precision,
// counted from 0001-01-01 00:00:00 (the smallest value). It carries no time
// zone: it is the wall time its source gave.
//
//   auto t = engine::DateTime::Parse("2026-12-27 10:00:00");   // optional
//   auto later = t->AddSeconds(90);                              // 10:01:30
//   later.Hour();                                                // 10
//   later.ToString();                                            // "2026-12-27 10:01:30"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
public:
    static constexpr int64_t kMicrosPerSecond = 1'000'000;
    static constexpr int64_t kMicrosPerDay = 86'400LL * kMicrosPerSecond;

    constexpr DateTime() = default;  // MinValue
    static constexpr DateTime MinValue() { return DateTime(); }
    // Nullopt when a part is out of range (month 13, February 30, hour 24...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    static DateTime FromMicros(int64_t micros) { return DateTime(micros); }

    // Accepts "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss" with optional
    // fraction ".fff…" and an optional zone suffix ("Z", "+09:00", "+0900") that is read and ignored;
    // a date alone ("yyyy-MM-dd") is midnight. Nullopt for anything else.
    static std::optional<DateTime> Parse(std::string_view text);
    // The device's clock as UTC wall time.
    static DateTime UtcNow();

    /* PARTS */
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(TimeOfDayMicros() / (3600 * kMicrosPerSecond)); }
    int Minute() const { return static_cast<int>(TimeOfDayMicros() / (60 * kMicrosPerSecond) % 60); }
    int Second() const { return static_cast<int>(TimeOfDayMicros() / kMicrosPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(TimeOfDayMicros() / 1000 % 1000); }
    // 0 = Sunday … 6 = Saturday.
    int DayOfWeek() const;
    DateTime Date() const { return DateTime(micros_ - TimeOfDayMicros()); }
    int64_t Micros() const { return micros_; }

    /* ARITHMETIC */
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60); }
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600); }
    DateTime AddDays(double days) const { return AddSeconds(days * 86400); }
    // Seconds from `other` to this.
    double SecondsSince(const DateTime& other) const
    {
        return static_cast<double>(micros_ - other.micros_) / kMicrosPerSecond;
    }
    constexpr auto operator<=>(const DateTime&) const = default;

    /* TEXT */
    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;
    // A pattern of yyyy, MM, M, dd, d, HH, H, mm, ss, fff; other characters stand as they are.
    std::string Format(std::string_view pattern) const;

private:
    constexpr explicit DateTime(int64_t micros) : micros_(micros) {}
    int64_t TimeOfDayMicros() const
    {
        int64_t r = micros_ % kMicrosPerDay;
        return r < 0 ? r + kMicrosPerDay : r;
    }
    int64_t micros_ = 0;
};

}  // namespace engine
