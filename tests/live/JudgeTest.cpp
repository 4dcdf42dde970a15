// The judge: windows, matching and holds, from touch timestamps.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Screen.h"
#include "live/LiveFixture.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LiveScore.h"
#include "support/game/ScreenPlayer.h"
#include "ui/TouchGestureRecognizer.h"

namespace {

using JudgeLevel = LiveNoteJudge::JudgeLevel;
using live_test::Chart;
using live_test::LiveTest;

TEST(JudgeLevelTest, WindowsAreInclusiveOnTheDistanceEitherSide)
{
    const std::pair<int, JudgeLevel> cases[] = {
        {0, JudgeLevel::Perfect}, {-80, JudgeLevel::Perfect}, {80, JudgeLevel::Perfect}, {-81, JudgeLevel::Good},
        {150, JudgeLevel::Good},  {-150, JudgeLevel::Good},   {151, JudgeLevel::Bad},    {200, JudgeLevel::Bad},
        {-200, JudgeLevel::Bad},  {201, JudgeLevel::None},    {-201, JudgeLevel::None},
    };
    for (auto [d, level] : cases) EXPECT_EQ(LiveNoteJudge::GetJudgeLevel(d, 80, 150, 200), level) << d;
}

// A note pressed at its time plus `offset`, and what that gives.
struct OffsetCase {
    int offset;
    JudgeLevel level;
    bool matched;  // false: the press matched nothing and the note was missed
};

class JudgeTest : public LiveTest {
protected:
    // Frames of 1/fps until the next would reach `first`, then one frame of
    // the rest, so that the touches at `first` and after (all within one
    // frame's length) land in one frame of 1/fps, right at its start.
    void InOneFrame(double fps, double first, const std::vector<live_test::Touch>& touches)
    {
        const double delta = 1.0 / fps;
        ASSERT_TRUE(Drive(fps, [&] { return Now() + delta >= first - 0.001; }));
        if (first - 0.001 > Now()) Eng().Step(first - 0.001 - Now());
        auto& input = Eng().GetInput();
        for (const auto& t : touches) {
            ASSERT_LE(t.time, Now() + delta);
            if (t.down)
                input.QueueTouchDown(t.finger, t.position, t.time);
            else
                input.QueueTouchUp(t.finger, t.position, t.time);
        }
        Eng().Step(delta);
    }

    // One note a second, alternating lanes, each touched by `touch` (frame
    // rate, press time, where) at its time plus its case's offset; the chart
    // played at 30, 60 and 144 frames a second must give each case's result.
    void PlayOffsetsAtThreeRates(const std::string& name, const std::vector<OffsetCase>& cases,
                                 const std::function<void(double, double, engine::Vec2)>& touch)
    {
        std::vector<std::pair<int, int>> notes;
        for (size_t i = 0; i < cases.size(); ++i) notes.push_back({2000 + 1000 * static_cast<int>(i), static_cast<int>(i % 2)});
        StartPlay(AddSong(name, live_test::SongOf(Chart(notes))));
        ASSERT_TRUE(WaitUntilPlaying());
        RecordJudgements();
        for (double fps : {30.0, 60.0, 144.0}) {
            SCOPED_TRACE(fps);
            judged.clear();
            if (fps != 30.0) {
                // The same chart again from its start.
                Manager()->Initialize(0);
                auto play = Manager()->PlayLiveGame(0);
                ASSERT_TRUE(WaitUntilPlaying());
            }
            for (size_t i = 0; i < cases.size(); ++i)
                touch(fps, RealTimeOfGameMs(notes[i].first + cases[i].offset), {LaneX(notes[i].second), 400});
            ASSERT_TRUE(Drive(fps, [&] { return judged.size() == cases.size(); }));
            for (size_t i = 0; i < cases.size(); ++i) {
                SCOPED_TRACE(cases[i].offset);
                EXPECT_EQ(judged[i].noteIndex, static_cast<int>(i));
                EXPECT_EQ(judged[i].level, cases[i].level);
                if (cases[i].matched)
                    EXPECT_EQ(judged[i].timeDiff, static_cast<float>(cases[i].offset));
                else
                    EXPECT_GT(judged[i].timeDiff, 200.0f);  // missed by the miss rule
            }
        }
    }
};

// Each note is pressed at its time plus one offset; the same results come
// out at every frame rate, because the touch's own timestamp is judged.
TEST_F(JudgeTest, PressOffsetsAroundEachWindowEdgeJudgeAlikeAt30_60And144Fps)
{
    PlayOffsetsAtThreeRates("Offsets",
                            {
                                {-201, JudgeLevel::Bad, false}, {-200, JudgeLevel::Bad, true},  {-151, JudgeLevel::Bad, true},
                                {-150, JudgeLevel::Good, true}, {-81, JudgeLevel::Good, true},  {-80, JudgeLevel::Perfect, true},
                                {0, JudgeLevel::Perfect, true}, {80, JudgeLevel::Perfect, true}, {81, JudgeLevel::Good, true},
                                {150, JudgeLevel::Good, true},  {151, JudgeLevel::Bad, true},    {200, JudgeLevel::Bad, true},
                                {201, JudgeLevel::Bad, false},
                            },
                            [&](double, double press, engine::Vec2 at) { ScriptTap(press, 0, at.x); });
}

// A quick tap whose press and release fall inside one frame is judged by its
// press: each press lies just inside a window edge, its release 3 ms later
// past it.
TEST_F(JudgeTest, QuickTapsInsideOneFrameAreJudgedByTheirPressAt30_60And144Fps)
{
    PlayOffsetsAtThreeRates("QuickTaps",
                            {
                                {79, JudgeLevel::Perfect, true}, {149, JudgeLevel::Good, true}, {199, JudgeLevel::Bad, true},
                                {-82, JudgeLevel::Good, true},   {-152, JudgeLevel::Bad, true}, {-202, JudgeLevel::Bad, false},
                            },
                            [&](double fps, double press, engine::Vec2 at) {
                                InOneFrame(fps, press, {{press, 0, at, true}, {press + 0.003, 0, at, false}});
                            });
}

// Within one frame the touches are judged in the order they happened, not in
// the order the fingers are listed: the hold's finger (listed first, down
// since the hold began) slides off its lane and lifts 12 ms after the other
// finger's Perfect tap, so the combo reaches 2 before the Bad ends it.
TEST_F(JudgeTest, TheTouchesOfAFrameAreJudgedInTheOrderTheyHappened)
{
    auto chart = Chart({{2000, 1}});
    live_test::AddHold(chart, 1000, 2000, 0);  // notes 0 and 2; the tap is note 1
    StartPlay(AddSong("Order", live_test::SongOf(chart)));
    ASSERT_TRUE(WaitUntilPlaying());
    RecordJudgements();
    ScriptPress(RealTimeOfGameMs(1000), 0, LaneX(0));
    ASSERT_TRUE(Drive(30, [&] { return judged.size() == 1; }));
    const double tap = RealTimeOfGameMs(1995);
    InOneFrame(30, tap, {{tap, 1, {LaneX(1), 400}, true}, {tap + 0.012, 0, {LaneX(1), 400}, false}});
    ASSERT_TRUE(Drive(30, [&] { return judged.size() == 3; }));
    EXPECT_EQ(judged[1].noteIndex, 1);
    EXPECT_EQ(judged[1].level, JudgeLevel::Perfect);
    EXPECT_EQ(judged[2].noteIndex, 2);
    EXPECT_EQ(judged[2].level, JudgeLevel::Bad);  // released in the other lane
    EXPECT_EQ(Score()->maxCombo, 2);
    EXPECT_EQ(Score()->currentCombo, 0);
}

// Note times at the ends of int, as a chart that skipped the check would
// hold them, with no note delay and with the largest one on top: the judge's
// arithmetic neither overflows nor stops the miss rule. The note at INT_MIN
// is missed at once, the one between is judged as usual, the one at INT_MAX
// is never reached (a touch in its lane passes it by).
TEST_F(JudgeTest, NoteTimesAtTheEndsOfIntNeitherOverflowNorStopTheMissRule)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    for (int v : {0, -49}) {
        SCOPED_TRACE(v);
        const int delay = -v * 8;
        StartPlay(AddSong("Extremes" + std::to_string(-v), live_test::SongOf(Chart({{1000, 0}, {2000, 1}, {3000, 0}}))));
        ASSERT_TRUE(RunUntil([&] { return Manager()->NotesTime().GetNoteTimeMillArray().size() == 3; }));  // initialised
        auto& notes = Manager()->liveLevelDataControl->levelData.notes;
        notes[0].Time = kMin;
        notes[2].Time = kMax;
        Manager()->NotesTime().Initialize(v, {kMin, 2000, kMax}, {}, {}, {0});
        judged.clear();
        RecordJudgements();
        ASSERT_TRUE(WaitUntilPlaying());
        ScriptTap(RealTimeOfGameMs(2000 + delay), 0, LaneX(1));
        ScriptTap(RealTimeOfGameMs(2600 + delay), 0, LaneX(0));
        ASSERT_TRUE(Drive(60, [&] { return Now() > RealTimeOfGameMs(3500 + delay); }));
        ASSERT_EQ(judged.size(), 2u);
        EXPECT_EQ(judged[0].noteIndex, 0);
        EXPECT_EQ(judged[0].level, JudgeLevel::Bad);
        EXPECT_GT(judged[0].timeDiff, 2.0e9f);  // the whole distance, inside int
        EXPECT_EQ(judged[1].noteIndex, 1);
        EXPECT_EQ(judged[1].level, JudgeLevel::Perfect);
        EXPECT_EQ(judged[1].timeDiff, 0.0f);
        EXPECT_FALSE(Judge()->IsJudged(2));
        EXPECT_EQ(Manager()->NotesTime().GetNoteTimeMill(2), kMax);
        LeavePlay();
        catalogEntries_.clear();
    }
}

// What a touch can reach: each row's chart is played by its touches (at
// game times), then every note's judgement is compared.
TEST_F(JudgeTest, WhatATouchReaches)
{
    const float half = static_cast<float>(engine::ui::Screen::Width() / 2);
    struct Tap {
        int ms;
        float x;
        int finger = 0;
    };
    struct Result {
        JudgeLevel level;
        bool matched;
        bool sameTime = false;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> notes;  // (time, lane)
        std::vector<Tap> taps;
        std::vector<Result> results;  // per note
        bool pausedTaps = false;      // the taps come while the pause window is up
    };
    const std::vector<Case> cases{
        {"a special note is taken by a touch anywhere",
         {{2000, 4}, {3000, 4}},
         {{2000, 3, 2}, {3030, 1077}},
         {{JudgeLevel::Perfect, true}, {JudgeLevel::Perfect, true}}},
        {"a same-time pair is judged per lane",
         {{2000, 0}, {2000, 1}},
         {{2010, 100}},
         {{JudgeLevel::Perfect, true, true}, {JudgeLevel::Bad, false, true}}},
        {"x at exactly half the width is the right lane",
         {{2000, 1}, {3000, 0}, {4000, 0}},
         {{2000, half}, {3000, half}, {4000, half - 1}},
         {{JudgeLevel::Perfect, true}, {JudgeLevel::Bad, false}, {JudgeLevel::Perfect, true}}},
        {"touches while paused are ignored",
         {{4000, 0}, {5000, 1}},
         {{4000, 100}, {5000, 900}},
         {{JudgeLevel::Bad, false}, {JudgeLevel::Bad, false}},
         true},
    };
    int song = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlay(AddSong("Reach" + std::to_string(song++), live_test::SongOf(Chart(c.notes))));
        ASSERT_TRUE(WaitUntilPlaying());
        RecordJudgements();
        judged.clear();
        tn_test::ScreenPlayer player(Eng());
        int pressed = 0;
        if (c.pausedTaps) {
            // A finger held on the stage keeps the sequence going, so that
            // the touches over the pause window still reach the judge.
            Eng().GetInput().QueueTouchDown(5, {540, 300});
            Frames(1);
            ASSERT_TRUE(player.Tap("PauseButton")) << player.Describe();
            ASSERT_TRUE(Manager()->isPause);
            PlayScene()->FindComponent<TouchGestureRecognizer>(true)->Pressed.Add([&](int, double, engine::Vec3) { ++pressed; });
        }
        for (const auto& t : c.taps) ScriptTap(RealTimeOfGameMs(t.ms), t.finger, t.x);
        ASSERT_TRUE(Drive(60, [&] { return script.empty(); }));
        if (c.pausedTaps) {
            EXPECT_EQ(pressed, static_cast<int>(c.taps.size()));
            EXPECT_TRUE(judged.empty());
            Eng().GetInput().QueueTouchUp(5, {540, 300});
            Frames(1);
            ASSERT_TRUE(player.Tap("再開")) << player.Describe();
        }
        ASSERT_TRUE(Drive(60, [&] { return judged.size() == c.results.size(); }, 3000));
        for (size_t i = 0; i < c.results.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& r = c.results[i];
            const auto& j = judged[i];
            EXPECT_EQ(j.noteIndex, static_cast<int>(i));
            EXPECT_EQ(j.level, r.level);
            EXPECT_EQ(j.timeDiff <= 200, r.matched) << j.timeDiff;
            EXPECT_EQ(j.sameTime, r.sameTime);
        }
        LeavePlay();
        catalogEntries_.clear();
    }
}

}  // namespace
