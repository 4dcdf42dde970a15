#pragma once
// MiniGameLevelRules: what a mini-game level must hold so that a session on
// it can end and be scored, shared by the games' level checks. Each rule
// gives the reason it refuses a level, in the player's language, or nothing.
//
//   if (auto why = MiniGameLevelRules::Times(level, Order::Ascending); !why.empty()) return why;
//   if (auto why = MiniGameLevelRules::Tempos(level); !why.empty()) return why;
//
// A game calls the rules for the records it reads: a game that reads no
// tempo records (or no zones) does not refuse a level for them.

#include <string>

#include "live/LevelData.h"

namespace MiniGameLevelRules {

// The span a level's times lie in: every note, tempo and zone time from 0 to
// ten minutes (ms). Far longer than any training's music, and far enough
// from the integer limits that the timing offset cannot overflow them.
inline constexpr int kLongestLevelMs = 10 * 60 * 1000;
// The tempos a game can be played at (beats per minute).
inline constexpr double kSlowestBpm = 30;
inline constexpr double kFastestBpm = 300;

enum class Order {
    Ascending,        // each note's time at or after the one before
    StrictlyAscending // each note's time after the one before (one note an instant)
};

// "ノーツ 3": how the reasons name a record.
std::string NoteName(size_t index);
// Note, tempo and zone times inside the level's span; notes in the order
// given; tempo records and zone starts in time order; no zone ending before
// it starts.
std::string Times(const MiniGameLevelData& level, Order notes);
// At least one tempo record; every tempo finite and playable.
std::string Tempos(const MiniGameLevelData& level);
// At least one zone; each zone's Parameter in [low, high], where `what`
// names it ("よける時間").
std::string ZoneParameters(const MiniGameLevelData& level, double low, double high, const std::string& what);

}  // namespace MiniGameLevelRules
