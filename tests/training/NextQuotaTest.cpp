// The next main-story quota: which row is next, its levels, and the status
// window's labels for it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "master/MainStoryConditionsMaster.h"
#include "savedata/Enums.h"
#include "savedata/UserData.h"
#include "support/game/GameFixture.h"
#include "support/game/MasterRows.h"
#include "training/NextQuotaJudgment.h"
#include "training/TrainingNextQuota.h"

namespace {

using TN::Data::StatusType;

// Field order matters for the positional braces: teamwork comes before performance here, while the
// status lists given to SetStatus have performance second. Levels {3, 2, 4, 5, 6} are therefore
// met exactly by a status list of {3, 4, 2, 5, 6}.
struct Levels {
    int vocal, teamwork, performance, mental, intelligence;  // the table's order
};

// A condition left at its default of 0 holds nobody back: a row without a live is met even by a
// player with an empty history. All values but the followers are narrowed to 16 bits, so keep them
// under 65536.
MainStoryConditionsMasterData Row(Levels lv, int live = 0, int fanrank = 0, unsigned followers = 0)
{
    MainStoryConditionsMasterData row;
    row.live_clear = static_cast<std::uint16_t>(live);
    row.fanrank = static_cast<std::uint16_t>(fanrank);
    row.follower_num = followers;
    row.vocal_lv = static_cast<std::uint16_t>(lv.vocal);
    row.teamwork_lv = static_cast<std::uint16_t>(lv.teamwork);
    row.performance_lv = static_cast<std::uint16_t>(lv.performance);
    row.mental_lv = static_cast<std::uint16_t>(lv.mental);
    row.intelligence_lv = static_cast<std::uint16_t>(lv.intelligence);
    return row;
}

class NextQuotaTest : public tn_test::GameTest {
protected:
    // The rows live in a shared instance, so it is reset both before and after each test to keep
    // one test's table out of the next. The judgment component is made before any rows are set,
    // and the tests swap the rows under it between calls.
    void SetUp() override
    {
        MainStoryConditionsMaster::ResetInstance();
        Boot(false);
        Frames(1);
        Common::InitializeData();
        judgment_ = NewObject("Judgment")->AddComponent<NextQuotaJudgment>();
    }
    void TearDown() override { MainStoryConditionsMaster::ResetInstance(); }

    TN::Data::UserData& Data() { return *Hub().UserData(); }
    void SetRows(std::vector<MainStoryConditionsMasterData> rows)
    {
        tn_test::SetRows<MainStoryConditionsMaster>(std::move(rows));
    }
    // Levels in TN::Data::StatusType order: Vocal, Performance, Teamwork, Mental, Intelligence.
    void SetStatus(std::vector<int> levels)
    {
        // Clearing first makes each call replace the player's levels. An empty argument leaves the
        // list with no entries at all, which is the missing status list case.
        Data().TrainingInfo.statusValues.clear();
        for (int lv : levels) Data().TrainingInfo.statusValues.push_back({lv, 0, 0, 0});
    }
    void SetPlayer(int fanrank, int followers, std::vector<int> played)
    {
        Data().Info.fanrank = fanrank;
        Data().Info.followers = followers;
        Data().LiveInfo.histories.clear();
        // Only the song id is filled in; the cases tell a played song from an unplayed one by id
        // alone.
        for (int id : played) Data().LiveInfo.histories.push_back({id, {}, {}});
    }

    NextQuotaJudgment* judgment_ = nullptr;
};

// The first case meets row 1 exactly and gets 2, since row 2 asks for level 9 everywhere. Nearly
// every other case spoils one value of it, so a failure points at a single condition.
TEST_F(NextQuotaTest, TheFirstUnmetRowIsNextAndEveryConditionCounts)
{
    struct Case {
        const char* what;
        // With an empty list row 0 still counts as met, because it asks for level 0, so the
        // expected result is 1 and not 0.
        std::vector<int> status;  // StatusType order
        int fanrank;
        // Signed, while the row's number is unsigned: -1 has to compare as less than 0. Converted
        // to unsigned it would become a huge count and pass every row.
        int followers;
        std::vector<int> played;
        int expected;
    };
    // Row 0 is met by everyone; row 1 asks for each condition exactly.
    const Case cases[] = {
        {"all of row 1 met exactly", {3, 4, 2, 5, 6}, 7, 100, {12}, 2},
        {"vocal short", {2, 4, 2, 5, 6}, 7, 100, {12}, 1},
        {"performance short", {3, 3, 2, 5, 6}, 7, 100, {12}, 1},
        {"teamwork short", {3, 4, 1, 5, 6}, 7, 100, {12}, 1},
        {"mental short", {3, 4, 2, 4, 6}, 7, 100, {12}, 1},
        {"intelligence short", {3, 4, 2, 5, 5}, 7, 100, {12}, 1},
        {"song never played", {3, 4, 2, 5, 6}, 7, 100, {11, 13}, 1},
        {"no live played at all", {3, 4, 2, 5, 6}, 7, 100, {}, 1},
        {"fan rank short", {3, 4, 2, 5, 6}, 6, 100, {12}, 1},
        {"followers short", {3, 4, 2, 5, 6}, 7, 99, {12}, 1},
        {"negative followers meet not even 0", {3, 4, 2, 5, 6}, 7, -1, {12}, 0},
        {"status list missing", {}, 7, 100, {12}, 1},
    };
    SetRows({Row({0, 0, 0, 0, 0}), Row({3, 2, 4, 5, 6}, 12, 7, 100), Row({9, 9, 9, 9, 9})});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetStatus(c.status);
        SetPlayer(c.fanrank, c.followers, c.played);
        EXPECT_EQ(judgment_->Judgment(), c.expected);
        EXPECT_EQ(judgment_->MasterNum(), c.expected);
    }
}

TEST_F(NextQuotaTest, QuotaLevelsFollowTheStatusTypeOrderAndAllMetGivesTheLastRow)
{
    // Five different levels make a mix-up of the two orders visible: 20 has to land under Teamwork
    // and 30 under Performance.
    SetRows({Row({1, 1, 1, 1, 1}), Row({10, 20, 30, 40, 50})});
    SetStatus({1, 1, 1, 1, 1});
    SetPlayer(1, 0, {});
    EXPECT_EQ(judgment_->Judgment(), 1);
    const auto& q = judgment_->QuotaLevels();
    EXPECT_EQ(q[static_cast<int>(StatusType::Vocal)], 10);
    EXPECT_EQ(q[static_cast<int>(StatusType::Teamwork)], 20);
    EXPECT_EQ(q[static_cast<int>(StatusType::Performance)], 30);
    EXPECT_EQ(q[static_cast<int>(StatusType::Mental)], 40);
    EXPECT_EQ(q[static_cast<int>(StatusType::Intelligence)], 50);

    SetStatus({99, 99, 99, 99, 99});
    EXPECT_EQ(judgment_->Judgment(), 1);  // every row met: the last one

    // An empty table gives index 0 and five zeros, so the levels of the earlier row must not
    // linger.
    SetRows({});
    EXPECT_EQ(judgment_->Judgment(), 0);
    EXPECT_EQ(judgment_->QuotaLevels(), (std::array<int, 5>{}));
}

TEST_F(NextQuotaTest, TheStatusWindowShowsMissingLevelsOrTheAchievement)
{
    auto* view = NewObject("Quota")->AddComponent<TrainingNextQuota>();
    auto* next = NewObject("Next");
    auto* done = NewObject("Done");
    view->nextStatusObj = engine::MakeRef(next);
    view->achievementObj = engine::MakeRef(done);
    for (int s = 0; s < 5; ++s) {
        auto* label = NewObject("Level" + std::to_string(s))->AddComponent<engine::ui::Text>();
        // A starting text that the window itself never shows, so a label it failed to write would
        // stand out.
        label->SetText("old");
        view->levelTexts[static_cast<size_t>(s)] = engine::MakeRef(label);
    }
    auto label = [&](StatusType s) { return view->levelTexts[static_cast<size_t>(s)]->GetText(); };
    // A song that was never played: the row stays next, its levels are met.
    SetRows({Row({3, 2, 4, 5, 6}, 12), Row({8, 8, 8, 8, 8})});
    SetPlayer(1, 0, {});

    // A short status shows the level the row asks for, not the gap: Performance is 1 against 4 and
    // reads "4". Vocal, 3 against 3, is already met and reads "-".
    SetStatus({3, 1, 9, 5, 2});  // Performance and Intelligence short
    view->SetLevelText(0);
    EXPECT_TRUE(next->IsActiveSelf());
    EXPECT_FALSE(done->IsActiveSelf());
    EXPECT_EQ(label(StatusType::Vocal), "-");
    EXPECT_EQ(label(StatusType::Performance), "4");
    EXPECT_EQ(label(StatusType::Teamwork), "-");
    EXPECT_EQ(label(StatusType::Mental), "-");
    EXPECT_EQ(label(StatusType::Intelligence), "6");

    SetStatus({3, 4, 2, 5, 6});
    // Song 12 is still unplayed, so the judgment stays on row 0, yet the window turns to the
    // achievement because it goes by the levels alone.
    EXPECT_EQ(judgment_->Judgment(), 0);
    view->SetLevelText(0);
    EXPECT_FALSE(next->IsActiveSelf());
    EXPECT_TRUE(done->IsActiveSelf());
    EXPECT_EQ(label(StatusType::Performance), "4");  // labels left as they were

    view->SetLevelText(5);  // outside the table: nothing left to show
    EXPECT_TRUE(done->IsActiveSelf());
}

}  // namespace
