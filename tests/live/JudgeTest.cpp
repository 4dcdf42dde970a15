// The judge: windows, matching and holds, from touch timestamps.

#include <gtest/gtest.h>

#include "live/LiveFixture.h"
#include "live/LiveManager.h"
#include "live/LiveScore.h"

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

class JudgeTest : public LiveTest {};

// Each note is pressed at its time plus one offset; the same results come
// out at every frame rate, because the touch's own timestamp is judged.
TEST_F(JudgeTest, PressOffsetsAroundEachWindowEdgeJudgeAlikeAt30_60And144Fps)
{
    struct Case {
        int offset;
        JudgeLevel level;
        bool matched;  // false: the press matched nothing and the note was missed
    };
    const Case cases[] = {
        {-201, JudgeLevel::Bad, false}, {-200, JudgeLevel::Bad, true},  {-151, JudgeLevel::Bad, true},
        {-150, JudgeLevel::Good, true}, {-81, JudgeLevel::Good, true},  {-80, JudgeLevel::Perfect, true},
        {0, JudgeLevel::Perfect, true}, {80, JudgeLevel::Perfect, true}, {81, JudgeLevel::Good, true},
        {150, JudgeLevel::Good, true},  {151, JudgeLevel::Bad, true},    {200, JudgeLevel::Bad, true},
        {201, JudgeLevel::Bad, false},
    };
    std::vector<std::pair<int, int>> notes;
    for (size_t i = 0; i < std::size(cases); ++i) notes.push_back({2000 + 1000 * static_cast<int>(i), static_cast<int>(i % 2)});
    auto song = AddSong("Offsets", live_test::SongOf(Chart(notes)));
    StartPlay(song);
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
        for (size_t i = 0; i < std::size(cases); ++i)
            ScriptTap(RealTimeOfGameMs(notes[i].first + cases[i].offset), 0, LaneX(notes[i].second));
        ASSERT_TRUE(Drive(fps, [&] { return judged.size() == std::size(cases); }));
        for (size_t i = 0; i < std::size(cases); ++i) {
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

}  // namespace
