#pragma once
// The charts and mini-game levels the app ships, made from a few rules so
// that every file is reproducible.

#include <string>
#include <vector>

#include "live/LevelData.h"

namespace levelgen {

struct SongChart {
    int songId = 0;
    bool hard = false;
    std::string fileName;  // e.g. "live_001_normal.bytes"
    LiveLevelData level;
};

struct TrainingLevel {
    std::string fileName;  // the training's asset name with ".bytes"
    MiniGameLevelData level;
};

// A tempo of a song from a time on (the charts' tempo records, the music's beat).
struct Tempo {
    int startMs = 0;
    double bpm = 120;
};

// What a song's chart pair is made from: the note counts of its master row
// and its tempos (the first from startMs, one change later in the song).
struct SongPlan {
    int id = 0;
    int normalNotes = 0;
    int hardNotes = 0;
    double bpm = 120;
    double changedBpm = 120;  // from two thirds of the Normal chart on
};

// Builds a song chart of `noteCount` notes from startMs on a beat grid of the
// tempos: notes on the beat (Normal) or half beat (Hard) alternating between
// the lanes, a hold now and then, same-time pairs, one special note in the
// middle, two appeal zones.
LiveLevelData MakeSongChart(int noteCount, const std::vector<Tempo>& tempos, bool hard);
// Compatibility form: one tempo from startMs.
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

// An etiquette level: a visitor every two beats, fans (0) and persons
// concerned (180) mixed, the first one due before its walk could begin.
MiniGameLevelData MakeEtiquetteLevel(double bpm, int noteCount, int firstMs);

// A rope jump level: a pass every two beats, every fifth a Perform note; from
// the middle on a faster tempo with a shorter jump (zone k after change k).
MiniGameLevelData MakeRopeJumpLevel(double bpm, double fasterBpm, int noteCount, int startMs);

// A musical scale level: held notes of one or two beats over the nine lanes,
// an opener (Lane, Next) and a closer each; some follow the one before closely.
MiniGameLevelData MakeMusicalScaleLevel(double bpm, int noteCount, int startMs);

// The songs the app ships, by id (the songs table's rows).
const std::vector<SongPlan>& ShippedSongs();
// The tempos both charts of a song share (and its music follows).
std::vector<Tempo> SongTempos(const SongPlan& song);
std::vector<SongChart> ShippedSongCharts();
std::vector<TrainingLevel> ShippedTrainingLevels();

}  // namespace levelgen
