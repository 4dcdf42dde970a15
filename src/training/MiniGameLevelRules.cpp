/*
 * Checks a parsed level against rules for times, tempos and zone parameters, reading the level
 * without changing it. A rule returns its reason at the first failure it meets, or an empty string
 * when it finds none, so the order of the tests decides which reason the player sees.
 */
#include "training/MiniGameLevelRules.h"

#include <cmath>

#include <fmt/format.h>

namespace MiniGameLevelRules {
namespace {

// Both ends count: 0 and 600000 pass, -1 and 600001 do not.
bool InSpan(int ms) { return ms >= 0 && ms <= kLongestLevelMs; }

}  // namespace

std::string NoteName(size_t index) { return fmt::format("ノーツ {}", index); }

std::string Times(const MiniGameLevelData& level, Order notes)
{
    // An empty list passes here; Tempos and ZoneParameters are the rules that refuse missing
    // records.
    for (size_t i = 0; i < level.notes.size(); ++i) {
        const int t = level.notes[i].Time;
        if (!InSpan(t)) return NoteName(i) + " の時間がレベルの長さの外にあります";
        if (i == 0) continue;
        const int before = level.notes[i - 1].Time;
        // Notes at 1000 and 1000 pass as Ascending, while StrictlyAscending refuses the second,
        // index 1.
        if (t < before || (notes == Order::StrictlyAscending && t == before))
            return NoteName(i) + " の時間が前のノーツより後ではありません";
    }
    for (size_t i = 0; i < level.bpm.size(); ++i) {
        if (!InSpan(level.bpm[i].Time)) return fmt::format("テンポ {} の時間がレベルの長さの外にあります", i);
        if (i > 0 && level.bpm[i].Time < level.bpm[i - 1].Time) return fmt::format("テンポ {} が時間の順に並んでいません", i);
    }
    for (size_t i = 0; i < level.zones.size(); ++i) {
        const auto& z = level.zones[i];
        if (!InSpan(z.Time1) || !InSpan(z.Time2)) return fmt::format("ゾーン {} の時間がレベルの長さの外にあります", i);
        if (z.Time2 < z.Time1) return fmt::format("ゾーン {} が始まる前に終わります", i);
        // Only the starts are compared, so overlapping zones such as 1000-3000 and 2000-2500 pass.
        if (i > 0 && z.Time1 < level.zones[i - 1].Time1) return fmt::format("ゾーン {} が時間の順に並んでいません", i);
    }
    return {};
}

std::string Tempos(const MiniGameLevelData& level)
{
    if (level.bpm.empty()) return "テンポの記録がありません";
    for (size_t i = 0; i < level.bpm.size(); ++i) {
        const double bpm = level.bpm[i].BpmValue;
        // The negated form also refuses NaN.
        if (!(bpm >= kSlowestBpm && bpm <= kFastestBpm))
            return fmt::format("テンポ {} が {} から {} BPM の外にあります", i, kSlowestBpm, kFastestBpm);
    }
    return {};
}

std::string ZoneParameters(const MiniGameLevelData& level, double low, double high, const std::string& what)
{
    if (level.zones.empty()) return "ゾーンがありません";
    for (size_t i = 0; i < level.zones.size(); ++i) {
        const double p = level.zones[i].Parameter;
        // The negated test refuses a NaN parameter as well.
        if (!(p >= low && p <= high)) return fmt::format("ゾーン {} の{}が {} から {} の外にあります", i, what, low, high);
    }
    return {};
}

}  // namespace MiniGameLevelRules
