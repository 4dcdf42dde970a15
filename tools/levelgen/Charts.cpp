/*
 * Builds rhythm charts in memory by fixed rules, without randomness, so the same arguments give
 * the same notes. Positions are worked out in beats and turned into whole milliseconds, through
 * BeatGrid for songs with a tempo change and through BeatMs elsewhere. For songs, the plans supply
 * note counts and tempos, SongTempos places the change, and MakeSongChart lays out both
 * difficulties on that grid. The training builders each follow their own pattern of beats, lanes
 * and angles. Linked notes refer to each other by position in the notes list, so inserting or
 * sorting notes afterwards would break the links.
 */
#include "levelgen/Charts.h"

#include <cmath>

#include <fmt/format.h>

namespace levelgen {
namespace {

// Fields not set here keep the header type's own defaults.
Cats::CommonHeader Header(Cats::MusicType type)
{
    Cats::CommonHeader h;
    h.MusicType = type;
    h.VersionMajor = 1;
    return h;
}

// Callers pass the whole distance from a fixed point, not one step at a time, so rounding errors
// do not add up. At 140 bpm, 2 beats are 857.14 ms and give 857, while 4 beats give 1714. The bpm
// must be above zero.
int BeatMs(double bpm, double beats) { return static_cast<int>(std::lround(60000.0 / bpm * beats)); }

// Songs have two seconds before beat 0, where the first note and the first tempo both start.
constexpr int kSongStartMs = 2000;

// The time of a beat on the grid of the tempos (beat 0 at the first tempo's start).
struct BeatGrid {
    // This is a reference, not a copy, so the list must outlive the grid. It must hold at least
    // one tempo, in rising order of start time.
    const std::vector<Tempo>& tempos;
    // Walks the tempos, using up each one's length in beats until the wanted beat falls inside
    // one. With 120 bpm from 2000 ms and 150 bpm from 42000 ms, the first covers 80 beats, so beat
    // 82 is 2 beats of 400 ms into the second: 42800.
    int Ms(double beat) const
    {
        double ms = tempos.front().startMs;
        double at = 0;  // beats before the current tempo
        for (size_t i = 0; i < tempos.size(); ++i) {
            const double length = 60000.0 / tempos[i].bpm;
            // The last tempo has no end, so it gets a span no real beat exceeds. The loop thus
            // returns there, before tempos[i + 1] could be read past the end.
            const double span = i + 1 < tempos.size() ? (tempos[i + 1].startMs - tempos[i].startMs) / length : 1e300;
            if (beat - at <= span) return static_cast<int>(std::lround(ms + (beat - at) * length));
            at += span;
            ms = tempos[i + 1].startMs;
        }
        return static_cast<int>(ms);
    }
};

}  // namespace

LiveLevelData MakeSongChart(int noteCount, double bpm, int startMs, bool hard)
{
    return MakeSongChart(noteCount, {Tempo{startMs, bpm}}, hard);
}

// The notes list ends with exactly noteCount entries. Holds and pairs take two places each, which
// is why they need left >= 2; with one place left a plain note is used. noteCount must be at least
// 1, because the last note is read below.
LiveLevelData MakeSongChart(int noteCount, const std::vector<Tempo>& tempos, bool hard)
{
    const BeatGrid grid{tempos};
    const int startMs = tempos.front().startMs;
    const double bpm = tempos.front().bpm;
    LiveLevelData level;
    level.commonHeader = Header(Cats::MusicType::Live);
    const double step = hard ? 0.5 : 1.0;  // beats between notes
    double beat = 0;
    int lane = 0;
    bool special = false;
    while (static_cast<int>(level.notes.size()) < noteCount) {
        const int index = static_cast<int>(level.notes.size());
        const int left = noteCount - index;
        const int time = grid.Ms(beat);
        Cats::LiveNote note;
        note.Time = time;
        note.Lane = lane;
        note.SoundID = (index % 8 == 7) ? 1 : 0;
        // Tested first, so the special note wins over a hold or pair due at the same index. The
        // flag and >= are needed because a pair can step over the middle: with 10 notes the pair
        // at 4 fills 4 and 5, and index 6 becomes the special note.
        if (!special && index >= noteCount / 2) {
            special = true;
            note.Type = Cats::LiveNoteType::TapSp;
            note.Lane = 4;
            level.notes.push_back(note);
        } else if (index % 16 == 10 && left >= 2) {
            // A hold over two beats: the start, then its end.
            note.Type = Cats::LiveNoteType::Hold;
            // The end is pushed right after the start, so its position is known in advance. The
            // copy inherits this Next, which would point at the end itself, so it is reset to -1
            // below.
            note.Next = index + 1;
            Cats::LiveNote end = note;
            end.Time = grid.Ms(beat + 2);
            end.Prev = index;
            end.Next = -1;
            end.SoundID = 0;
            level.notes.push_back(note);
            level.notes.push_back(end);
            // The normal step is added on top of this, so the next note starts after the hold has
            // ended. In a Normal chart a hold from beat 9 to 11 is followed by a note on beat 12.
            beat += 2;
        } else if (index % 12 == 4 && left >= 2) {
            // A same-time pair on both lanes.
            note.Lane = 0;
            Cats::LiveNote other = note;
            other.Lane = 1;
            other.SoundID = 0;
            level.notes.push_back(note);
            level.notes.push_back(other);
        } else {
            level.notes.push_back(note);
        }
        beat += step;
        lane = 1 - lane;
    }
    for (const Tempo& t : tempos) {
        Cats::LiveBpm tempo;
        tempo.Time = t.startMs;
        tempo.BpmValue = t.bpm;
        tempo.BeatValue = 4;
        tempo.DenomValue = 4;
        level.bpm.push_back(tempo);
    }
    const int endMs = level.notes.back().Time;
    const int span = endMs - startMs;
    for (int z = 0; z < 2; ++z) {
        Cats::LiveZone zone;
        // The zones start one fifth and three fifths of the way through the notes. With notes from
        // 2000 to 62000 ms, that is 14000 and 38000. Multiplying before dividing keeps the
        // fraction from being cut to zero. Both last 16 beats of the first tempo.
        zone.Time1 = startMs + span * (1 + 2 * z) / 5;
        zone.Time2 = zone.Time1 + BeatMs(bpm, 16);
        level.zones.push_back(zone);
    }
    return level;
}

MiniGameLevelData MakeTrainingLevel(int noteCount, double bpm, int startMs, Cats::MiniGameNoteType type)
{
    MiniGameLevelData level;
    level.commonHeader = Header(Cats::MusicType::MiniGame);
    for (int i = 0; i < noteCount; ++i) {
        Cats::MiniGameNote note;
        note.Type = type;
        note.Time = startMs + BeatMs(bpm, 2.0 * i);
        note.Lane = i % 2;
        // Swipes turn through 0, 90, 180 and 270 degrees; other types keep 0.
        note.Angle = type == Cats::MiniGameNoteType::Swipe ? 90 * (i % 4) : 0;
        level.notes.push_back(note);
    }
    Cats::MiniGameBpm tempo;
    tempo.Time = startMs;
    tempo.BpmValue = bpm;
    tempo.BeatValue = 4;
    tempo.DenomValue = 4;
    level.bpm.push_back(tempo);
    Cats::MiniGameZone zone;
    zone.Time1 = startMs;
    // Without notes the zone has no length, and back() is not called on an empty list.
    zone.Time2 = level.notes.empty() ? startMs : level.notes.back().Time;
    level.zones.push_back(zone);
    return level;
}

MiniGameLevelData MakeDanceLevel(double bpm, int cycles)
{
    MiniGameLevelData level;
    level.commonHeader = Header(Cats::MusicType::MiniGame);
    // Each cycle: a lesson part (two bars) with a move on beats 1 and 3 of
    // each bar, then a dance part (two bars) repeating them on the same beats.
    const int angles[] = {0, 90, 180, 270, 90, 0, 270, 180};
    // Runs on across cycles: each cycle uses four moves, so the eight angles repeat every two
    // cycles.
    int move = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        // Bars count from 1, hence the (bar - 1) in the times. The second cycle's lesson starts at
        // bar 5; its beat 3 is 18 beats in, or 9000 ms at 120 bpm.
        const int lessonBar = 1 + 4 * cycle;
        std::vector<int> lessons;
        for (int bar = lessonBar; bar < lessonBar + 2; ++bar)
            for (int beat : {1, 3}) {
                Cats::MiniGameNote note;
                note.Type = Cats::MiniGameNoteType::Swipe;
                note.Time = BeatMs(bpm, (bar - 1) * 4 + (beat - 1));
                note.Param1 = bar;
                note.Param2 = beat;
                note.Angle = angles[move++ % 8];
                lessons.push_back(static_cast<int>(level.notes.size()));
                level.notes.push_back(note);
            }
        for (int index : lessons) {
            // Copied, because the push_back below may move the list's storage and leave a
            // reference dangling.
            const auto lesson = level.notes[static_cast<size_t>(index)];
            Cats::MiniGameNote input;
            input.Type = Cats::MiniGameNoteType::Swipe;
            input.Flag1 = true;
            // The answer comes two bars after its lesson on the same beat: bar 5 beat 3 is
            // answered at bar 7 beat 3, 26 beats in. No angle is set on it; Prev leads back to the
            // lesson that has one.
            input.Param1 = lesson.Param1 + 2;
            input.Prev = index;
            input.Time = BeatMs(bpm, (input.Param1 - 1) * 4 + (lesson.Param2 - 1));
            level.notes.push_back(input);
        }
    }
    Cats::MiniGameBpm tempo;
    tempo.BpmValue = bpm;
    tempo.BeatValue = 4;
    tempo.DenomValue = 4;
    level.bpm.push_back(tempo);
    // Tove from the start, Orla and Nanse after the first cycle, Pell and Kelda after the second.
    const int cycleMs = BeatMs(bpm, 16);
    // Each cat has its own bit, so a sum names several at once: 6 for the second zone, 24 for the
    // third.
    const double cats[] = {1, 2 + 4, 8 + 16};
    for (int z = 0; z < 3; ++z) {
        Cats::MiniGameZone zone;
        zone.Time1 = z * cycleMs;
        zone.Time2 = (z + 1) * cycleMs;
        zone.Parameter = cats[z];
        level.zones.push_back(zone);
    }
    return level;
}

// noteCount must be at least 1, since the last zone ends at the last note.
MiniGameLevelData MakeWaterfallLevel(double bpm, int noteCount, int startMs)
{
    MiniGameLevelData level;
    level.commonHeader = Header(Cats::MusicType::MiniGame);
    // Both tables have five entries and advance together, so a lane keeps its Param1; with Param2
    // cycling through three values, the full pattern repeats after 15 notes.
    const int lanes[] = {2, 0, 4, 1, 3};
    const int lookAhead[] = {4, 6, 8, 12, 4};
    for (int i = 0; i < noteCount; ++i) {
        Cats::MiniGameNote note;
        note.Type = Cats::MiniGameNoteType::Tap;
        note.Time = startMs + BeatMs(bpm, 2.0 * i);
        note.Lane = lanes[i % 5];
        note.Param1 = lookAhead[i % 5];
        note.Param2 = i % 3;
        level.notes.push_back(note);
    }
    Cats::MiniGameBpm tempo;
    tempo.BpmValue = bpm;
    tempo.BeatValue = 4;
    tempo.DenomValue = 4;
    level.bpm.push_back(tempo);
    // Half a second to dodge, then four tenths from the middle on.
    const int half = startMs + BeatMs(bpm, 2.0 * (noteCount / 2));
    level.zones.push_back({0, half, 500, 0});
    level.zones.push_back({half, level.notes.back().Time, 400, 0});
    return level;
}

// The angles are 0 or 180 in a fixed order of ten, with notes two beats apart; no zones are added.
MiniGameLevelData MakeEtiquetteLevel(double bpm, int noteCount, int firstMs)
{
    MiniGameLevelData level;
    level.commonHeader = Header(Cats::MusicType::MiniGame);
    const int angles[] = {0, 180, 180, 0, 0, 0, 180, 0, 180, 180};
    for (int i = 0; i < noteCount; ++i) {
        Cats::MiniGameNote note;
        note.Type = Cats::MiniGameNoteType::Swipe;
        note.Time = firstMs + BeatMs(bpm, 2.0 * i);
        note.Angle = angles[i % 10];
        level.notes.push_back(note);
    }
    Cats::MiniGameBpm tempo;
    tempo.BpmValue = bpm;
    tempo.BeatValue = 4;
    tempo.DenomValue = 4;
    level.bpm.push_back(tempo);
    return level;
}

MiniGameLevelData MakeRopeJumpLevel(double bpm, double fasterBpm, int noteCount, int startMs)
{
    MiniGameLevelData level;
    level.commonHeader = Header(Cats::MusicType::MiniGame);
    // A pass every two beats; from the middle on the faster tempo and a shorter jump.
    const int half = noteCount / 2;
    // The first faster note falls here, and later ones are counted from it, so the change leaves
    // no gap. With 12 notes at 130 bpm from 2000 ms this is 13077, and the next pass at 150 bpm is
    // at 13877.
    const int changeMs = startMs + BeatMs(bpm, 2.0 * half);
    for (int i = 0; i < noteCount; ++i) {
        Cats::MiniGameNote note;
        note.Type = i % 5 == 4 ? Cats::MiniGameNoteType::Perform : Cats::MiniGameNoteType::Tap;
        note.Time = i < half ? startMs + BeatMs(bpm, 2.0 * i) : changeMs + BeatMs(fasterBpm, 2.0 * (i - half));
        level.notes.push_back(note);
    }
    for (double tempo : {bpm, fasterBpm}) {
        Cats::MiniGameBpm record;
        // The records are told apart by value, so the two tempos must differ. The second starts
        // one fast beat before the first faster note: 13077 - 400 = 12677.
        record.Time = tempo == bpm ? 0 : changeMs - BeatMs(fasterBpm, 1.0);
        record.BpmValue = tempo;
        record.BeatValue = 4;
        record.DenomValue = 4;
        level.bpm.push_back(record);
    }
    level.zones.push_back({0, changeMs, 600, 0});
    level.zones.push_back({changeMs, level.notes.back().Time, 500, 0});
    return level;
}

MiniGameLevelData MakeMusicalScaleLevel(double bpm, int noteCount, int startMs)
{
    MiniGameLevelData level;
    level.commonHeader = Header(Cats::MusicType::MiniGame);
    const int lanes[] = {5, 3, 7, 1, 9, 4, 6, 2, 8, 5};
    double beat = 0;
    for (int i = 0; i < noteCount; ++i) {
        // One or two beats held; every fourth note follows the one before closely.
        double length = i % 3 == 2 ? 2.0 : 1.0;
        Cats::MiniGameNote open, close;
        open.Type = close.Type = Cats::MiniGameNoteType::Hold;
        open.Time = startMs + BeatMs(bpm, beat);
        close.Time = startMs + BeatMs(bpm, beat + length);
        open.Lane = close.Lane = lanes[i % 10];
        // Taken before either push, so size() is the opening's own position. Note i fills places
        // 2i and 2i + 1, and 12 notes make 24 entries.
        open.Next = static_cast<int>(level.notes.size()) + 1;
        close.Prev = static_cast<int>(level.notes.size());
        level.notes.push_back(open);
        level.notes.push_back(close);
        // The gap is one beat, or a tenth after every fourth note. The first four run over beats
        // 0-1, 2-3, 4-6 and 7-8, so the fifth opens at 8.1, about 54 ms after the fourth closes at
        // 110 bpm.
        beat += length + (i % 4 == 3 ? 0.1 : 1.0);
    }
    Cats::MiniGameBpm tempo;
    tempo.BpmValue = bpm;
    tempo.BeatValue = 4;
    tempo.DenomValue = 4;
    level.bpm.push_back(tempo);
    return level;
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid.
const std::vector<SongPlan>& ShippedSongs()
{
    // The note counts of the songs' master rows (notes_normal, notes_hard).
    static const std::vector<SongPlan> songs = {
        {1, 120, 240, 120, 150}, {2, 150, 300, 140, 120}, {3, 180, 360, 100, 125},
        {4, 200, 400, 132, 160}, {5, 240, 480, 150, 180},
    };
    return songs;
}

std::vector<Tempo> SongTempos(const SongPlan& song)
{
    // The change comes on a bar line two thirds into the Normal chart's beats.
    const int bars = song.normalNotes * 2 / 3 / 4;
    // Whole-number division drops a partial bar, which keeps the change on a bar line. For 200
    // notes, 400 / 3 = 133 and 133 / 4 = 33 bars, so 132 beats; at 132 bpm that is 60000 ms, and
    // the change comes at 62000.
    return {Tempo{kSongStartMs, song.bpm}, Tempo{kSongStartMs + BeatMs(song.bpm, bars * 4.0), song.changedBpm}};
}

// Both difficulties share one tempo list, so the change falls at the same moment in each. Song 1
// gives live_001_normal.bytes, then live_001_hard.bytes.
std::vector<SongChart> ShippedSongCharts()
{
    std::vector<SongChart> charts;
    for (const auto& s : ShippedSongs()) {
        const auto tempos = SongTempos(s);
        charts.push_back({s.id, false, fmt::format("live_{:03}_normal.bytes", s.id), MakeSongChart(s.normalNotes, tempos, false)});
        charts.push_back({s.id, true, fmt::format("live_{:03}_hard.bytes", s.id), MakeSongChart(s.hardNotes, tempos, true)});
    }
    return charts;
}

// The levels are built anew on each call. The counts here are not always entries: four dance
// cycles give 32 notes, half of them lessons and half answers.
std::vector<TrainingLevel> ShippedTrainingLevels()
{
    return {
        {"TrainingDance.bytes", MakeDanceLevel(120, 4)},
        {"TrainingWaterfall.bytes", MakeWaterfallLevel(120, 20, 3000)},
        {"TrainingRopeJump.bytes", MakeRopeJumpLevel(130, 150, 24, 2000)},
        {"TrainingMusicalScale.bytes", MakeMusicalScaleLevel(110, 12, 2000)},
        {"TrainingEtiquette.bytes", MakeEtiquetteLevel(100, 16, 600)},
    };
}

}  // namespace levelgen
