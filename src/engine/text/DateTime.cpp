/*
 * Converts between one count of microseconds since 0001-01-01 and calendar parts, clock readings
 * and text. Parse trims the text and hands it to ParseIso or ParseHttp; both move a shared cursor
 * `pos` through small readers and end in FromParts, which checks the ranges. A wall time that
 * comes with a zone is then taken back to UTC and through LocalFromUtc to the device's local time,
 * while one without a zone stays as written. The result doesn't record which of these happened, so
 * callers must know whether a value is UTC or local.
 */
#include "engine/text/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochOffsetDays = 719162;

// The year, month and day in the proleptic Gregorian calendar; the time of day is dropped.
std::chrono::year_month_day CivilOf(int64_t micros)
{
    // Division truncates toward zero, so a negative count must be moved down to its own day: -1
    // microsecond gives day 0 and then -1, which is 0000-12-31. Such values arise when a zone
    // offset is taken from a time early on 0001-01-01.
    int64_t days = micros / DateTime::kMicrosPerDay;
    if (micros % DateTime::kMicrosPerDay < 0) --days;
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days - kEpochOffsetDays)));
}

// Reads up to `digits` decimal digits at `pos`, exactly that many when `exact`. `out` is written
// only on success, but `pos` moves past the digits read even on failure, so callers give up rather
// than try another form. With "6 Nov", two digits and `exact` false, it yields 6 and stops at the
// space.
bool ReadInt(std::string_view text, size_t& pos, int digits, int& out, bool exact = true)
{
    int value = 0, n = 0;
    while (pos < text.size() && n < digits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++n;
    }
    if (n == 0 || (exact && n != digits)) return false;
    out = value;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond)
{
    using namespace std::chrono;
    // The clock parts are checked one by one because the sum below would carry them silently:
    // minute 75 would become an hour and a quarter. Second 60 is refused too, so a leap second
    // doesn't parse.
    if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows the length of each month, leap years included: 2024-02-29 passes and 2023-02-29
    // doesn't. It must come before sys_days, which would turn the latter into March 1.
    if (month < 1 || month > 12 || day < 1 || !ymd.ok()) return std::nullopt;
    int64_t days = sys_days(ymd).time_since_epoch().count() + kEpochOffsetDays;
    // 10:01:30 is 36090 seconds, hence 36,090,000,000 microseconds on top of the days; that no
    // longer fits 32 bits, so the multiplication has to be done in 64.
    int64_t micros = days * kMicrosPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kMicrosPerSecond +
                     static_cast<int64_t>(millisecond) * 1000;
    return DateTime(micros);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Setting bit 0x20 folds ASCII upper case to lower. That holds for letters only, which is what
// Word delivers to it.
bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

// Takes the run of ASCII letters at `pos`; empty, with `pos` unmoved, when there is none.
std::string_view Word(std::string_view text, size_t& pos)
{
    size_t start = pos;
    while (pos < text.size() && IsLetter(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

void SkipSpaces(std::string_view text, size_t& pos)
{
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

// A zone at `pos` up to the end: "Z", "GMT", "UTC", "+09:00", "+0900",
// "+09" (and "GMT+09:00"). Minutes east of UTC; nullopt when malformed.
std::optional<int> ReadZone(std::string_view text, size_t& pos)
{
    int offset = 0;
    if (pos < text.size() && IsLetter(text[pos])) {
        auto name = Word(text, pos);
        if (!SameLetters(name, "Z") && !SameLetters(name, "GMT") && !SameLetters(name, "UTC")) return std::nullopt;
        // A bare name is offset 0; after a name anything else must be a signed offset, so
        // "GMT+09:00" goes on below.
        if (pos == text.size()) return 0;
    }
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return std::nullopt;
    const int sign = text[pos++] == '-' ? -1 : 1;
    int zh = 0, zm = 0;
    if (!ReadInt(text, pos, 2, zh)) return std::nullopt;
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (pos < text.size() && !ReadInt(text, pos, 2, zm)) return std::nullopt;
    // Nothing may follow the zone, and offsets end at 14 hours 59 minutes.
    if (zh > 14 || zm > 59 || pos != text.size()) return std::nullopt;
    // The sign covers hours and minutes alike: "-05:30" is -(5 * 60 + 30) = -330.
    offset = sign * (zh * 60 + zm);
    return offset;
}

// "hh:mm[:ss][.fff…]" at `pos`.
bool ReadTime(std::string_view text, size_t& pos, int& h, int& mi, int& s, int64_t& fraction)
{
    // The hour may have one digit, minutes and seconds need two. Seconds and fraction are left
    // untouched when the text has none, so callers must set them to 0 first.
    if (!ReadInt(text, pos, 2, h, false) || pos >= text.size() || text[pos++] != ':') return false;
    if (!ReadInt(text, pos, 2, mi)) return false;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadInt(text, pos, 2, s)) return false;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        // The first digit is worth 100000 microseconds and each further one a tenth of that: ".25"
        // gives 200000 + 50000. After six digits the scale is 0, so longer fractions are read to
        // their end but cut off, not rounded.
        int64_t scale = 100000;
        size_t start = pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            fraction += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return false;
    }
    return true;
}

constexpr std::string_view kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The index is the number DayOfWeek returns, so Sunday must stay first.
constexpr std::string_view kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

}  // namespace

// The wall time of the text, and its zone when it names one.
struct DateTime::ParsedText {
    DateTime wall;
    // Minutes east of UTC. Empty means the wall time stands as written, which differs from 0, a
    // time in UTC that Parse converts.
    std::optional<int> zoneMinutes;
};

std::optional<DateTime::ParsedText> DateTime::ParseIso(std::string_view text)
{
    size_t pos = 0;
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!ReadInt(text, pos, 4, y)) return std::nullopt;
    if (pos >= text.size() || (text[pos] != '-' && text[pos] != '/')) return std::nullopt;
    char sep = text[pos++];
    // The second separator must equal the first: "2026-12/27" is refused.
    if (!ReadInt(text, pos, 2, mo, false) || pos >= text.size() || text[pos++] != sep) return std::nullopt;
    if (!ReadInt(text, pos, 2, d, false)) return std::nullopt;
    int64_t fraction = 0;
    std::optional<int> zone;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!ReadTime(text, pos, h, mi, s, fraction)) return std::nullopt;
        if (pos < text.size()) {
            // Whatever follows the time has to be a zone, directly after it, so trailing text
            // makes the whole parse fail.
            zone = ReadZone(text, pos);
            if (!zone) return std::nullopt;
        }
    }
    auto value = FromParts(y, mo, d, h, mi, s);
    if (!value) return std::nullopt;
    // The fraction is added here because FromParts takes only milliseconds. It is below one
    // second, so it can't change the date.
    return ParsedText{DateTime(value->micros_ + fraction), zone};
}

// The HTTP form: "[Sun, ]06 Nov 1994 08:49:37 GMT" (the zone may also be
// UTC, Z or an offset; a weekday must match the date).
std::optional<DateTime::ParsedText> DateTime::ParseHttp(std::string_view text)
{
    size_t pos = 0;
    std::optional<int> weekday;
    // Reading text[0] relies on Parse having turned empty text away.
    if (IsLetter(text[0])) {
        auto name = Word(text, pos);
        for (int i = 0; i < 7; ++i)
            if (SameLetters(name, kWeekdays[i])) weekday = i;
        if (!weekday || pos >= text.size() || text[pos++] != ',') return std::nullopt;
        SkipSpaces(text, pos);
    }
    int d, mo = 0, y, h, mi, s = 0;
    int64_t fraction = 0;
    if (!ReadInt(text, pos, 2, d, false) || pos >= text.size() || text[pos++] != ' ') return std::nullopt;
    auto month = Word(text, pos);
    for (int i = 0; i < 12; ++i)
        if (SameLetters(month, kMonths[i])) mo = i + 1;
    if (mo == 0 || pos >= text.size() || text[pos++] != ' ') return std::nullopt;
    if (!ReadInt(text, pos, 4, y) || pos >= text.size() || text[pos++] != ' ') return std::nullopt;
    if (!ReadTime(text, pos, h, mi, s, fraction)) return std::nullopt;
    SkipSpaces(text, pos);
    std::optional<int> zone = 0;  // the form without a zone is GMT as well
    if (pos < text.size()) {
        zone = ReadZone(text, pos);
        if (!zone) return std::nullopt;
    }
    auto value = FromParts(y, mo, d, h, mi, s);
    // The weekday is compared with the date as written, before any zone shift, which could move it
    // to a neighbouring day.
    if (!value || (weekday && value->DayOfWeek() != *weekday)) return std::nullopt;
    return ParsedText{DateTime(value->micros_ + fraction), zone};
}

std::optional<DateTime> DateTime::Parse(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // ISO dates start with a four-digit year; the HTTP form with a weekday or a day of one or two digits.
    const bool iso = text.size() > 4 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]) && IsDigit(text[3]);
    auto parsed = iso ? ParseIso(text) : ParseHttp(text);
    if (!parsed) return std::nullopt;
    if (!parsed->zoneMinutes) return parsed->wall;
    // East of UTC is ahead of it, so the offset is subtracted: 10:00 at +09:00 (540 minutes) is
    // 01:00 UTC.
    const DateTime utc(parsed->wall.micros_ - int64_t{*parsed->zoneMinutes} * 60 * kMicrosPerSecond);
    return LocalFromUtc(utc);
}

DateTime DateTime::UtcNow()
{
    using namespace std::chrono;
    auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime(us + kEpochOffsetDays * kMicrosPerDay);
}

DateTime DateTime::Now() { return LocalFromUtc(UtcNow()); }

DateTime DateTime::LocalFromUtc(DateTime utc)
{
    const int64_t unixMicros = utc.micros_ - kEpochOffsetDays * kMicrosPerDay;
    int64_t seconds = unixMicros / kMicrosPerSecond;
    int64_t micros = unixMicros % kMicrosPerSecond;
    // The C library wants whole seconds rounded down, also before 1970: -1 microsecond belongs to
    // second -1, not 0. The result below starts from the untouched count, so the fraction of the
    // second survives.
    if (micros < 0) {
        micros += kMicrosPerSecond;
        --seconds;
    }
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return utc;  // out of the C library's range: no zone known
    // tm_gmtoff: seconds east of UTC at that instant, daylight saving included.
    return DateTime(utc.micros_ + static_cast<int64_t>(local.tm_gmtoff) * kMicrosPerSecond);
}

int DateTime::Year() const { return static_cast<int>(CivilOf(micros_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilOf(micros_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(micros_).day())); }

int DateTime::DayOfWeek() const
{
    // Day 0 gives (0 + 1) % 7 = 1, Monday; 1970-01-01, day 719162, gives (3 + 1) % 7 = 4,
    // Thursday.
    int64_t days = micros_ / kMicrosPerDay;
    // 0001-01-01 was a Monday.
    return static_cast<int>((days % 7 + 1) % 7);
}

DateTime DateTime::AddSeconds(double seconds) const
{
    // Rounds to the nearest microsecond, since truncating could lose one when a decimal such as
    // 0.1 has no exact binary form. AddMinutes, AddHours and AddDays come through here as well.
    return DateTime(micros_ + static_cast<int64_t>(std::llround(seconds * kMicrosPerSecond)));
}

std::string DateTime::ToString() const { return Format("yyyy-MM-dd HH:mm:ss"); }

std::string DateTime::Format(std::string_view pattern) const
{
    std::string out;
    // substr stops at the pattern's end, so a token cut short there simply doesn't match.
    auto starts = [&](size_t i, std::string_view token) { return pattern.substr(i, token.size()) == token; };
    for (size_t i = 0; i < pattern.size();) {
        // Longer tokens are tried before their own prefixes; with "M" first, "MM" would print the
        // month twice. "H:mm" at 09:05 gives "9:05". There is no escape, so a d, M or H inside
        // literal words is replaced too.
        if (starts(i, "yyyy")) { out += fmt::format("{:04}", Year()); i += 4; }
        else if (starts(i, "MM")) { out += fmt::format("{:02}", Month()); i += 2; }
        else if (starts(i, "M")) { out += fmt::format("{}", Month()); i += 1; }
        else if (starts(i, "dd")) { out += fmt::format("{:02}", Day()); i += 2; }
        else if (starts(i, "d")) { out += fmt::format("{}", Day()); i += 1; }
        else if (starts(i, "HH")) { out += fmt::format("{:02}", Hour()); i += 2; }
        else if (starts(i, "H")) { out += fmt::format("{}", Hour()); i += 1; }
        else if (starts(i, "mm")) { out += fmt::format("{:02}", Minute()); i += 2; }
        else if (starts(i, "ss")) { out += fmt::format("{:02}", Second()); i += 2; }
        else if (starts(i, "fff")) { out += fmt::format("{:03}", Millisecond()); i += 3; }
        else { out += pattern[i]; i += 1; }
    }
    return out;
}

}  // namespace engine
