// The player's timing setting in a mini-game: above the neutral 49 the music
// starts later and the game's clock runs ahead of it; below it the notes,
// zones and tempo changes come later. The rope jump shows it on its jump
// time, which changes with the tempo.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "live/GameTime.h"
#include "training/MiniGameManager.h"
#include "training/TrainingFixture.h"
#include "training/ropejump/RopeJumpGame.h"

namespace {

struct Case {
    int setting;
    double musicLate;  // seconds the clock runs ahead of the music
    double shift;      // seconds notes, zones and tempo changes come later
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.setting; }

class TimingSettingTest : public tn_test::MiniGameSceneTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TimingSettingTest, MovesTheMusicOrTheNotesZonesAndTempoChanges)
{
    const Case& c = GetParam();
    Player().Config.liveTiming = c.setting;
    ASSERT_TRUE(StartGame("TrainingRopeJump", 1));
    ASSERT_TRUE(Playing());
    auto* manager = Manager();
    const auto& level = manager->LevelData();
    EXPECT_EQ(manager->TimingAdjustmentTimeMill(), (c.setting - 49) * 8);
    for (size_t i : {size_t{0}, level.notes.size() - 1})
        EXPECT_NEAR(NoteTime(static_cast<int>(i)), level.notes[i].Time / 1000.0 + c.shift, 1e-4) << i;
    EXPECT_NEAR(manager->NotesTime().GetZoneStartTime(1), level.zones[1].Time1 / 1000.0 + c.shift, 1e-4);
    const double tempoUp = level.bpm[1].Time / 1000.0 + c.shift;
    EXPECT_NEAR(manager->NotesTime().GetBpmSecond(1), tempoUp, 1e-4);

    // The music: started at once, or that much later behind the clock.
    ASSERT_TRUE(RunToClock(1.0));
    EXPECT_NEAR(Clock() - manager->Bgm()->Time(), c.musicLate, 0.02);

    // The jump time changes with the tempo change, when the shifted time comes.
    auto* character = Find<LargeRopeJumpGame>()->character.Get();
    ASSERT_TRUE(RunToClock(tempoUp - 0.03));
    EXPECT_FLOAT_EQ(character->JumpTime(), 0.6f);
    ASSERT_TRUE(RunToClock(tempoUp + 0.03));
    EXPECT_FLOAT_EQ(character->JumpTime(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Settings, TimingSettingTest, ::testing::Values(Case{39, 0, 0.08}, Case{49, 0, 0}, Case{59, 0.08, 0}),
                         [](const auto& info) { return std::to_string(info.param.setting); });

}  // namespace
