// The shipped master content (content/master): every table loads from the
// cache as the download leaves it, and the tables fit together.

#include <gtest/gtest.h>

#include <set>

#include "engine/assets/AssetStore.h"

#include "master/CharacterStatusLevelsMaster.h"
#include "master/CitiesMaster.h"
#include "master/EventStoriesMaster.h"
#include "master/EventStoryConditionsMaster.h"
#include "master/FanranksMaster.h"
#include "master/GiftItemMaster.h"
#include "master/HashtagsMaster.h"
#include "master/InteriorHashtagsMaster.h"
#include "master/InteriorItemMaster.h"
#include "master/ItemPackMaster.h"
#include "master/LiveConditionsMaster.h"
#include "master/LivesMaster.h"
#include "master/LoginBonusMessagesMaster.h"
#include "master/LoginBonusRewardsMaster.h"
#include "master/LoginBonusesMaster.h"
#include "master/MainStoriesMaster.h"
#include "master/MainStoryConditionsMaster.h"
#include "master/MasterFixture.h"
#include "master/MasterTables.h"
#include "master/MissionsMaster.h"
#include "master/PackItemsMaster.h"
#include "master/PresentBoxMessagesMaster.h"
#include "master/PresentGradeStoriesMaster.h"
#include "master/PresentGradeStoryConditionsMaster.h"
#include "master/PresentItemStoriesMaster.h"
#include "master/PresentItemStoryConditionsMaster.h"
#include "master/ShopItemMaster.h"
#include "master/TrainingGrowthsMaster.h"
#include "master/TrainingsMaster.h"

namespace {

// Each test starts from a cache that SetUp fills with the shipped text of every table and then
// loads as a whole. The tests read the loaded tables through their singletons: All gives a table's
// rows, Ids its set of ids, and a row that names another row is looked up in the other table. A
// mistake in the content is mostly reported and passed over, so one run can show several.
class ContentTest : public tn_test::MasterTest {
protected:
    void SetUp() override
    {
        for (const auto& name : MasterTables::FileNames()) WriteCache(name, ContentText(name));
        // A load that fails is a fatal failure in SetUp, so gtest skips the test body; All can
        // therefore count on Items being there.
        ASSERT_TRUE(Succeeds(MasterTables::LoadAllFromServerCache())) << lastError_;
    }
    template <typename Table>
    static const std::vector<typename Table::Row>& All()
    {
        // The reference points into the singleton's own rows, so it holds only as long as the
        // table is not reset or loaded again.
        return *Table::Instance().Items;
    }
    template <typename Table>
    static std::set<std::uint32_t> Ids()
    {
        std::set<std::uint32_t> ids;
        // insert reports false in second when the id is already in the set, so a duplicate fails
        // here with the table's file name and the id. The set then comes out smaller than the
        // table.
        for (const auto& row : All<Table>())
            EXPECT_TRUE(ids.insert(row.Id()).second) << Table::fileName << " " << row.Id();
        return ids;
    }
};

TEST_F(ContentTest, EveryTableHasRowsWithUniqueIds)
{
    // The total is pinned: a table added to MasterTables has to change this number, and the list
    // below does not grow by itself. DownloadFlowTest counts on the same 29.
    EXPECT_EQ(MasterTables::FileNames().size(), 29u);
    // One row for each of Japan's 47 prefectures; further down, row 13 must be Tokyo, which pins
    // the numbering as well as the count.
    EXPECT_EQ(Ids<CitiesMaster>().size(), 47u);
    // Ids runs for each entry while the list is being built, so duplicate ids are reported before
    // the loop asks whether a table is empty.
    for (std::size_t n : {Ids<FanranksMaster>().size(),
                          Ids<CharacterStatusLevelsMaster>().size(),
                          Ids<PresentBoxMessagesMaster>().size(),
                          Ids<MainStoriesMaster>().size(),
                          Ids<MainStoryConditionsMaster>().size(),
                          Ids<EventStoriesMaster>().size(),
                          Ids<EventStoryConditionsMaster>().size(),
                          Ids<PresentItemStoriesMaster>().size(),
                          Ids<PresentItemStoryConditionsMaster>().size(),
                          Ids<PresentGradeStoriesMaster>().size(),
                          Ids<PresentGradeStoryConditionsMaster>().size(),
                          Ids<ShopItemMaster>().size(),
                          Ids<ItemPackMaster>().size(),
                          Ids<PackItemsMaster>().size(),
                          Ids<GiftItemMaster>().size(),
                          Ids<InteriorItemMaster>().size(),
                          Ids<InteriorHashtagsMaster>().size(),
                          Ids<HashtagsMaster>().size(),
                          Ids<LivesMaster>().size(),
                          Ids<LiveConditionsMaster>().size(),
                          Ids<TrainingsMaster>().size(),
                          Ids<TrainingGrowthsMaster>().size(),
                          Ids<MissionsMaster>().size(),
                          Ids<LoginBonusesMaster>().size(),
                          Ids<LoginBonusRewardsMaster>().size(),
                          Ids<LoginBonusMessagesMaster>().size()})
        EXPECT_GT(n, 0u);
    EXPECT_EQ(CitiesMaster::Instance().GetItem(13).name, "東京都");
    EXPECT_EQ(MainStoriesMaster::Instance().GetItem(1).SceneName, "Tutorial1");
}

TEST_F(ContentTest, RanksAndLevelsRunWithoutGaps)
{
    const auto& ranks = All<FanranksMaster>();
    // Ranks are looked up by number from 1 up to the rank of the last row, so that row has to
    // carry the highest one, and every rank below it needs a row of its own.
    for (std::uint32_t rank = 1; rank <= ranks.back().Rank; ++rank) {
        auto row = FanranksMaster::Instance().GetItemFromFanrank(rank);
        EXPECT_GE(row.RoomRank, 1);
        if (rank > 1) {
            auto previous = FanranksMaster::Instance().GetItemFromFanrank(rank - 1);
            // Thresholds must rise strictly, or two ranks would begin at the same value. The room
            // cost may stay level from one rank to the next but not drop.
            EXPECT_GT(row.Threshold, previous.Threshold);
            EXPECT_GE(row.RoomCost, previous.RoomCost);
        }
    }
    EXPECT_EQ(ranks.front().Threshold, 0u);
    const auto& levels = All<CharacterStatusLevelsMaster>();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The position fixes the level: index 0 holds level 1, index 1 level 2. A gap, a repeat or
        // an unsorted row shows up as a mismatch.
        EXPECT_EQ(levels[i].lv, i + 1);
        // The first row has no predecessor, and i - 1 would wrap round for an unsigned 0.
        if (i) {
            EXPECT_GT(levels[i].threshold, levels[i - 1].threshold);
        }
    }
}

TEST_F(ContentTest, RowsNameRowsThatExist)
{
    auto stories = Ids<MainStoriesMaster>();
    for (const auto& q : All<MainStoryConditionsMaster>()) {
        EXPECT_TRUE(stories.count(q.story_id));
        // A live_clear of 0 passes without a row in the lives table; any other value must be the
        // id of a live.
        EXPECT_TRUE(q.live_clear == 0 || Ids<LivesMaster>().count(q.live_clear));
        EXPECT_TRUE(FanranksMaster::Instance().FindItemFromFanrank(q.fanrank));
        // There is no exemption for 0 here, unlike live_clear: each of the five levels must be
        // found in the level table.
        for (auto lv : {q.vocal_lv, q.teamwork_lv, q.performance_lv, q.mental_lv, q.intelligence_lv})
            EXPECT_TRUE(CharacterStatusLevelsMaster::Instance().FindItemFromLevel(lv));
    }
    for (const auto& c : All<LiveConditionsMaster>()) {
        EXPECT_TRUE(Ids<LivesMaster>().count(c.live_id));
        for (auto lv : {c.vocal_lv, c.teamwork_lv, c.performance_lv, c.mental_lv, c.intelligence_lv})
            EXPECT_TRUE(CharacterStatusLevelsMaster::Instance().FindItemFromLevel(lv));
    }
    for (const auto& c : All<EventStoryConditionsMaster>()) {
        EXPECT_TRUE(Ids<EventStoriesMaster>().count(c.story_id));
        // All three times must be set; their order is not compared.
        EXPECT_TRUE(c.NoticeStartedAt && c.StreamStartedAt && c.StreamEndedAt);
    }
    for (const auto& c : All<PresentItemStoryConditionsMaster>()) {
        EXPECT_TRUE(Ids<PresentItemStoriesMaster>().count(c.story_id));
        EXPECT_TRUE(Ids<GiftItemMaster>().count(c.item_id));
        // 4 is the highest cat number a row may carry, here as in the grade stories and the login
        // bonus messages.
        EXPECT_LE(c.cat_id, 4);
    }
    for (const auto& c : All<PresentGradeStoryConditionsMaster>()) {
        EXPECT_TRUE(Ids<PresentGradeStoriesMaster>().count(c.story_id));
        EXPECT_LE(c.cat_id, 4);
    }
    for (const auto& s : All<ShopItemMaster>()) {
        // Type decides which table ItemId points into, 0 for packs and 1 for interior items, so
        // the same number can mean two different things.
        if (s.Type == 0) {
            EXPECT_TRUE(ItemPackMaster::Instance().FindItem(s.ItemId));
        }
        if (s.Type == 1) {
            EXPECT_TRUE(InteriorItemMaster::Instance().FindItem(s.ItemId));
        }
        // Without this bound a row of type 2 would pass both branches above with its ItemId never
        // looked up.
        EXPECT_LE(s.Type, 1);
        EXPECT_TRUE(s.StartAt);
    }
    for (const auto& pack : All<ItemPackMaster>()) {
        // The rates of a pack are shares of 1000: 700 and 300 pass, 700 and 299 do not. A pack
        // without items stays at 0 and fails too.
        std::uint32_t total = 0;
        for (const auto& item : All<PackItemsMaster>()) {
            if (item.PackId != pack.Id()) continue;
            total += item.Rate;
            auto gift = GiftItemMaster::Instance().GetItem(item.ItemId);
            // Looking the row up by pack and gift must lead back to this same row. If a pack
            // listed one gift twice, the lookup could return only one of the two rows, and the
            // other would fail here.
            EXPECT_EQ(PackItemsMaster::Instance()
                          .GetItemFromPackAndItemId(static_cast<int>(pack.Id()), static_cast<int>(gift.Id()))
                          .Id(),
                      item.Id());
        }
        EXPECT_EQ(total, 1000u) << pack.Name;
        // This is the link in the other direction: the shop rows above must name packs that exist,
        // and here each pack must be found from the shop's side. Interior items get the same check
        // below.
        EXPECT_NO_THROW(ShopItemMaster::Instance().GetItemFromPackItemId(pack.Id()));
    }
    for (const auto& link : All<InteriorHashtagsMaster>()) {
        EXPECT_TRUE(InteriorItemMaster::Instance().FindItem(link.item_id));
        EXPECT_TRUE(HashtagsMaster::Instance().FindItem(link.hashtag_id));
    }
    for (const auto& item : All<InteriorItemMaster>()) {
        EXPECT_NO_THROW(ShopItemMaster::Instance().GetItemFromInteriorItemId(item.Id()));
        // Only this part of the path is fixed: an Asset of "sofa" must give a path with
        // "thumbnail_sofa" in it, whatever folder or ending surrounds it.
        EXPECT_NE(InteriorItemMaster::GetThumbnailPath(item).find("thumbnail_" + item.Asset), std::string::npos);
        EXPECT_LE(static_cast<int>(item.InteriorType), 6);
    }
    for (const auto& t : All<TrainingsMaster>()) EXPECT_LE(t.StatusType, 4);
    for (const auto& g : All<TrainingGrowthsMaster>()) EXPECT_TRUE(TrainingsMaster::Instance().FindItem(g.training_id));
    for (const auto& r : All<LoginBonusRewardsMaster>()) {
        EXPECT_TRUE(LoginBonusesMaster::Instance().FindItem(r.bonus_id));
        // As with the shop, the type selects the table, but the numbers differ: 1 is a gift and 2
        // an interior item. Other types pass without a lookup.
        if (r.item_type == 1) {
            EXPECT_TRUE(GiftItemMaster::Instance().FindItem(r.item_id));
        }
        if (r.item_type == 2) {
            EXPECT_TRUE(InteriorItemMaster::Instance().FindItem(r.item_id));
        }
    }
    for (const auto& m : All<LoginBonusMessagesMaster>()) {
        EXPECT_TRUE(LoginBonusesMaster::Instance().FindItem(m.bonus_id));
        EXPECT_LE(m.cat_id, 4);
        EXPECT_FALSE(m.voice_id.empty());
    }
    // Standing last, this also catches a warning about master data that one of the lookups above
    // has logged.
    EXPECT_FALSE(log_.Contains(engine::LogLevel::Warning, "マスターデータ"));
}

}  // namespace

TEST_F(ContentTest, TrainingScenesAreListedAsAddressableScenes)
{
    auto& store = engine::assets::AssetStore::Shared();
    // The store is shared by the whole process, so it is emptied before the catalogs go in and
    // again at the end, to keep entries from passing between tests.
    store.Reset();
    // The catalogs come from the build folder. With none added every lookup below would fail, so
    // the test stops here.
    ASSERT_GT(store.AddShippedCatalogs(TN_BINARY_DIR "/content/catalogs"), 0);
    for (const auto& row : All<TrainingsMaster>()) {
        const auto* entry = store.Locate(row.SceneName);
        // This has to be an ASSERT, as the next line reads through entry.
        ASSERT_NE(entry, nullptr) << row.SceneName;
        EXPECT_EQ(entry->kind, engine::assets::AssetKind::Scene) << row.SceneName;
    }
    store.Reset();
}
