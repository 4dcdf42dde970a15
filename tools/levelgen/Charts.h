#pragma once
// The charts and mini-game levels the app ships, made from a few rules so
// that every file is reproducible.

#include <string>
#include <vector>

#include "live/LevelData.h"

namespace levelgen {

struct SongChart {
    std::string fileName;  // e.g. "live_001_normal.bytes"
    LiveLevelData level;
};

struct TrainingLevel {
    std::string fileName;  // the training's asset name with ".bytes"
    MiniGameLevelData level;
};

// Builds a song chart of `noteCount` notes at `bpm` from `startMs`: notes on
// the half beat alternating between the lanes, a hold now and then, same-time
// pairs, one special note in the middle, two appeal zones.
LiveLevelData MakeSongChart(int noteCount, double bpm, int startMs, bool hard);
// A mini-game level of `noteCount` notes of `type` on the beat.
MiniGameLevelData MakeTrainingLevel(int noteCount, double bpm, int startMs, Cats::MiniGameNoteType type);

// A dance level of `cycles` lesson and dance parts (two bars each) from 0 ms:
// moves on beats 1 and 3, repeated two bars later; cats join per cycle.
MiniGameLevelData MakeDanceLevel(double bpm, int cycles);

// A waterfall level: an obstacle every two beats over the lanes in turn, of
// the three sizes in turn, shown 4 to 12 beats ahead; the dodge time shortens
// from the middle on.
MiniGameLevelData MakeWaterfallLevel(double bpm, int noteCount, int startMs);

std::vector<SongChart> ShippedSongCharts();
std::vector<TrainingLevel> ShippedTrainingLevels();

}  // namespace levelgen
