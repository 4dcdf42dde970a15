// Whole lives against tn-devserver: a logged-in player, the tables and the
// remote catalogue as the login leaves them, the song's assets fetched from
// the server, the play to its end (by the auto player, then by touches at
// exact times), the result panel, "live/result" and the next screen; and the
// road from the song select to the play and back.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "live/GameTime.h"
#include "live/LiveGameUI.h"
#include "live/LiveManager.h"
#include "live/LiveNoteJudge.h"
#include "live/LiveScore.h"
#include "live/LiveSelect.h"
#include "live/LiveSelectPreview.h"
#include "live/LiveServerFixture.h"
#include "live/MusicPanel.h"
#include "master/LivesMaster.h"
#include "savedata/UserData.h"
#include "support/game/LiveTouches.h"
#include "support/game/ScreenPlayer.h"
#include "ui/TextListScroller.h"
#include "ui/audio/AudioABLoop.h"

namespace {

class LiveRoadTest : public live_test::LiveServerTest {
protected:
    // The song select's argument for a song of the table, then the play scene.
    void StartSong(int id, TN::Data::LiveDifficulty difficulty)
    {
        const auto row = LivesMaster::Instance().GetItem(static_cast<std::uint32_t>(id));
        LivePlay::SceneArgument argument;
        argument.liveId = id;
        argument.difficultyLevel = difficulty;
        argument.assetAddressName = {row.AssetLyricsName, row.AssetImageName, row.AssetCutinName, row.AssetScoreName,
                                     row.AssetMusicName};
        Hub().SetSceneArgument(argument);
        Common::LoadScene("LivePlay", true, true);
        ASSERT_TRUE(RunUntil([&] { return PlayScene() != nullptr; }, 600));
        ASSERT_TRUE(RunUntil(
            [&] {
                auto* m = Part<LiveManager>();
                return m && m->isGamePlaying() && m->GameTime()->GetGameTime() > 0.1;
            },
            2400))
            << "the song did not start";
    }
};

TEST_F(LiveRoadTest, AutoPlayThenTouchesReportTheSameCountsAndLeadOn)
{
    // The auto player: every note exactly on time.
    StartSong(1, TN::Data::LiveDifficulty::Normal);
    auto* manager = Part<LiveManager>();
    auto* judge = Part<LiveNoteJudge>();
    const int notes = manager->Chart().gameHeader.NoteCount;
    ASSERT_EQ(notes, static_cast<int>(LivesMaster::Instance().GetItem(1).NotesNormal));
    auto* input = PlayScene()->CreateObject("Auto")->AddComponent<LiveAutoInput>();
    Eng().OnFrameBegin.Add([&] {
        if (PlayScene() && manager->isGamePlaying()) input->Move(judge, manager);
    });
    ASSERT_TRUE(RunUntil([&] { return manager->GameTime()->GetGameTime() > 20; }, 6000));
    Shot("LivePlay");
    ASSERT_TRUE(RunUntil([&] { return manager->liveStatus == GeneralDefine::LiveStatus::Finish; }, 20000));
    auto* score = manager->LiveScore();
    EXPECT_EQ(score->perfectCount, notes);
    EXPECT_EQ(score->goodCount + score->badCount, 0);
    EXPECT_EQ(score->maxCombo, notes);
    EXPECT_TRUE(score->IsClear());
    const int perfect = score->perfectCount, combo = score->maxCombo;
    FinishAndPressOk("LiveResult");
    Eng().OnFrameBegin.Clear();

    auto reports = Bodies("live/result");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (nlohmann::json{{"liveId", 1}, {"difficultyLevel", 0}, {"isSuccess", true}, {"combo", combo},
                                          {"perfect", perfect}}));
    // A first clear opens the next song: the home screen, the song listed as played.
    EXPECT_EQ(Loader().CurrentGroupName(), "Home");
    EXPECT_EQ(Hub().UserData()->StateInfo.NewLiveId, 2);
    const auto& histories = Hub().UserData()->LiveInfo.histories;
    EXPECT_TRUE(std::any_of(histories.begin(), histories.end(), [](auto& h) { return h.id == 1; }));

    // The same song by touches at exact times: the same counts. The second
    // clear lifts the fan rank (the devserver's thresholds): home again.
    server.Clear();
    StartSong(1, TN::Data::LiveDifficulty::Normal);
    manager = Part<LiveManager>();
    tn_test::LiveTouches touches(Eng());
    ASSERT_TRUE(RunUntil(
        [&] {
            touches.QueueNextFrame();
            return manager->liveStatus == GeneralDefine::LiveStatus::Finish;
        },
        20000));
    EXPECT_TRUE(touches.Done());
    EXPECT_EQ(manager->LiveScore()->perfectCount, perfect);
    EXPECT_EQ(manager->LiveScore()->maxCombo, combo);
    EXPECT_EQ(manager->LiveScore()->badCount, 0);
    FinishAndPressOk("LiveResultTouches");
    reports = Bodies("live/result");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["combo"], combo);
    EXPECT_EQ(reports[0]["perfect"], perfect);
    EXPECT_EQ(Loader().CurrentGroupName(), "Home");

    // Untouched, the Hard chart fails: reported as such; nothing new, so the song select.
    server.Clear();
    StartSong(1, TN::Data::LiveDifficulty::Hard);
    manager = Part<LiveManager>();
    ASSERT_TRUE(RunUntil([&] { return manager->liveStatus == GeneralDefine::LiveStatus::Finish; }, 20000));
    EXPECT_EQ(manager->LiveScore()->badCount, manager->Chart().gameHeader.NoteCount);
    FinishAndPressOk("LiveResultFailed");
    reports = Bodies("live/result");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (nlohmann::json{{"liveId", 1}, {"difficultyLevel", 1}, {"isSuccess", false}, {"combo", 0},
                                          {"perfect", 0}}));
    EXPECT_EQ(Loader().CurrentGroupName(), "LiveSelect");
}

// A report the server refuses: its error window, then the title; the play
// leaves no history entry behind, as a cleared and reported one would.
TEST_F(LiveRoadTest, ARefusedReportGoesToTheTitleWithoutAHistoryEntry)
{
    StartSong(1, TN::Data::LiveDifficulty::Normal);
    auto* manager = Part<LiveManager>();
    manager->LiveScore()->FullPerfectSetting(manager->Chart().gameHeader.NoteCount);  // cleared
    auto finish = manager->GameFinish();
    auto* ok = Part<LiveGameUI>()->OkButton();
    ASSERT_TRUE(RunUntil([&] { return ok->Owner()->IsActiveInHierarchy() && !Hub().IsEnableTouchBlock(); }, 20000));
    server.Fault(R"({"path":"live/result","kind":"code","code":400,"message":"受け付けられません"})");
    tn_test::ScreenPlayer player(Eng());
    ASSERT_TRUE(player.Tap("OK")) << player.Describe();
    ASSERT_TRUE(player.WaitForText("受け付けられません")) << player.Describe();
    Shot("LiveResultRefused");
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& c : player.Controls())
            if (c.reachable && c.object->GetScene() != PlayScene()) {
                player.TapAt(c.rect.Center());
                return true;
            }
        return false;
    }, 600)) << player.Describe();
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Title"; }, 1200)) << Loader().CurrentGroupName();
    EXPECT_EQ(Bodies("live/result").size(), 1u);
    const auto& histories = Hub().UserData()->LiveInfo.histories;
    EXPECT_FALSE(std::any_of(histories.begin(), histories.end(), [](auto& h) { return h.id == 1; }));
}

TEST_F(LiveRoadTest, AForcedResultIsNeverReported)
{
    StartSong(1, TN::Data::LiveDifficulty::Hard);
    auto* play = Part<LivePlay>();
    play->reportResult = false;  // as the debug tools do when they force the result
    Part<LiveManager>()->LiveScore()->FullPerfectSetting(Part<LiveManager>()->Chart().gameHeader.NoteCount);
    auto finish = Part<LiveManager>()->GameFinish();
    FinishAndPressOk("LiveResultForced");
    EXPECT_TRUE(Bodies("live/result").empty());
    EXPECT_EQ(Loader().CurrentGroupName(), "LiveSelect");
}

TEST_F(LiveRoadTest, TheSongSelectLeadsToThePlayAndBackWithTheNewRecord)
{
    const auto& songs = LivesMaster::Instance();
    // A new player: the first song is the next one, nothing was played yet.
    auto* select = OpenSongSelect();
    ASSERT_TRUE(select);
    auto* list = Find<MusicPanelControl>();
    EXPECT_TRUE(list->TopShown());
    EXPECT_TRUE(list->pastMusicPaneList.empty());
    EXPECT_EQ(list->TopMusicPanel()->liveId, 1);
    EXPECT_EQ(list->TopMusicPanel()->bigMusicPanel.musicNameScroller->text[0]->GetText(), songs.GetItem(1).Name);
    auto* preview = Find<LiveSelectPreview>();
    ASSERT_TRUE(RunUntil([&] { return preview->playingLiveId == 1; }, 600)) << "no preview of the next song";
    EXPECT_TRUE(Find<AudioABLoop>()->IsLooping());
    Shot("LiveSelectNext");

    // Its play, auto-played: cleared, it opens song 2 (the home screen says so).
    PlayChosenSongToTheResult(*select);
    FinishAndPressOk("LiveResultFromSelect");
    ASSERT_EQ(Bodies("live/result").size(), 1u);
    EXPECT_EQ(Bodies("live/result")[0]["liveId"], 1);
    EXPECT_EQ(Loader().CurrentGroupName(), "Home");

    // The home screen's live button: song 2 next, song 1 a past song with its record.
    server.Clear();
    select = SongSelectFromHome();
    ASSERT_TRUE(select);
    EXPECT_EQ(Bodies("live/list").size(), 1u);
    list = Find<MusicPanelControl>();
    preview = Find<LiveSelectPreview>();
    EXPECT_EQ(list->TopMusicPanel()->liveId, 2);
    ASSERT_EQ(list->pastMusicPaneList.size(), 1u);
    auto* panel = list->pastMusicPaneList[0].Get();
    const int normalNotes = static_cast<int>(songs.GetItem(1).NotesNormal);
    EXPECT_EQ(panel->smallMusicPanel.normalMaxCombo->GetText(), std::to_string(normalNotes));
    EXPECT_EQ(panel->smallMusicPanel.hardMaxCombo->GetText(), MusicPanel::unPlayedComboStr);
    EXPECT_TRUE(panel->smallMusicPanel.normalCrown->IsEnabled());
    ASSERT_TRUE(RunUntil([&] { return preview->playingLiveId == 2; }, 600));

    // The past songs: song 1 chosen, its preview, then Hard.
    Tap(list->pastButton.Get());
    EXPECT_FALSE(list->TopShown());
    ASSERT_TRUE(RunUntil([&] { return preview->playingLiveId == 1 && !panel->IsPlayingChangedPanelAnimation(); }, 600));
    EXPECT_TRUE(panel->bigMusicPanel.crown->IsEnabled());
    EXPECT_TRUE(list->normalFullComboParticle->IsActiveSelf());
    Frames(30);
    Shot("LiveSelectPast");
    Tap(panel->bigMusicPanel.hardToggle.Get());
    EXPECT_EQ(select->difficultyLevel, TN::Data::LiveDifficulty::Hard);
    EXPECT_EQ(panel->bigMusicPanel.maxCombo->GetText(), MusicPanel::unPlayedComboStr);
    EXPECT_FALSE(list->normalFullComboParticle->IsActiveSelf());

    // Hard, untouched: failed, nothing new, so the result leads back to the song select.
    server.Clear();
    PlayChosenSongToTheResult(*select, false);
    FinishAndPressOk("LiveResultHardFromSelect");
    auto reports = Bodies("live/result");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (nlohmann::json{{"liveId", 1}, {"difficultyLevel", 1}, {"isSuccess", false}, {"combo", 0},
                                          {"perfect", 0}}));
    ASSERT_EQ(Loader().CurrentGroupName(), "LiveSelect");
    select = OpenedSongSelect();
    ASSERT_TRUE(select);
    EXPECT_EQ(Bodies("live/list").size(), 1u);
    list = Find<MusicPanelControl>();
    ASSERT_EQ(list->pastMusicPaneList.size(), 1u);
    panel = list->pastMusicPaneList[0].Get();
    // Played now: its best combo of 0 where the dash was.
    EXPECT_EQ(panel->smallMusicPanel.hardMaxCombo->GetText(), "0");
    EXPECT_FALSE(panel->smallMusicPanel.hardCrown->IsEnabled());
    EXPECT_EQ(panel->smallMusicPanel.normalMaxCombo->GetText(), std::to_string(normalNotes));
    // The song of the last live is chosen again; with a next song waiting, on Normal.
    EXPECT_EQ(select->defaultPastLiveId, 1);
    EXPECT_EQ(select->difficultyLevel, TN::Data::LiveDifficulty::Normal);
    EXPECT_EQ(Hub().UserData()->LiveInfo.liveId, 1);
    const auto& histories = Hub().UserData()->LiveInfo.histories;
    ASSERT_EQ(histories.size(), 1u);
    EXPECT_EQ(histories[0].normal.playCnt, 1);
    EXPECT_EQ(histories[0].hard.playCnt, 1);
    EXPECT_EQ(histories[0].hard.comboCnt, 0);
    Shot("LiveSelectAfterLives");
}

}  // namespace
