// Songs, song conditions, trainings and training growths.

#include <gtest/gtest.h>

#include "master/LiveConditionsMaster.h"
#include "master/LivesMaster.h"
#include "master/MasterFixture.h"
#include "master/TrainingGrowthsMaster.h"
#include "master/TrainingsMaster.h"

namespace {

class SongTrainingTablesTest : public tn_test::MasterTest {};

TEST_F(SongTrainingTablesTest, RecordsConvert)
{
    // ReleaseOrder and the note counts keep 16 bits: 65536 becomes 0, 65537 becomes 1 and -1
    // becomes 65535, while the id wraps at 32 bits.
    auto songs = Rows<LivesMaster>(
        R"([{"id":-1,"release_order":65536,"name":"n","category_name":"c","sort_name":"s","add_fanrank_point":1,
             "add_follower_num":2,"notes_normal":65537,"notes_hard":-1,"asset_lyrics_name":"L","asset_image_name":"I",
             "asset_cutin_name":"C","asset_score_name":"S","asset_music_name":"M","start_at":30000,"finish_at":-45000}])");
    ASSERT_EQ(songs.size(), 1u);
    const auto& song = songs[0];
    EXPECT_EQ(song.Id(), 4294967295u);
    EXPECT_EQ(song.ReleaseOrder, 0);
    EXPECT_EQ(song.Category_Name, "c");
    EXPECT_EQ(song.Sort_name, "s");
    EXPECT_EQ(song.NotesNormal, 1);
    EXPECT_EQ(song.NotesHard, 65535);
    // Each asset key holds a different letter, so one comparison of the joined text finds a
    // swapped or missing field among the five.
    EXPECT_EQ(
        song.AssetLyricsName + song.AssetImageName + song.AssetCutinName + song.AssetScoreName + song.AssetMusicName,
        "LICSM");
    EXPECT_EQ(song.start_at, 30000);
    EXPECT_EQ(song.finish_at, -45000);  // plain integers, not dates

    auto conditions = Rows<LiveConditionsMaster>(
        R"([{"id":1,"live_id":65538,"story_id":3,"rank":4,"follower_num":-1,"vocal_lv":5,"teamwork_lv":6,
             "performance_lv":7,"mental_lv":8,"intelligence_lv":9}])");
    ASSERT_EQ(conditions.size(), 1u);
    // live_id has 16 bits, so 65538 - 65536 = 2. follower_num has 32, so its -1 becomes
    // 4294967295.
    EXPECT_EQ(conditions[0].live_id, 2);
    EXPECT_EQ(conditions[0].follower_num, 4294967295u);
    EXPECT_EQ(conditions[0].vocal_lv, 5);
    EXPECT_EQ(conditions[0].teamwork_lv, 6);
    EXPECT_EQ(conditions[0].performance_lv, 7);
    EXPECT_EQ(conditions[0].mental_lv, 8);
    EXPECT_EQ(conditions[0].intelligence_lv, 9);

    // The three rows cover a date without a time, which becomes midnight, a text that is no date,
    // and a missing key. The last two leave Start_At empty and their rows still load.
    auto trainings = Rows<TrainingsMaster>(
        R"([{"id":1,"training_name":"ダンス","training_kana":"だんす","asset_name":"TrainingDance",
             "scene_name":"Assets/Scenes/Training/Dance.unity","status_type":257,"add_fanrank_point":-1,
             "add_follower_num":3,"start_at":"2026-01-02"},
            {"id":2,"start_at":"soon"},{"id":3}])");
    ASSERT_EQ(trainings.size(), 3u);
    EXPECT_EQ(trainings[0].AssetName, "TrainingDance");
    EXPECT_EQ(trainings[0].SceneName, "Assets/Scenes/Training/Dance.unity");
    EXPECT_EQ(trainings[0].StatusType, 1);
    EXPECT_EQ(trainings[0].AddFanrankPoint, 65535);
    ASSERT_TRUE(trainings[0].Start_At);
    EXPECT_EQ(trainings[0].Start_At->ToString(), "2026-01-02 00:00:00");
    EXPECT_FALSE(trainings[1].Start_At);
    EXPECT_FALSE(trainings[2].Start_At);

    // training_id is 32 bits wide and the other three fields 8: 256 becomes 0, 300 - 256 = 44 and
    // -1 becomes 255. A threshold above 255 is therefore stored as a different, smaller number.
    auto growths =
        Rows<TrainingGrowthsMaster>(R"([{"id":-1,"training_id":-2,"success_type":256,"threshold":300,"up_value":-1}])");
    ASSERT_EQ(growths.size(), 1u);
    EXPECT_EQ(growths[0].Id(), 4294967295u);
    EXPECT_EQ(growths[0].training_id, 4294967294u);
    EXPECT_EQ(growths[0].success_type, 0);
    EXPECT_EQ(growths[0].threshold, 44);
    EXPECT_EQ(growths[0].up_value, 255);

    // An empty array is a loaded, empty table: the training select stops waiting.
    EXPECT_TRUE(Rows<TrainingsMaster>("[]").empty());
    // An empty result from Rows does not settle it: Items itself has to be set, even though it
    // holds no rows.
    ASSERT_TRUE(TrainingsMaster::Instance().Items);
}

}  // namespace
