#pragma once
// DateTime: a calendar date and wall-clock time with microsecond precision,
// counted from 0001-01-01 00:00:00 (the smallest value). It carries no time
// zone: it is a wall time, either as its source gave it or the device's
// local time (Now, and Parse of a text that names its zone).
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

    // Reads, as a lenient date parser does:
    //  - "yyyy-MM-dd HH:mm:ss", "yyyy/MM/dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", with an optional
    //    fraction ".fff…"; a date alone ("yyyy-MM-dd") is midnight. Without a zone the wall time
    //    stands as written;
    //  - the same with a zone ("Z", "+09:00", "+0900", "-05"), and the HTTP form
    //    "Sun, 06 Nov 1994 08:49:37 GMT" (weekday optional, it must match): the instant it names,
    //    as the device's local time.
    // Nullopt for anything else.
    static std::optional<DateTime> Parse(std::string_view text);
    // The device's clock as UTC wall time.
    static DateTime UtcNow();
    // The device's clock as its local wall time.
    static DateTime Now();
    // The device's local wall time at the instant `utc` (the zone's offset
    // at that instant, daylight saving included).
    static DateTime LocalFromUtc(DateTime utc);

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
    struct ParsedText;
    static std::optional<ParsedText> ParseIso(std::string_view text);
    static std::optional<ParsedText> ParseHttp(std::string_view text);

    constexpr explicit DateTime(int64_t micros) : micros_(micros) {}
    int64_t TimeOfDayMicros() const
    {
        int64_t r = micros_ % kMicrosPerDay;
        return r < 0 ? r + kMicrosPerDay : r;
    }
    int64_t micros_ = 0;
};

}  // namespace engine
