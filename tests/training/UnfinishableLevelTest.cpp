// Levels a mini-game could never end or never score are refused before the
// game starts, with the hearts given back: times beyond the level's span or
// out of order, tempos and zone values no game can be played at, and (the
// dance) moves whose bars do not follow the notes or lie outside the level.
// A game is refused only for what it reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "frame/ModalLayer.h"
#include "frame/SystemWindow.h"
#include "levelgen/Charts.h"
#include "levelgen/LevelWriter.h"
#include "training/MiniGameLevelRules.h"
#include "training/MiniGameManager.h"
#include "training/TrainingFixture.h"
#include "ui/MenuRoot.h"

namespace {

using Level = MiniGameLevelData;

// Breaks one thing in a level that ships with the game and checks that the game turns the level
// down. Shipped hands out a copy, the case's damage edits it, Bytes serialises it, and the fixture
// puts those bytes in place of the game's own level before the game is started. A case marked as
// not refused must start and play instead. The last test skips the scenes and calls the time and
// tempo rules directly at their bounds.
struct Case {
    const char* game;
    const char* what;
    std::function<void(Level&)> damage;
    // Refusal is the default, so only a row whose damage the game must tolerate states it.
    bool refused = true;
};

// Returns a copy, so the damage done to it does not carry over to another case. A name without a
// shipped level is reported with ADD_FAILURE, because the ASSERT macros cannot be used in a
// function that returns a value.
Level Shipped(const std::string& game)
{
    for (auto& shipped : levelgen::ShippedTrainingLevels())
        if (shipped.fileName == game + ".bytes") return shipped.level;
    ADD_FAILURE() << game;
    return {};
}

std::string Bytes(Level level)
{
    // The header's counts are taken from the lists after the damage. With 20,000 visitors
    // NoteCount becomes 20000 too, so the level is refused for its notes and not for a header that
    // disagrees with them.
    level.gameHeader.NoteCount = static_cast<int>(level.notes.size());
    level.gameHeader.BpmCount = static_cast<int>(level.bpm.size());
    level.gameHeader.ZoneCount = static_cast<int>(level.zones.size());
    auto bytes = levelgen::WriteLevel(level);
    // The length is passed along because the bytes may contain zeros, which would end a plain C
    // string early.
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Index of the first note with Flag1 set, or 0 if no note has it.
int FirstInput(const Level& level)
{
    for (size_t i = 0; i < level.notes.size(); ++i)
        if (level.notes[i].Flag1) return static_cast<int>(i);
    return 0;
}

using UnfinishableLevelTest = tn_test::MiniGameSceneTest;

TEST_F(UnfinishableLevelTest, EachGameRefusesALevelItCouldNotEndOrScore)
{
    // Each row changes one thing, so a refusal can be traced to it. The extremes are far beyond
    // play: at 0.01 BPM a beat lasts 60 / 0.01 = 6,000 seconds, and INT_MAX milliseconds are
    // almost 25 days. NaN needs its own row because every ordered comparison with it is false, so
    // a plain "too small or too large" test would let it pass.
    const Case cases[] = {
        {"TrainingDance", "a move repeated in a lesson part", [](Level& l) { l.notes[static_cast<size_t>(FirstInput(l))].Param1 = 2; }},
        {"TrainingDance", "the last move a thousand bars on", [](Level& l) { l.notes.back().Param1 += 1000; }},
        {"TrainingDance", "a lesson bar before the bar of the note before", [](Level& l) { l.notes[1].Param1 = 1, l.notes[1].Param2 = 1; }},
        {"TrainingDance", "a tempo of 0.01", [](Level& l) { l.bpm[0].BpmValue = 0.01; }},
        {"TrainingDance", "a cats' zone of 1e300", [](Level& l) { l.zones[1].Parameter = 1e300; }},
        {"TrainingDance", "the last note at INT_MAX ms", [](Level& l) { l.notes.back().Time = INT_MAX; }},
        {"TrainingWaterfall", "a tempo of 1e-300", [](Level& l) { l.bpm[0].BpmValue = 1e-300; }},
        {"TrainingWaterfall", "a dodge time of 1e300", [](Level& l) { l.zones[0].Parameter = 1e300; }},
        {"TrainingWaterfall", "the last note at INT_MAX ms", [](Level& l) { l.notes.back().Time = INT_MAX; }},
        {"TrainingWaterfall", "the notes in reverse", [](Level& l) { std::reverse(l.notes.begin(), l.notes.end()); }},
        {"TrainingRopeJump", "a tempo of 0.01", [](Level& l) { l.bpm[0].BpmValue = 0.01; }},
        {"TrainingRopeJump", "a jump time of 1e300", [](Level& l) { l.zones[0].Parameter = 1e300; }},
        {"TrainingRopeJump", "the first note at INT_MIN ms", [](Level& l) { l.notes.front().Time = INT_MIN; }},
        {"TrainingRopeJump", "the last note at INT_MAX ms", [](Level& l) { l.notes.back().Time = INT_MAX; }},
        {"TrainingEtiquette", "a tempo of NaN", [](Level& l) { l.bpm[0].BpmValue = std::numeric_limits<double>::quiet_NaN(); }},
        {"TrainingEtiquette", "the last note at INT_MAX ms", [](Level& l) { l.notes.back().Time = INT_MAX; }},
        {"TrainingEtiquette", "the notes in reverse", [](Level& l) { std::reverse(l.notes.begin(), l.notes.end()); }},
        {"TrainingEtiquette", "20,000 visitors at one time", [](Level& l) { l.notes.assign(20000, l.notes[3]); }},
        {"TrainingMusicalScale", "the last note at INT_MAX ms", [](Level& l) { l.notes.back().Time = INT_MAX; }},
        {"TrainingMusicalScale", "a note ending before it starts", [](Level& l) { std::swap(l.notes[2].Time, l.notes[3].Time); }},
        // The musical scale reads no tempo records: a broken one does not stop it.
        {"TrainingMusicalScale", "a tempo of 1e-300", [](Level& l) { l.bpm[0].BpmValue = 1e-300; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + ": " + c.what);
        auto level = Shipped(c.game);
        c.damage(level);
        UseDamagedLevel(c.game, Bytes(level));
        if (c.refused) {
            ExpectRefusedWithTheHeartsBack(c.game);
            // A refused level never gets as far as playing, so the steps below are for the
            // tolerated row alone.
            continue;
        }
        ASSERT_TRUE(StartGame(c.game, 1));
        EXPECT_TRUE(Playing());
        // The tolerated game is still running here, so the test leaves it by a scene change.
        Common::LoadScene("TrainingSelect", false, false);
        ASSERT_TRUE(Reached("Logo", groupsSeen.size()));
        Frames(30);
    }
}

TEST(MiniGameLevelRules, TheSpanAndTheTemposIncludeTheirBounds)
{
    using namespace MiniGameLevelRules;
    // Each unplayable row has one bad value and one good one: 120 BPM beside a bad time, 1000 ms
    // beside a bad tempo. The two playable rows sit exactly on the bounds, and the rows after them
    // lie one millisecond or 0.01 BPM outside.
    struct Case {
        int time;
        double bpm;
        bool playable;
    } cases[] = {
        {0, kSlowestBpm, true},
        {kLongestLevelMs, kFastestBpm, true},
        {-1, 120, false},
        {kLongestLevelMs + 1, 120, false},
        {1000, kSlowestBpm - 0.01, false},
        {1000, kFastestBpm + 0.01, false},
        {1000, std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) {
        Level level;
        level.notes.resize(1);
        level.notes[0].Time = c.time;
        level.bpm.resize(1);
        level.bpm[0].BpmValue = c.bpm;
        // Both rules answer with something empty when they have no objection. Tempos is not called
        // once Times has objected, so the tempo rows need a valid time to test anything.
        EXPECT_EQ(Times(level, Order::Ascending).empty() && Tempos(level).empty(), c.playable) << c.time << " " << c.bpm;
    }
}

}  // namespace
