// Main, event and present stories and their condition tables.

#include <gtest/gtest.h>

#include "support/DeviceZone.h"

#include "master/EventStoriesMaster.h"
#include "master/EventStoryConditionsMaster.h"
#include "master/MainStoriesMaster.h"
#include "master/MainStoryConditionsMaster.h"
#include "master/MasterFixture.h"
#include "master/PresentGradeStoriesMaster.h"
#include "master/PresentGradeStoryConditionsMaster.h"
#include "master/PresentItemStoriesMaster.h"
#include "master/PresentItemStoryConditionsMaster.h"

namespace {

class StoryTablesTest : public tn_test::MasterTest {};

const std::string kStory =
    R"([{"id":-1,"title_name":"T","title_kana":"K","scene_name":"Tutorial1","add_fanrank_point":-1,"add_follower_num":70000}])";

// The four story tables share one layout; each reads the same record alike.
template <typename Table>
void ExpectStoryRow(const std::vector<typename Table::Row>& rows)
{
    SCOPED_TRACE(Table::fileName);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id(), 4294967295u);
    EXPECT_EQ(rows[0].Title, "T");
    EXPECT_EQ(rows[0].Title_kana, "K");
    EXPECT_EQ(rows[0].SceneName, "Tutorial1");
    EXPECT_EQ(rows[0].AddFanrankPoint, 65535);
    EXPECT_EQ(rows[0].AddFollowerNum, 4464);
}

TEST_F(StoryTablesTest, StoryRecordsNarrowAlikeInEveryStoryTable)
{
    ExpectStoryRow<MainStoriesMaster>(Rows<MainStoriesMaster>(kStory));
    ExpectStoryRow<EventStoriesMaster>(Rows<EventStoriesMaster>(kStory));
    ExpectStoryRow<PresentItemStoriesMaster>(Rows<PresentItemStoriesMaster>(kStory));
    ExpectStoryRow<PresentGradeStoriesMaster>(Rows<PresentGradeStoriesMaster>(kStory));

    // The kind picks the table: the same id names different stories.
    Rows<MainStoriesMaster>(R"([{"id":1,"scene_name":"MainStory01"}])");
    Rows<EventStoriesMaster>(R"([{"id":1,"scene_name":"EventStory01"}])");
    EXPECT_EQ(MainStoriesMaster::Instance().GetItem(1).SceneName, "MainStory01");
    EXPECT_EQ(EventStoriesMaster::Instance().GetItem(1).SceneName, "EventStory01");
    Rows<PresentItemStoriesMaster>("[]");
    EXPECT_THROW(PresentItemStoriesMaster::Instance().GetItem(1), MasterLookupError);
}

TEST_F(StoryTablesTest, ConditionRecordsKeepEachKeyInItsOwnField)
{
    // Distinct values per key catch a swapped status field.
    auto quotas = Rows<MainStoryConditionsMaster>(
        R"([{"id":-1,"story_id":65537,"live_clear":3,"fanrank":4,"follower_num":-1,
             "vocal_lv":65536,"teamwork_lv":6,"performance_lv":7,"mental_lv":8,"intelligence_lv":9},
            {"id":1,"story_id":2},{"id":0,"story_id":9}])");
    ASSERT_EQ(quotas.size(), 3u);
    EXPECT_EQ(quotas[0].Id(), 4294967295u);
    EXPECT_EQ(quotas[0].story_id, 1);
    EXPECT_EQ(quotas[0].live_clear, 3);
    EXPECT_EQ(quotas[0].fanrank, 4);
    EXPECT_EQ(quotas[0].follower_num, 4294967295u);
    EXPECT_EQ(quotas[0].vocal_lv, 0);
    EXPECT_EQ(quotas[0].teamwork_lv, 6);
    EXPECT_EQ(quotas[0].performance_lv, 7);
    EXPECT_EQ(quotas[0].mental_lv, 8);
    EXPECT_EQ(quotas[0].intelligence_lv, 9);
    EXPECT_EQ(quotas[2].story_id, 9);  // file order, whatever the ids

    auto items = Rows<PresentItemStoryConditionsMaster>(R"([{"id":-1,"story_id":65536,"item_id":-5,"cat_id":-1}])");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Id(), 4294967295u);
    EXPECT_EQ(items[0].story_id, 0);
    EXPECT_EQ(items[0].item_id, 4294967291u);
    EXPECT_EQ(items[0].cat_id, 255);

    auto grades =
        Rows<PresentGradeStoryConditionsMaster>(R"([{"id":1,"story_id":2,"grade":300,"count":70000,"cat_id":4}])");
    ASSERT_EQ(grades.size(), 1u);
    EXPECT_EQ(grades[0].grade, 44);
    EXPECT_EQ(grades[0].count, 4464);
    EXPECT_EQ(grades[0].cat_id, 4);
}

TEST_F(StoryTablesTest, EventConditionDatesParseEachOnItsOwn)
{
    tn_test::DeviceZone tokyo("JST-9");  // a date with a zone is read as the device's local time
    auto rows = Rows<EventStoryConditionsMaster>(
        R"([{"id":1,"story_id":70000,"notice_started_at":"","stream_started_at":"2026-07-20 12:00:00",
             "stream_ended_at":"2026/08/31 23:59:59"},
            {"id":2,"story_id":2,"notice_started_at":"07/20/2026","stream_ended_at":"2026-08-31T23:59:59+09:00"}])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].story_id, 4464);
    EXPECT_FALSE(rows[0].NoticeStartedAt);
    ASSERT_TRUE(rows[0].StreamStartedAt);
    EXPECT_EQ(rows[0].StreamStartedAt->ToString(), "2026-07-20 12:00:00");
    ASSERT_TRUE(rows[0].StreamEndedAt);
    EXPECT_EQ(rows[0].StreamEndedAt->ToString(), "2026-08-31 23:59:59");
    // A form outside the fixed list (a culture's month-first date) gives no date, the same on every device.
    EXPECT_FALSE(rows[1].NoticeStartedAt);
    EXPECT_FALSE(rows[1].StreamStartedAt);  // absent
    ASSERT_TRUE(rows[1].StreamEndedAt);
    EXPECT_EQ(rows[1].StreamEndedAt->ToString(), "2026-08-31 23:59:59");
    // The row's texts are never filled; only the parsed dates are kept.
    for (const auto& row : rows) {
        EXPECT_EQ(row.notice_started_at, "");
        EXPECT_EQ(row.stream_started_at, "");
        EXPECT_EQ(row.stream_ended_at, "");
    }
}

}  // namespace
