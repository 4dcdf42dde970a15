/*
 * Checks the level-file reader against bytes laid down by hand, against damaged input and against
 * the charts the generator ships. The layout under test is 36 bytes of headers, then the notes (88
 * bytes each for Live, 92 for the mini-game), then tempo records and zones of 24 bytes each, with
 * the three counts at offsets 24, 28 and 32. Load either fills the whole record or fails and
 * leaves it equal to a default one, so tests of bad input compare the entire record. The hand-laid
 * fixtures avoid the writer, so an error shared by writer and reader cannot hide there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <random>
#include <span>
#include <vector>

#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "live/LevelReader.h"

namespace {

using Bytes = std::vector<std::byte>;

// Bytes laid down by hand, independent of the writer.
struct Raw {
    // Grows by appending, so the order of the calls is the file layout.
    Bytes b;
    void U8(uint8_t v) { b.push_back(std::byte{v}); }
    void I32(int32_t v)
    {
        // Goes through unsigned so that the shifts work on the plain bit pattern; the lowest byte
        // comes first. -1 becomes four bytes of FF.
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
    }
    void F64(double v)
    {
        uint64_t u;
        // Copies the bit pattern of the double, which is then written lowest byte first whatever
        // the host's own order is.
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(u >> (8 * i)));
    }
    // Fills padding with non-zero bytes (A5, A6, A7 and so on), so a reader that takes padding
    // into a neighbouring field gives a visibly wrong value.
    void Garbage(int n)
    {
        for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(0xA5 + i));
    }
};

// Writes 36 bytes: the type with 3 of padding, five ints up to offset 24, then the three counts.
// The counts are written as given, whether or not the records that follow match them.
void PutHeaders(Raw& r, uint8_t musicType, int notes, int bpms, int zones)
{
    r.U8(musicType);
    r.Garbage(3);
    for (int v : {7, 1, 2, 11, 12}) r.I32(v);
    r.I32(notes);
    r.I32(bpms);
    r.I32(zones);
}

// Two records of 24 bytes. The tempo has 4 bytes of padding before its double, the zone has 4 at
// its end, and both must be skipped for the fields after them to land correctly.
void PutBpmAndZone(Raw& r)
{
    r.I32(1500);
    r.Garbage(4);
    r.F64(128.5);
    r.I32(3);
    r.I32(8);
    r.I32(5000);
    r.I32(9000);
    r.F64(-0.25);
    r.I32(6);
    r.Garbage(4);
}

// One Live note, one tempo record, one zone: 172 bytes; the tempo record
// starts at 124, which is not a multiple of eight.
Bytes LiveFixture()
{
    Raw r;
    PutHeaders(r, 0, 1, 1, 1);
    r.U8(2);  // Hold
    r.Garbage(3);
    r.I32(1234);
    r.I32(4);
    r.I32(-1);
    r.I32(3);
    // Flags are stored as whole ints. The 2 and the -1 check that a flag is tested against zero
    // and not compared with 1.
    for (int f : {0, 2, 1, 0, 0, 0, 0, -1}) r.I32(f);
    for (int p = 1; p <= 8; ++p) r.I32(100 + p);
    r.I32(5);
    PutBpmAndZone(r);
    return r.b;
}

// Same shape as the Live fixture, but the note carries an angle after its lane, which makes it 92
// bytes and the file 176.
Bytes MiniGameFixture()
{
    Raw r;
    PutHeaders(r, 1, 1, 1, 1);
    r.U8(1);  // Swipe
    r.Garbage(3);
    r.I32(777);
    r.I32(2);
    r.I32(270);
    r.I32(-1);
    r.I32(9);
    for (int f : {0, 0, 0, 0, 0, 0, 0, 2}) r.I32(f);
    for (int p = 1; p <= 8; ++p) r.I32(-p);
    r.I32(42);
    PutBpmAndZone(r);
    return r.b;
}

std::span<const std::byte> View(const Bytes& b) { return {b.data(), b.size()}; }

// Takes either level type, as both name their tempo and zone fields alike. 128.5 and -0.25 are
// exact in binary, so the doubles can be compared for equality.
void ExpectBpmAndZone(const auto& level)
{
    ASSERT_EQ(level.bpm.size(), 1u);
    EXPECT_EQ(level.bpm[0].Time, 1500);
    EXPECT_EQ(level.bpm[0].BpmValue, 128.5);
    EXPECT_EQ(level.bpm[0].BeatValue, 3);
    EXPECT_EQ(level.bpm[0].DenomValue, 8);
    ASSERT_EQ(level.zones.size(), 1u);
    EXPECT_EQ(level.zones[0].Time1, 5000);
    EXPECT_EQ(level.zones[0].Time2, 9000);
    EXPECT_EQ(level.zones[0].Parameter, -0.25);
    EXPECT_EQ(level.zones[0].Type, 6);
}

TEST(LevelReader, DecodesEveryFieldOfAHandLaidLiveChart)
{
    const Bytes file = LiveFixture();
    // Guards the fixture itself: 36 + 88 + 24 + 24 = 172. If the hand-laid bytes were off, the
    // field checks below would mean nothing.
    ASSERT_EQ(file.size(), 36u + 88 + 24 + 24);
    LiveLevelData level;
    ASSERT_TRUE(MiniGameLevelReader::Load(level, View(file)));
    EXPECT_EQ(level.commonHeader.MusicType, Cats::MusicType::Live);
    EXPECT_EQ(level.commonHeader.GameType, 7);
    EXPECT_EQ(level.commonHeader.VersionMajor, 1);
    EXPECT_EQ(level.commonHeader.VersionMinor, 2);
    EXPECT_EQ(level.commonHeader.Reserve2, 12);
    EXPECT_EQ(level.gameHeader.NoteCount, 1);
    ASSERT_EQ(level.notes.size(), 1u);
    const auto& n = level.notes[0];
    EXPECT_EQ(n.Type, Cats::LiveNoteType::Hold);
    EXPECT_EQ(n.Time, 1234);
    EXPECT_EQ(n.Lane, 4);
    EXPECT_EQ(n.Prev, -1);
    EXPECT_EQ(n.Next, 3);
    // Any non-zero flag is true (2 and -1 included).
    EXPECT_EQ((std::vector<bool>{n.Flag1, n.Flag2, n.Flag3, n.Flag4, n.Flag5, n.Flag6, n.Flag7, n.Flag8}),
              (std::vector<bool>{false, true, true, false, false, false, false, true}));
    EXPECT_EQ(n.Param1, 101);
    EXPECT_EQ(n.Param8, 108);
    EXPECT_EQ(n.SoundID, 5);
    ExpectBpmAndZone(level);
}

TEST(LevelReader, DecodesTheWiderMiniGameNote)
{
    const Bytes file = MiniGameFixture();
    ASSERT_EQ(file.size(), 36u + 92 + 24 + 24);
    MiniGameLevelData level;
    ASSERT_TRUE(MiniGameLevelReader::Load(level, View(file)));
    EXPECT_EQ(level.commonHeader.MusicType, Cats::MusicType::MiniGame);
    ASSERT_EQ(level.notes.size(), 1u);
    const auto& n = level.notes[0];
    EXPECT_EQ(n.Type, Cats::MiniGameNoteType::Swipe);
    EXPECT_EQ(n.Time, 777);
    EXPECT_EQ(n.Lane, 2);
    EXPECT_EQ(n.Angle, 270);
    EXPECT_EQ(n.Prev, -1);
    EXPECT_EQ(n.Next, 9);
    EXPECT_FALSE(n.Flag1);
    EXPECT_TRUE(n.Flag8);
    EXPECT_EQ(n.Param1, -1);
    EXPECT_EQ(n.Param8, -8);
    EXPECT_EQ(n.SoundID, 42);
    ExpectBpmAndZone(level);
}

TEST(LevelReader, ZeroCountsGiveEmptyArraysAndTrailingBytesAreIgnored)
{
    Raw r;
    // The counts cover 36 + 24 = 60 bytes of an 84-byte file; the last 24 belong to the zone that
    // must be ignored.
    PutHeaders(r, 0, 0, 1, 0);
    PutBpmAndZone(r);  // the tempo record, then a zone the counts do not cover
    LiveLevelData level;
    ASSERT_TRUE(MiniGameLevelReader::Load(level, View(r.b)));
    EXPECT_TRUE(level.notes.empty());
    ASSERT_EQ(level.bpm.size(), 1u);
    EXPECT_EQ(level.bpm[0].BpmValue, 128.5);  // read at offset 36, right behind the headers
    EXPECT_TRUE(level.zones.empty());
}

TEST(LevelReader, ReadAndReadArrayReportBytesAndStayInsideTheBuffer)
{
    const Bytes file = LiveFixture();
    Cats::LiveBpm bpm;
    // The return value is the number of bytes consumed, or -1 when the record does not fit. Offset
    // 124 is not aligned for a double, and the value must still come out right.
    EXPECT_EQ(MiniGameLevelReader::Read(bpm, View(file), 124), 24);
    EXPECT_EQ(bpm.BpmValue, 128.5);
    std::vector<Cats::LiveZone> zones;
    EXPECT_EQ(MiniGameLevelReader::ReadArray(zones, View(file), 148, 0), 0);
    EXPECT_EQ(MiniGameLevelReader::ReadArray(zones, View(file), 148, 1), 24);
    // Two zones need 48 bytes from offset 148, but 24 are left. The failed call must also empty
    // the vector, which still holds the zone read by the call before.
    EXPECT_EQ(MiniGameLevelReader::ReadArray(zones, View(file), 148, 2), -1);
    EXPECT_TRUE(zones.empty());
    // 149 + 24 = 173, one byte past the end. The next two lines cover a negative offset and a
    // negative count.
    EXPECT_EQ(MiniGameLevelReader::Read(bpm, View(file), 149), -1);
    EXPECT_EQ(MiniGameLevelReader::Read(bpm, View(file), -4), -1);
    EXPECT_EQ(MiniGameLevelReader::ReadArray(zones, View(file), 0, -1), -1);
}

TEST(LevelReader, EveryTruncationIsRejectedAndLeavesTheRecordReset)
{
    const Bytes live = LiveFixture();
    // Runs through lengths 0 to 171, so the cut falls in the headers, the note, the tempo record
    // and the zone in turn.
    for (size_t size = 0; size < live.size(); ++size) {
        LiveLevelData level;
        // Starts from a record already in use, so a failed load that merely left it untouched
        // would be caught by the comparison below.
        level.notes.resize(3);
        level.gameHeader.NoteCount = 9;
        const auto result = MiniGameLevelReader::Load(level, View(live).first(size));
        EXPECT_FALSE(result) << size;
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(level, LiveLevelData{}) << size;
    }
    // The Live chart is too short for a mini-game note.
    MiniGameLevelData mini;
    // The mini-game layout would need 36 + 92 + 24 + 24 = 176 bytes for the same counts, and the
    // Live file has 172.
    EXPECT_FALSE(MiniGameLevelReader::Load(mini, View(live)));
    EXPECT_EQ(mini, MiniGameLevelData{});
}

TEST(LevelReader, RejectsNegativeAndOversizedCountsBeforeAllocating)
{
    struct Case {
        int notes, bpms, zones;
    };
    // 24403223 notes of 88 bytes plus the 36 of headers come to 2147483660, just past the largest
    // 32-bit int, so a size computed in int would turn negative and seem to fit. Seven zones need
    // 204 bytes of the 172.
    const Case cases[] = {{-1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {INT32_MIN, 0, 0},
                          {INT32_MAX, 1, 1}, {1, INT32_MAX, INT32_MAX}, {24403223, 0, 0}, {0, 0, 7}};
    for (const auto& c : cases) {
        Bytes file = LiveFixture();
        // Overwrites the three counts in place and leaves the file's length alone, so that the
        // counts are what is wrong with it.
        std::memcpy(file.data() + 24, &c.notes, 4);
        std::memcpy(file.data() + 28, &c.bpms, 4);
        std::memcpy(file.data() + 32, &c.zones, 4);
        LiveLevelData level;
        const auto result = MiniGameLevelReader::Load(level, View(file));
        EXPECT_FALSE(result) << c.notes << " " << c.bpms << " " << c.zones;
        EXPECT_EQ(level, LiveLevelData{});
    }
}

TEST(LevelReader, ShippedLevelsReadBackAsWritten)
{
    for (const auto& chart : levelgen::ShippedSongCharts()) {
        const Bytes file = levelgen::WriteLevel(chart.level);
        const auto& l = chart.level;
        // Ties the writer to the same record sizes the reader uses; the read-back alone would not
        // notice extra bytes at the end.
        EXPECT_EQ(file.size(), 36 + 88 * l.notes.size() + 24 * l.bpm.size() + 24 * l.zones.size());
        LiveLevelData back;
        ASSERT_TRUE(MiniGameLevelReader::Load(back, View(file))) << chart.fileName;
        EXPECT_EQ(back.notes, l.notes) << chart.fileName;
        EXPECT_EQ(back.bpm, l.bpm);
        EXPECT_EQ(back.zones, l.zones);
        EXPECT_EQ(back.gameHeader.NoteCount, static_cast<int>(l.notes.size()));
    }
    for (const auto& training : levelgen::ShippedTrainingLevels()) {
        const Bytes file = levelgen::WriteLevel(training.level);
        MiniGameLevelData back;
        ASSERT_TRUE(MiniGameLevelReader::Load(back, View(file))) << training.fileName;
        EXPECT_EQ(back.notes, training.level.notes);
        EXPECT_EQ(back.bpm, training.level.bpm);
        EXPECT_EQ(back.zones, training.level.zones);
    }
}

// What the game's Parts rely on of a chart: notes in time order, valid lanes,
// hold starts and ends paired on one lane, the counts of the songs' master rows.
TEST(LevelGenerator, ShippedChartsAreWellFormed)
{
    // Two charts for each song of the songs table, of its note counts.
    std::ifstream in(TN_SOURCE_DIR "/content/master/mst_lives.json");
    // Throws if the file is missing or not valid JSON, which fails the test.
    const auto songs = nlohmann::json::parse(in);
    const auto charts = levelgen::ShippedSongCharts();
    ASSERT_EQ(charts.size(), 2 * songs.size());
    for (size_t c = 0; c < charts.size(); ++c) {
        const auto& notes = charts[c].level.notes;
        SCOPED_TRACE(charts[c].fileName);
        // The charts come in pairs in the table's order: charts 4 and 5 both belong to row 2. The
        // size check above keeps this index in range.
        const auto& row = songs[c / 2];
        EXPECT_EQ(charts[c].songId, row["id"].get<int>());
        EXPECT_EQ(static_cast<int>(notes.size()), row[charts[c].hard ? "notes_hard" : "notes_normal"].get<int>());
        int specials = 0;
        for (size_t i = 0; i < notes.size(); ++i) {
            const auto& n = notes[i];
            if (i > 0) {
                EXPECT_LE(notes[i - 1].Time, n.Time);
            }
            EXPECT_TRUE(n.Lane == 0 || n.Lane == 1 || n.Lane == 4);
            specials += n.Type == Cats::LiveNoteType::TapSp;
            // Checks a hold from its start, the note with a Next. The partner must point back to
            // it and share its lane; a hold's end has no Next and is reached through its start.
            if (n.Type == Cats::LiveNoteType::Hold && n.Next >= 0) {
                // Has to stop the test on failure, since the next lines index the notes with this
                // value.
                ASSERT_LT(static_cast<size_t>(n.Next), notes.size());
                EXPECT_EQ(notes[static_cast<size_t>(n.Next)].Prev, static_cast<int>(i));
                EXPECT_EQ(notes[static_cast<size_t>(n.Next)].Lane, n.Lane);
            }
        }
        EXPECT_EQ(specials, 1);
        ASSERT_FALSE(charts[c].level.bpm.empty());
        EXPECT_GT(charts[c].level.bpm[0].BpmValue, 0);
    }
}

// Damaged copies of a shipped chart: each load either succeeds with arrays of
// the header counts inside the file, or fails with the record reset.
TEST(LevelReader, MutatedFilesNeverOverrunOrHalfLoad)
{
    const Bytes original = levelgen::WriteLevel(levelgen::ShippedSongCharts().front().level);
    // The seed is fixed, so the same damaged files are made on every run and a failing round can
    // be repeated.
    std::mt19937 random(20261227);
    for (int round = 0; round < 3000; ++round) {
        Bytes file = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // Aim half of the edits at the counts.
            const size_t at = (random() % 2) ? 24 + random() % 12 : random() % file.size();
            // Bytes 24 to 35 are the three counts. Random offsets over a whole chart would seldom
            // hit them, yet they decide how much the reader tries to take.
            file[at] = static_cast<std::byte>(random() & 0xFF);
        }
        // About one round in eight is also cut short, to anything from nothing to one byte less
        // than the full length.
        file.resize(random() % 8 == 0 ? random() % file.size() : file.size());
        LiveLevelData level;
        if (MiniGameLevelReader::Load(level, View(file))) {
            const auto& h = level.gameHeader;
            ASSERT_EQ(level.notes.size(), static_cast<size_t>(h.NoteCount));
            ASSERT_EQ(level.bpm.size(), static_cast<size_t>(h.BpmCount));
            ASSERT_EQ(level.zones.size(), static_cast<size_t>(h.ZoneCount));
            // A successful load must have had room for what it returned. The file may be longer,
            // because trailing bytes are allowed.
            ASSERT_LE(36 + 88 * level.notes.size() + 24 * (level.bpm.size() + level.zones.size()), file.size());
        } else {
            ASSERT_EQ(level, LiveLevelData{});
        }
    }
}

}  // namespace

namespace {

// The files the build wrote into its content folder read back completely.
TEST(ShippedLevelFiles, EveryFileInTheContentFolderLoads)
{
    const std::filesystem::path dir = std::filesystem::path(TN_BINARY_DIR) / "content" / "levels";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".bytes") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
        // The file name decides which record type to read into. The note sizes differ, so the
        // wrong type would misread the file or run out of bytes.
        const bool song = entry.path().filename().string().starts_with("live_");
        SCOPED_TRACE(entry.path().filename().string());
        if (song) {
            LiveLevelData level;
            EXPECT_TRUE(MiniGameLevelReader::Load(level, bytes));
            EXPECT_FALSE(level.notes.empty());
        } else {
            MiniGameLevelData level;
            EXPECT_TRUE(MiniGameLevelReader::Load(level, bytes));
            EXPECT_FALSE(level.notes.empty());
        }
        ++files;
    }
    // Catches both a level the build failed to write and a stray one in the folder; the loop alone
    // would pass on an empty folder.
    EXPECT_EQ(files, static_cast<int>(levelgen::ShippedSongCharts().size() + levelgen::ShippedTrainingLevels().size()));
}

}  // namespace
