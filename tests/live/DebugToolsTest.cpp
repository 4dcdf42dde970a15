// The rhythm game's developer tools on their own: the test chart's copies and
// hold pairs, the judgement checker's scripted inputs, the clock text's
// colours, the debug song list's numbering, the buffer sizes.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "live/LiveAssets.h"
#include "live/debug/DebugLiveSelect.h"
#include "live/debug/LiveDebug.h"

namespace {

Cats::LiveNote Note(int time, int lane, Cats::LiveNoteType type = Cats::LiveNoteType::Tap)
{
    Cats::LiveNote n;
    n.Time = time;
    n.Lane = lane;
    n.Type = type;
    n.Prev = n.Next = 7;  // stale links, which the builder must clear
    return n;
}

constexpr auto kHold = Cats::LiveNoteType::Hold;

TEST(DebugTestChart, CopiesFollowTheLastNoteOfTheCopyBeforeAndHoldsPairPerLane)
{
    // The second argument counts the extra copies, each shifted by the last time reached so far.
    // The first adds 10000 and gives 10500 and 20000, the second adds 20000 and gives 20500 and
    // 30000. With 0 the two notes stay as they are.
    const std::vector<Cats::LiveNote> notes = {Note(500, 0), Note(10000, 1)};
    std::vector<int> times;
    for (const auto& n : CreateLiveLevelData::RepeatNoteData(notes, 2)) times.push_back(n.Time);
    EXPECT_EQ(times, (std::vector<int>{500, 10000, 10500, 20000, 20500, 30000}));
    EXPECT_EQ(CreateLiveLevelData::RepeatNoteData(notes, 0).size(), 2u);
    EXPECT_TRUE(CreateLiveLevelData::RepeatNoteData({}, 3).empty());

    // Three holds on lane 0 (the third stays open), one pair on lane 1
    // interleaved, a hold on the special lane never paired.
    CreateLiveLevelData builder;
    builder.liveLevelData.notes = {Note(0, 0, kHold), Note(100, 1, kHold), Note(200, 0, kHold), Note(300, 4, kHold),
                                   Note(400, 1, kHold), Note(500, 0, kHold), Note(600, 0)};
    // Two default entries will do, as only their number is looked at, in the header.
    builder.liveLevelData.bpm.resize(2);
    builder.zones = {{1000, 2000, 1.5, 1}};
    const auto chart = builder.GetLiveLevelData();
    // Each pair is {Prev, Next} as indexes into the notes, -1 for none. On lane 0 notes 0 and 2
    // point at each other and hold 5 finds no partner; on lane 1 it is notes 1 and 4. Note 3 on
    // lane 4 and the tap at the end lose their old links too.
    const std::vector<std::pair<int, int>> links = {{-1, 2}, {-1, 4}, {0, -1}, {-1, -1}, {1, -1}, {-1, -1}, {-1, -1}};
    ASSERT_EQ(chart.notes.size(), links.size());
    for (size_t i = 0; i < links.size(); ++i)
        EXPECT_EQ((std::pair<int, int>{chart.notes[i].Prev, chart.notes[i].Next}), links[i]) << "note " << i;
    EXPECT_EQ(chart.gameHeader.NoteCount, 7);
    EXPECT_EQ(chart.gameHeader.BpmCount, 2);
    EXPECT_EQ(chart.gameHeader.ZoneCount, 1);
    ASSERT_EQ(chart.zones.size(), 1u);
    EXPECT_EQ(chart.zones[0].Time2, 2000);
    EXPECT_EQ(chart.zones[0].Parameter, 1.5);
}

TEST(DebugJudgementChecker, HoldsPressThenReleasePerLaneAndOffsetsPredictTheirLevel)
{
    NoteJudgementCheker checker;
    checker.checkInputs = {{.testingTime = 0}, {.testingTime = -120}, {.testingTime = 200}, {.testingTime = 201}};
    checker.AutoSetting({Note(100, 0, kHold), Note(200, 1, kHold), Note(300, 0, kHold), Note(400, 1)});
    using Type = NoteJudgementCheker::InputType;
    using Level = LiveNoteJudge::JudgeLevel;
    // Input i belongs to note i. Lane 0 is pressed at note 0 and released at note 2, lane 1 is
    // pressed at note 1, and the tap is a press although that lane's hold is open. The offsets
    // mark the limits: -120 is still Good, 200 still Bad and 201 no judgement. The second input is
    // due at 200 - 120 = 80.
    const std::vector<std::pair<Type, Level>> expected = {
        {Type::Press, Level::Perfect}, {Type::Press, Level::Good}, {Type::Release, Level::Bad}, {Type::Press, Level::None}};
    ASSERT_EQ(checker.checkInputs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(checker.checkInputs[i].inputType, expected[i].first) << i;
        EXPECT_EQ(checker.checkInputs[i].predictionResult, expected[i].second) << i;
        EXPECT_EQ(checker.checkInputs[i].inputTime, 100 * static_cast<int>(i + 1)) << i;
    }
    EXPECT_EQ(checker.checkInputs[1].InputTime(), 80);  // the note's time plus the offset

    // Fewer inputs than notes: one zeroed input a note.
    NoteJudgementCheker fresh;
    fresh.checkInputs = {{.testingTime = 50}};
    fresh.AutoSetting({Note(10, 0), Note(20, 1)});
    ASSERT_EQ(fresh.checkInputs.size(), 2u);
    // The scripted 50 is lost with the old list. Offsets are kept in the case above, where there
    // are as many inputs as notes.
    EXPECT_EQ(fresh.checkInputs[0].testingTime, 0);
}

TEST(DebugClockText, TheLeadOverTheMusicIsColouredFromTheSingleStepOn)
{
    // As a double, 0.016f is about 0.01600000076, so a lead of exactly 0.016 stays green while
    // step turns red. It has few enough bits that 10 + step - 10 gives step back without rounding,
    // which lets the test stand right on the limit.
    const double step = static_cast<double>(0.016f);  // slightly above 0.016
    const struct {
        double lead;
        const char* colour;
        bool late;
    } cases[] = {{step, "red", false}, {0.5, "red", false},    {0.016, "green", false}, {0, "green", false},
                 {-0.016, "green", false}, {-step, "blue", true}, {-0.5, "blue", true}};
    for (const auto& c : cases) {
        const auto line = LiveDebug::DifferenceLine(10 + c.lead, 10);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // line's prefix.
        EXPECT_EQ(line.rfind(std::string("<color=") + c.colour + ">", 0), 0u) << c.lead << ": " << line;
        EXPECT_EQ(line.ends_with("</color>do\n"), c.late) << c.lead << ": " << line;
    }
}

TEST(DebugSongList, RowsAreNumberedByPositionOnTheFirstReadOnly)
{
    LiveLevel level;
    level.rows.resize(3);
    // An id set before the first read is overwritten: row 0 goes from 7 to 1, its position plus
    // one.
    level.rows[0].SetId(7);
    const auto& first = level.GetData();
    EXPECT_EQ(first[0].Id(), 1u);
    EXPECT_EQ(first[2].Id(), 3u);
    // After the first read an id set by hand stays, which shows that GetData does not number the
    // rows again.
    level.rows[0].SetId(9);
    EXPECT_EQ(level.GetData()[0].Id(), 9u);  // numbered once
}

TEST(DebugSmallTools, NoteTypesAndBufferSizes)
{
    using RhythmEditor::NoteType;
    using RhythmEditor::NoteTypeExtensions;
    for (auto t : {NoteType::Tap, NoteType::TapSp, NoteType::Swipe, NoteType::Hold, NoteType::Judge, NoteType::Perform})
        EXPECT_TRUE(NoteTypeExtensions::IsNote(t)) << static_cast<int>(t);
    EXPECT_FALSE(NoteTypeExtensions::IsNote(NoteType::Comment));
    // IsNote accepts certain types and does not merely exclude Comment: the raw value 2 is refused
    // as well.
    EXPECT_FALSE(NoteTypeExtensions::IsNote(static_cast<NoteType>(2)));
    EXPECT_TRUE(NoteTypeExtensions::IsComment(NoteType::Comment));
    EXPECT_FALSE(NoteTypeExtensions::IsComment(NoteType::Tap));

    const std::vector<std::optional<int>> sizes = {std::nullopt, 256, 512, 1024, 2048, 4096, std::nullopt};
    // The list is shifted by one so that index -1 can be tried: sizes[0] belongs to -1 and
    // sizes[6] to 5, both outside the choices and without a size. Between them 0 gives 256, and
    // each step doubles it up to 4096 at 4.
    for (int i = -1; i <= 5; ++i) EXPECT_EQ(DebugDspBufferSize::BufferSizeOf(i), sizes[static_cast<size_t>(i + 1)]) << i;
}

}  // namespace
