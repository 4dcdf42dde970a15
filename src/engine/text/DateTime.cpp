#include "engine/text/DateTime.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochOffsetDays = 719162;

std::chrono::year_month_day CivilOf(int64_t micros)
{
    int64_t days = micros / DateTime::kMicrosPerDay;
    if (micros % DateTime::kMicrosPerDay < 0) --days;
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(days - kEpochOffsetDays)));
}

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
    if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    if (month < 1 || month > 12 || day < 1 || !ymd.ok()) return std::nullopt;
    int64_t days = sys_days(ymd).time_since_epoch().count() + kEpochOffsetDays;
    int64_t micros = days * kMicrosPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kMicrosPerSecond +
                     static_cast<int64_t>(millisecond) * 1000;
    return DateTime(micros);
}

std::optional<DateTime> DateTime::Parse(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    size_t pos = 0;
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!ReadInt(text, pos, 4, y)) return std::nullopt;
    if (pos >= text.size() || (text[pos] != '-' && text[pos] != '/')) return std::nullopt;
    char sep = text[pos++];
    if (!ReadInt(text, pos, 2, mo, false) || pos >= text.size() || text[pos++] != sep) return std::nullopt;
    if (!ReadInt(text, pos, 2, d, false)) return std::nullopt;
    int64_t fraction = 0;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!ReadInt(text, pos, 2, h, false) || pos >= text.size() || text[pos++] != ':') return std::nullopt;
        if (!ReadInt(text, pos, 2, mi)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadInt(text, pos, 2, s)) return std::nullopt;
        }
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            int64_t scale = 100000;
            size_t start = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                fraction += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start) return std::nullopt;
        }
        if (pos < text.size()) {
            if (text[pos] == 'Z' && pos + 1 == text.size()) {
                ++pos;
            } else if (text[pos] == '+' || text[pos] == '-') {
                ++pos;
                int zh, zm = 0;
                if (!ReadInt(text, pos, 2, zh)) return std::nullopt;
                if (pos < text.size() && text[pos] == ':') ++pos;
                if (pos < text.size() && !ReadInt(text, pos, 2, zm)) return std::nullopt;
                if (zh > 14 || zm > 59) return std::nullopt;
            }
        }
        if (pos != text.size()) return std::nullopt;
    }
    auto value = FromParts(y, mo, d, h, mi, s);
    if (!value) return std::nullopt;
    return DateTime(value->micros_ + fraction);
}

DateTime DateTime::UtcNow()
{
    using namespace std::chrono;
    auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return DateTime(us + kEpochOffsetDays * kMicrosPerDay);
}

int DateTime::Year() const { return static_cast<int>(CivilOf(micros_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilOf(micros_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(micros_).day())); }

int DateTime::DayOfWeek() const
{
    int64_t days = micros_ / kMicrosPerDay;
    // 0001-01-01 was a Monday.
    return static_cast<int>((days % 7 + 1) % 7);
}

DateTime DateTime::AddSeconds(double seconds) const
{
    return DateTime(micros_ + static_cast<int64_t>(std::llround(seconds * kMicrosPerSecond)));
}

std::string DateTime::ToString() const { return Format("yyyy-MM-dd HH:mm:ss"); }

std::string DateTime::Format(std::string_view pattern) const
{
    std::string out;
    auto starts = [&](size_t i, std::string_view token) { return pattern.substr(i, token.size()) == token; };
    for (size_t i = 0; i < pattern.size();) {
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
