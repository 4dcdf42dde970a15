#pragma once
// The writer of level files (the format of live/LevelData.h): the charts and
// mini-game levels the app ships are made with it, and the tests read its
// output back. The header counts written are the array lengths.

#include <cstddef>
#include <vector>

#include "live/LevelData.h"

namespace levelgen {

std::vector<std::byte> WriteLevel(const LiveLevelData& level);
std::vector<std::byte> WriteLevel(const MiniGameLevelData& level);

}  // namespace levelgen
