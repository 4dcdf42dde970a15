// The song select's decisions over plain values: the records from the
// server's counts, the order of the list, the initial clear line, the panel
// list's geometry and scroll test, and the record cache.

#include <gtest/gtest.h>

#include "live/LiveFixture.h"
#include "live/LiveSelect.h"
#include "live/MusicPanel.h"
#include "master/CharacterStatusLevelsMaster.h"
#include "master/LiveConditionsMaster.h"
#include "savedata/UserData.h"
#include "support/game/MasterRows.h"

namespace {

using Geometry = MusicPanelControl::Geometry;

class SongSelectRulesTest : public live_test::LiveTest {};

TEST(SongSelectRules, ARecordComesFromTheCountsAlone)
{
    struct Case {
        TN::Network::LiveData counts;  // notes, combo, perfect, plays
        LiveSelect::LiveData expected;  // full combo, best combo, full perfect, unplayed
    };
    const Case cases[] = {
        {{120, 120, 120, 3}, {true, 120, true, false}},
        {{120, 120, 119, 3}, {true, 120, false, false}},
        {{120, 80, 80, 1}, {false, 80, false, false}},
        {{120, 0, 0, 0}, {false, 0, false, true}},
        {{0, 0, 0, 0}, {true, 0, true, true}},  // all zero: the flags are set, unplayed only follows the plays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counts.notesCnt << "/" << c.counts.comboCnt << "/" << c.counts.perfectCnt << "/" << c.counts.playCnt);
        EXPECT_EQ(LiveSelect::GetDataFromHistory(c.counts), c.expected);
    }
}

TEST(SongSelectRules, TheListIsOrderedBySortNameThenIdAndStable)
{
    auto song = [](int id, std::optional<std::string> name, int combo) {
        LiveSelect::LiveHistory h;
        h.liveId = id;
        h.sortName = std::move(name);
        h.normalData.maxCombo = combo;
        return h;
    };
    // Songs not in the table have no sort name: they come first.
    const auto ordered = LiveSelectData::Ordered(
        {song(5, "b", 0), song(2, "a", 0), song(9, std::nullopt, 0), song(3, "a", 1), song(2, "a", 2), song(1, "b", 0)});
    std::vector<std::pair<int, int>> got;
    for (const auto& h : ordered) got.push_back({h.liveId, h.normalData.maxCombo});
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{9, 0}, {2, 0}, {2, 2}, {3, 1}, {1, 0}, {5, 0}}));
}

TEST_F(SongSelectRulesTest, TheInitialClearLineCountsTheExperienceAboveTheSongsLevels)
{
    // Level n begins at 100 (n - 1) experience: 10 levels.
    std::vector<CharacterStatusLevelsMasterData> levels;
    for (int n = 1; n <= 10; ++n) {
        CharacterStatusLevelsMasterData row;
        row.SetId(static_cast<std::uint32_t>(n));
        row.lv = static_cast<std::uint16_t>(n);
        row.threshold = static_cast<std::uint32_t>(100 * (n - 1));
        levels.push_back(row);
    }
    tn_test::SetRows<CharacterStatusLevelsMaster>(levels);
    auto condition = [](int song, int vocal, int performance, int teamwork, int mental, int intelligence) {
        LiveConditionsMasterData row;
        row.live_id = static_cast<std::uint16_t>(song);
        row.vocal_lv = static_cast<std::uint16_t>(vocal);
        row.performance_lv = static_cast<std::uint16_t>(performance);
        row.teamwork_lv = static_cast<std::uint16_t>(teamwork);
        row.mental_lv = static_cast<std::uint16_t>(mental);
        row.intelligence_lv = static_cast<std::uint16_t>(intelligence);
        return row;
    };
    // Song 2 asks vocal 2, performance 3 (the second status), teamwork 1, mental 1,
    // intelligence 1; song 4 has two rows; level 40 lies outside the table.
    tn_test::SetRows<LiveConditionsMaster>(
        {condition(2, 2, 3, 1, 1, 1), condition(4, 1, 1, 1, 1, 1), condition(4, 2, 2, 2, 2, 2), condition(6, 40, 1, 1, 1, 1)});
    auto& statuses = Hub().UserData()->TrainingInfo.statusValues;
    auto set = [&](std::vector<std::pair<int, int>> levelAndExp) {
        statuses.clear();
        for (auto [lv, exp] : levelAndExp) statuses.push_back({lv, 0, exp, 0});
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> status;
        int song;
        bool original;
        int excess;
        int lines;
    };
    const Case cases[] = {
        {"all at the song's levels", {{2, 0}, {3, 0}, {1, 0}, {1, 0}, {1, 0}}, 2, false, 0, 0},
        {"100 above", {{2, 100}, {3, 0}, {1, 0}, {1, 0}, {1, 0}}, 2, false, 100, 0},
        {"101 above", {{2, 101}, {3, 0}, {1, 0}, {1, 0}, {1, 0}}, 2, false, 101, 1},
        {"200 above", {{2, 0}, {4, 100}, {1, 0}, {1, 0}, {1, 0}}, 2, false, 200, 1},
        {"201 above", {{2, 0}, {3, 0}, {3, 1}, {1, 0}, {1, 0}}, 2, false, 201, 2},
        {"5000 above", {{10, 4200}, {3, 0}, {1, 0}, {1, 0}, {1, 0}}, 2, false, 5000, 2},
        // The second status is measured against performance_lv, not teamwork_lv.
        {"below a level adds nothing", {{1, 0}, {2, 50}, {1, 0}, {1, 0}, {1, 0}}, 2, false, 0, 0},
        {"two condition rows add up", {{3, 0}, {3, 0}, {1, 0}, {1, 0}, {1, 0}}, 4, false, (200 + 200) + (100 + 100), 2},
        {"original music: above level 1", {{2, 0}, {1, 50}, {1, 0}, {1, 0}, {1, 0}}, 2, true, 150, 1},
        {"a song without conditions", {{9, 0}, {9, 0}, {9, 0}, {9, 0}, {9, 0}}, 3, false, 0, 0},
        {"a sixth status is compared with 0", {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 30}}, 2, false, 130, 1},
        // Levels outside the table are taken as its last level (logged).
        {"a required level beyond the table", {{10, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}, 6, false, 0, 0},
        {"a status level beyond the table", {{12, 0}, {3, 0}, {1, 0}, {1, 0}, {1, 0}}, 2, false, 800, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set(c.status);
        EXPECT_EQ(LiveSelect::GetExceededTotalExp(c.song, c.original), c.excess);
        EXPECT_EQ(LiveSelect::GetInitClearLine(c.song, c.original, 100), c.lines);
    }
}

TEST(SongSelectRules, PanelPositionsTargetsAndTheNearestPanel)
{
    // Panels 200 high, 140 apart, margins of 500: the first at 600, the last at 1960.
    Geometry g;
    g.distances = {600, 940, 1280, 1620, 1960};
    g.contentHeight = 2560;
    EXPECT_FLOAT_EQ(g.Header(), 600);
    EXPECT_FLOAT_EQ(g.Footer(), 600);
    EXPECT_FLOAT_EQ(g.Length(), 1360);
    EXPECT_FLOAT_EQ(g.Position(0), 1);
    EXPECT_FLOAT_EQ(g.Position(1), 0.75f);
    EXPECT_FLOAT_EQ(g.Position(4), 0);
    g.centerAdjustment = 136;
    EXPECT_FLOAT_EQ(g.Target(1), 0.85f);
    g.centerAdjustment = 0;
    // The distance is to each panel's position; a tie goes to the lower index.
    EXPECT_EQ(g.Nearest(0.625f), 1);
    EXPECT_EQ(g.Nearest(0.615f), 2);
    EXPECT_EQ(g.Nearest(1.0f), 0);
    EXPECT_EQ(g.Nearest(0.0f), 4);
    // One panel has no length: it sits at 1 and is its own nearest; none has no nearest.
    Geometry one;
    one.distances = {600};
    one.contentHeight = 1200;
    EXPECT_FLOAT_EQ(one.Length(), 0);
    EXPECT_FLOAT_EQ(one.Position(0), 1);
    EXPECT_FLOAT_EQ(one.Target(0), 1);
    EXPECT_EQ(one.Nearest(0.3f), 0);
    EXPECT_EQ(Geometry{}.Nearest(0.5f), -1);
}

TEST(SongSelectRules, TheFirstSelectionIsTheLastChosenSongElseSongOneElseTheTop)
{
    EXPECT_EQ(MusicPanelControl::InitialSelection({4, 1, 7, 7}, 7), 2);
    EXPECT_EQ(MusicPanelControl::InitialSelection({4, 1, 7}, 9), 1);
    EXPECT_EQ(MusicPanelControl::InitialSelection({4, 3}, 9), 0);
    EXPECT_EQ(MusicPanelControl::InitialSelection({}, 1), -1);
}

TEST(SongSelectRules, AScrollStartsAboveOneSpeedAndEndsBelowAnother)
{
    bool flag = false;
    auto test = [&](float p, float v) { return MusicPanelControl::ScrollTest(p, v, flag, 300, 60); };
    EXPECT_FALSE(test(0.5f, 200));  // not fast enough to start
    EXPECT_FALSE(flag);
    EXPECT_TRUE(test(0.5f, -301));  // started (either direction)
    EXPECT_TRUE(flag);
    EXPECT_TRUE(test(0.5f, 100));  // slower, still on
    EXPECT_TRUE(test(0.5f, 60));
    EXPECT_FALSE(test(0.5f, 59));  // ended; the flag stays until a glide ends
    EXPECT_TRUE(flag);
    EXPECT_TRUE(test(0.4f, 70));
    // Resting at an end counts as not scrolling, however fast.
    EXPECT_FALSE(test(0, 5000));
    EXPECT_FALSE(test(1, 5000));
}

TEST(SongSelectRules, AGlideKeepsItsDirectionAndStopsOnTheTarget)
{
    auto [p, arrived] = MusicPanelControl::GlideStep(0.5f, 0.56f, true, 0.05f);
    EXPECT_FLOAT_EQ(p, 0.55f);
    EXPECT_FALSE(arrived);
    std::tie(p, arrived) = MusicPanelControl::GlideStep(p, 0.56f, true, 0.05f);
    EXPECT_FLOAT_EQ(p, 0.56f);
    EXPECT_TRUE(arrived);
    std::tie(p, arrived) = MusicPanelControl::GlideStep(0.3f, 0.2f, false, 0.15f);
    EXPECT_FLOAT_EQ(p, 0.2f);
    EXPECT_TRUE(arrived);
}

TEST_F(SongSelectRulesTest, TheRecordCacheReplacesTheFirstFilledSlot)
{
    LiveSelectRecordData<LiveDataAsset> cache(5);
    auto asset = [](int id) {
        LiveLoaded<LiveDataAsset> loaded;
        auto a = std::make_shared<LiveDataAsset>();
        a->name = "song" + std::to_string(id);
        loaded.asset = a;
        return loaded;
    };
    auto kept = [&] {
        std::vector<int> ids;
        for (const auto& r : cache.Records()) ids.push_back(r.liveId);
        return ids;
    };
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(cache.GetLoadedData(id, asset(id)).asset->name, "song" + std::to_string(id));
        Frames(1);
    }
    // Chosen again: the kept asset, the new one dropped, the slot not renewed.
    EXPECT_EQ(cache.GetLoadedData(1, asset(100)).asset->name, "song1");
    Frames(1);
    EXPECT_EQ(cache.GetLoadedData(6, asset(6)).asset->name, "song6");
    EXPECT_EQ(kept(), (std::vector<int>{6, 2, 3, 4, 5}));
    Frames(1);
    cache.GetLoadedData(7, asset(7));
    EXPECT_EQ(kept(), (std::vector<int>{6, 7, 3, 4, 5}));
    cache.LoadedDataRelease();
    EXPECT_EQ(kept(), (std::vector<int>{0, 0, 0, 0, 0}));
}

}  // namespace
