// Missions, login bonuses, their rewards and messages; photo frames and stamps.

#include <gtest/gtest.h>

#include "master/LoginBonusMessagesMaster.h"
#include "master/LoginBonusRewardsMaster.h"
#include "master/LoginBonusesMaster.h"
#include "master/MasterFixture.h"
#include "master/MissionsMaster.h"
#include "master/PhotoFramesMaster.h"
#include "master/PhotoStampsMaster.h"

namespace {

class MissionLoginBonusTablesTest : public tn_test::MasterTest {};

TEST_F(MissionLoginBonusTablesTest, RecordsConvert)
{
    // The first row holds numbers too large or negative for their fields, an empty start date and
    // a valid finish date. The second leaves most keys out, and both still load.
    auto missions = Rows<MissionsMaster>(
        R"([{"id":1,"order":70000,"mission_type":300,"gauge_type":65537,"count_type":-1,"count_condition":-1,
             "mission_value":5,"gauge_point":-1,"description":"ライブを1回プレイしよう","start_at":"",
             "finish_at":"2026-08-31 23:59:59"},
            {"id":2,"gauge_point":15,"start_at":"2026-07-20T12:00:00Z"}])");
    ASSERT_EQ(missions.size(), 2u);
    // Order keeps 16 bits (70000 - 65536 = 4464) and MissionType 8 bits (300 - 256 = 44). For the
    // same reason -1 turns into 255, 65535 or 4294967295, depending on the width of the field.
    EXPECT_EQ(missions[0].Order, 4464);
    EXPECT_EQ(missions[0].MissionType, 44);
    EXPECT_EQ(missions[0].GaugeType, 1);
    EXPECT_EQ(missions[0].CountType, 255);
    EXPECT_EQ(missions[0].CountCondition, 4294967295u);
    EXPECT_EQ(missions[0].MissionValue, 5u);
    EXPECT_EQ(missions[0].GaugePoint, 65535);
    EXPECT_EQ(missions[0].Description, "ライブを1回プレイしよう");
    // An empty date text gives no date and does not fail the row.
    EXPECT_FALSE(missions[0].StartAt);
    EXPECT_TRUE(missions[0].FinishAt);
    EXPECT_EQ(MissionsMaster::Instance().GetItem(2).GaugePoint, 15);
    ASSERT_TRUE(missions[1].StartAt);
    // The form with T and Z is accepted too and prints as the same clock time, with no shift.
    EXPECT_EQ(missions[1].StartAt->ToString(), "2026-07-20 12:00:00");
    EXPECT_FALSE(missions[1].FinishAt);

    auto bonuses = Rows<LoginBonusesMaster>(
        R"([{"id":1,"type":256,"is_loop":true,"start_at":"2026-01-01 00:00:00","finish_at":"someday"}])");
    ASSERT_EQ(bonuses.size(), 1u);
    // 256 is one more than 8 bits can hold and becomes 0.
    EXPECT_EQ(bonuses[0].type, 0);
    EXPECT_TRUE(bonuses[0].is_loop);
    ASSERT_TRUE(bonuses[0].StartAt);
    // A text that is no date leaves FinishAt empty while the load succeeds, so code that reads the
    // date has to test it first.
    EXPECT_FALSE(bonuses[0].FinishAt);
    EXPECT_EQ(bonuses[0].finish_at, "someday");  // the texts are kept beside the dates
    // is_loop is a JSON boolean: a number there is a broken file.
    WriteCache(LoginBonusesMaster::fileName, R"([{"id":1,"is_loop":1}])", false);
    // Rows expects a successful load, so the broken file is written and loaded by hand.
    EXPECT_FALSE(Succeeds(LoginBonusesMaster::Instance().LoadFromServerCache()));

    auto rewards =
        Rows<LoginBonusRewardsMaster>(R"([{"id":1,"bonus_id":2,"item_type":-1,"item_id":1001,"num":-1,"ord":3}])");
    ASSERT_EQ(rewards.size(), 1u);
    // item_type keeps 8 bits and num 32, so the same -1 gives two different numbers.
    EXPECT_EQ(rewards[0].item_type, 255);
    EXPECT_EQ(rewards[0].num, 4294967295u);
    EXPECT_EQ(rewards[0].ord, 3u);

    auto messages = Rows<LoginBonusMessagesMaster>(
        R"([{"id":5,"bonus_id":2,"cat_id":-1,"text":"会えてうれしいな。","voice_id":"login_kelda_01",
             "start_time":"not a date","finish_time":"2026-01-01"},{"id":5,"cat_id":1}])");
    // Both rows load although they share id 5; the clash shows only when GetItem is asked for that
    // id.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].cat_id, 255);
    EXPECT_EQ(messages[0].voice_id, "login_kelda_01");
    EXPECT_EQ(messages[0].start_time, "not a date");  // copied, never parsed
    EXPECT_EQ(messages[0].finish_time, "2026-01-01");
    EXPECT_THROW(LoginBonusMessagesMaster::Instance().GetItem(5), MasterLookupError);  // two rows share the id
}

TEST_F(MissionLoginBonusTablesTest, PhotoDecorationRecordsConvert)
{
    // The frames carry the values at the edges and the stamps below carry ordinary ones. The two
    // tables name their first text keys differently, so each needs its own conversion check.
    auto frames = Rows<PhotoFramesMaster>(
        R"([{"id":-1,"frame_name":"f","frame_kana":"k","story_id":65536,"fanrank":-1,"follower_num":-1}])");
    auto stamps = Rows<PhotoStampsMaster>(
        R"([{"id":2,"stamp_name":"s","stamp_kana":"k2","story_id":3,"fanrank":4,"follower_num":5}])");
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(frames[0].Id(), 4294967295u);
    EXPECT_EQ(frames[0].frame_name, "f");
    // 65536 loses its high bits and becomes 0, which can no longer be told apart from a story_id
    // given as 0.
    EXPECT_EQ(frames[0].story_id, 0);
    EXPECT_EQ(frames[0].fanrank, 65535);
    EXPECT_EQ(frames[0].follower_num, 4294967295u);
    EXPECT_EQ(stamps[0].stamp_kana, "k2");
    EXPECT_EQ(stamps[0].follower_num, 5u);
}

}  // namespace
