// The result panel and its skip, and the play scene's own decisions: the
// chart of the difficulty, the cut-in's preparation, the local history.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "live/LiveFixture.h"
#include "live/LiveGameUI.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LiveResultPanel.h"
#include "live/LiveScore.h"
#include "savedata/UserData.h"
#include "support/game/ScreenPlayer.h"
#include "support/game/Screenshots.h"

namespace {

using live_test::Chart;
using live_test::LiveTest;
using live_test::SongOf;

// Puts a result panel from a running play scene under test. The tests hand it LiveScore values of
// their own, so the outcome does not depend on notes being played.
class ResultTest : public LiveTest {
protected:
    // Call first in each test: panel is null until then. ASSERT_TRUE needs a void function, so the
    // panel is handed over through the field.
    void SetUpPanel()
    {
        StartPlay(AddSong("Result", SongOf(Chart({{30000, 0}}))));
        ASSERT_TRUE(WaitUntilPlaying());
        panel = Result();
        // The clip names are what Played() returns, so each sound gets a distinct one to be told
        // apart in the expected lists.
        auto clip = [](const char* name) {
            return SoundInfo(engine::audio::AudioClip::CreateSilent(name, 8000, 1, 800),
                             SoundInfo::AudioSourceType::AudioSourceName_SeGame);
        };
        LiveResultCommonSound sounds;
        sounds.comboCountUpEndSound = clip("reveal");
        sounds.fullComboDisplaySound = clip("fullComboClip");
        sounds.fullPerfectDisplaySound = clip("fullPerfectClip");
        sounds.skipSound = clip("skip");
        sounds.liveSuccessSound = clip("success");
        sounds.liveFailureSound = clip("failure");
        sounds.characterFailureVoices = {clip("failureVoice")};
        panel->liveResultCommonSound = sounds;  // no result music: SetResult ends at once
        audio_.SetRecording(true);
    }
    // Names of the clips started since recording began or the events were last cleared, in order;
    // other kinds of audio event are left out.
    std::vector<std::string> Played()
    {
        std::vector<std::string> out;
        for (auto& e : audio_.Events())
            if (e.kind == engine::audio::AudioEvent::Kind::Play) out.push_back(e.clip);
        return out;
    }
    // A score of that many notes: perfect and good counts, the rest Bad.
    static void Fill(LiveScore& s, int notes, int perfect, int good, int maxCombo)
    {
        // Goes first because it zeroes the counts, which are then written directly without
        // AddScore. With 10 notes, 2 perfect and 1 good, 7 are Bad.
        s.Initialize(0, notes);
        s.perfectCount = perfect;
        s.goodCount = good;
        s.badCount = notes - perfect - good;
        s.maxCombo = maxCombo;
    }
    DrawLiveResult* panel = nullptr;
};

// Runs the whole presentation for three scores on one panel and checks both the animator triggers
// and the order of the sounds.
TEST_F(ResultTest, TheMarksFollowTheCountsAndTheFullMarkSoundsCrosswise)
{
    SetUpPanel();
    struct Case {
        const char* what;
        int perfect, good, maxCombo, stored;
        bool fullCombo, fullPerfect, newRecord;
        const char* fullSound;  // at the full mark
    };
    // The record needs a combo above the stored one: 10 against 10 is none, 10 against 9 is one.
    // Full perfect excludes the full combo trigger. The last column is crosswise: a full perfect
    // expects the clip set as fullComboDisplaySound, a full combo the one set as
    // fullPerfectDisplaySound.
    const Case cases[] = {
        {"full perfect", 10, 0, 10, 10, false, true, false, "fullComboClip"},
        {"full combo", 9, 1, 10, 9, true, false, true, "fullPerfectClip"},
        {"one short", 9, 0, 9, 3, false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The panel and the recorder are shared by the cases, so sounds and animator state are put
        // back before each one.
        audio_.ClearEvents();
        panel->animator->Play("Hidden");
        LiveScore score;
        Fill(score, 10, c.perfect, c.good, c.maxCombo);
        auto set = panel->SetResult(score, c.stored, TN::Data::LiveDifficulty::Hard, 10);
        ASSERT_TRUE(set.IsDone());  // no result music: at once
        // Read before StartResult, while the triggers SetResult raised are still waiting.
        EXPECT_EQ(panel->animator->IsTriggerSet("FullCombo"), c.fullCombo);
        EXPECT_EQ(panel->animator->IsTriggerSet("FullPerfect"), c.fullPerfect);
        EXPECT_EQ(panel->animator->IsTriggerSet("NewRecord"), c.newRecord);
        EXPECT_TRUE(panel->animator->GetBool("Hard"));
        EXPECT_EQ(panel->perfect->GetText(), std::to_string(c.perfect));
        auto present = panel->StartResult(score.IsClear());
        ASSERT_TRUE(RunUntil([&] { return present.IsDone(); }, 1200));
        // The success sound, one reveal for each of three count-ups, then the full mark's sound if
        // there is one. All three scores clear, the lowest with 9 points against a line of 7.
        std::vector<std::string> expected = {"success", "reveal", "reveal", "reveal"};
        if (c.fullSound) expected.push_back(c.fullSound);
        EXPECT_EQ(Played(), expected);
        // A trigger left set would show up in the next case: NewRecord from one score could be
        // read as the next one's.
        for (const char* t : {"NewRecord", "FullCombo", "FullPerfect"}) panel->animator->ResetTrigger(t);
    }
}

// The full mark as the player reads it: FULL PERFECT or FULL COMBO, with
// the effect of the difficulty; a skip before the mark shows it at once.
TEST_F(ResultTest, TheFullMarkSaysWhichAndCarriesTheDifficultysEffect)
{
    SetUpPanel();
    tn_test::ScreenPlayer player(Eng());
    tn_test::Screenshots shots(std::filesystem::path(TN_BINARY_DIR) / "test-output" / "live");
    using TN::Data::LiveDifficulty;
    struct Case {
        const char* what;
        int perfect, good, maxCombo;
        LiveDifficulty difficulty;
        bool skip;
        const char* mark;  // nullptr: none
    };
    // Covers both marks, both difficulties and a skip. Nine perfect with one Bad breaks the combo
    // at 9 of 10, so the last case has neither mark nor effect.
    const Case cases[] = {
        {"full perfect on Normal", 10, 0, 10, LiveDifficulty::Normal, false, "FULL PERFECT"},
        {"full combo on Hard", 9, 1, 10, LiveDifficulty::Hard, false, "FULL COMBO"},
        {"full perfect on Hard, skipped", 10, 0, 10, LiveDifficulty::Hard, true, "FULL PERFECT"},
        {"one short", 9, 0, 9, LiveDifficulty::Normal, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->animator->Play("Hidden");
        Frames(1);  // the last case's panel put away
        LiveScore score;
        Fill(score, 10, c.perfect, c.good, c.maxCombo);
        ASSERT_TRUE(panel->SetResult(score, 0, c.difficulty, 10).IsDone());
        // Starts the presentation together with its skip button; present finishes either way,
        // after the full run or after the skip.
        auto present = Skip()->SkipResultDirecting(score.IsClear());
        if (c.skip) {
            // Tapped before any waiting, so the skip comes while the mark has not been shown yet.
            ASSERT_TRUE(player.Tap("ResultPanel/SkipButton")) << player.Describe();
        }
        ASSERT_TRUE(RunUntil([&] { return present.IsDone(); }, 1200));
        Frames(2);
        const bool hard = c.difficulty == LiveDifficulty::Hard;
        // The null test comes first because a std::string must not be built from a null pointer;
        // without a mark both texts must be absent.
        EXPECT_EQ(player.Shows("FULL PERFECT"), c.mark && std::string(c.mark) == "FULL PERFECT") << player.Describe();
        EXPECT_EQ(player.Shows("FULL COMBO"), c.mark && std::string(c.mark) == "FULL COMBO") << player.Describe();
        // The effect follows the difficulty and not the kind of mark: a full combo on Hard lights
        // the hard particle, a full perfect on Normal the normal one.
        EXPECT_EQ(panel->hardFullComboParticle->IsActiveInHierarchy(), c.mark && hard);
        EXPECT_EQ(panel->normalFullComboParticle->IsActiveInHierarchy(), c.mark && !hard);
        if (c.skip) {
            EXPECT_TRUE(Skip()->Skipped());
            EXPECT_EQ(panel->combo->GetText(), std::to_string(c.maxCombo));
            shots.Shot("LiveResultFullPerfectHardSkipped");
        }
        for (const char* t : {"NewRecord", "FullCombo", "FullPerfect"}) panel->animator->ResetTrigger(t);
    }
}

// Follows a failed result: the skip must finish the waiting call, hide its button, show the final
// combo and leave nothing running.
TEST_F(ResultTest, ASkipShowsTheFinalComboAtOnceAndEndsThePresentation)
{
    SetUpPanel();
    LiveScore score;
    Fill(score, 10, 2, 1, 3);  // not cleared: the False branch
    ASSERT_TRUE(panel->SetResult(score, 0, TN::Data::LiveDifficulty::Normal, 10).IsDone());
    auto skip = Skip()->SkipResultDirecting(score.IsClear());
    EXPECT_TRUE(Skip()->skipButton->Owner()->IsActiveSelf());
    // Gives the animator a frame to enter the failure branch, so the click lands during its entry
    // animation.
    Frames(1);
    EXPECT_EQ(panel->animator->GetCurrentAnimatorStateInfo().name, "False_in");
    Skip()->skipButton->Click();  // before the first reveal
    // Ten frames is far less than the 1200 allowed for a full presentation, so the skip has to end
    // it and not merely let it run out.
    ASSERT_TRUE(RunUntil([&] { return skip.IsDone(); }, 10));
    EXPECT_TRUE(Skip()->Skipped());
    EXPECT_FALSE(Skip()->skipButton->Owner()->IsActiveSelf());
    EXPECT_EQ(panel->combo->GetText(), "3");
    Frames(1);
    EXPECT_EQ(panel->animator->GetCurrentAnimatorStateInfo().name, "FalseIdle");
    // The voice and the failure sound had started before the click. After the skip sound there is
    // one reveal for the final numbers, where an unskipped run has three.
    EXPECT_EQ(Played(), (std::vector<std::string>{"failureVoice", "failure", "skip", "reveal"}));
    // The abandoned presentation does not start the count-up again behind it.
    Frames(600);
    EXPECT_EQ(panel->combo->GetText(), "3");
    EXPECT_FALSE(panel->comboUp->comboUpFlag);
}

class PlaySceneTest : public LiveTest {};

// The two charts differ in length, 1 note against 3, so the note count alone tells which was
// loaded.
TEST_F(PlaySceneTest, HardPlaysTheSecondChartAndShowsTheHardBadge)
{
    live_test::Song song = SongOf(Chart({{3000, 0}}));
    song.hard = Chart({{3000, 0}, {3200, 1}, {3400, 0}});
    StartPlay(AddSong("Hard", song), TN::Data::LiveDifficulty::Hard);
    ASSERT_TRUE(WaitUntilPlaying());
    EXPECT_EQ(Manager()->Chart().gameHeader.NoteCount, 3);
    auto& widgets = PlayScene()->FindComponent<LivePlayDataSettings>()->gameSettingData;
    EXPECT_TRUE(widgets.resultHard->IsActiveSelf());
    EXPECT_FALSE(widgets.resultNormal->IsActiveSelf());
    EXPECT_EQ(widgets.liveDifficulty->GetText(), "Hard");
}

TEST_F(PlaySceneTest, TheCutInVideoIsWaitedForAtMostTenSeconds)
{
    struct Case {
        const char* cutin;
        bool prepared;
        double waited;
    };
    // The first video is ready after 3 seconds and counts as loaded; the second is never ready, so
    // the play goes on without it after 10.
    const Case cases[] = {{R"({"length":5,"prepareSeconds":3})", true, 3},
                          {R"({"length":5,"never":true})", false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cutin);
        live_test::Song song = SongOf(Chart({{20000, 0}}));
        song.cutin = c.cutin;
        // Taken before StartPlay, so loading the scene counts towards the 4 seconds of slack: the
        // first case must begin between 3 and 7 seconds, the second between 10 and 14.
        const double start = Now();
        StartPlay(AddSong(c.prepared ? "Prepares" : "Never", song));
        ASSERT_TRUE(WaitUntilPlaying(2400));
        EXPECT_EQ(Manager()->VideoLoadingSuccessful, c.prepared);
        EXPECT_GE(Now() - start, c.waited);
        EXPECT_LT(Now() - start, c.waited + 4);  // then the fade, the telop and the start wait
        // The next case starts a play of its own, so this one has to be left first.
        LeavePlay();
    }
}

TEST_F(PlaySceneTest, AFirstClearAddsTheSongToTheHistoryOnce)
{
    // A reference to the live user data, so the additions made by the calls below show up here
    // without reading it again.
    auto& histories = Hub().UserData()->LiveInfo.histories;
    histories = {TN::Network::LiveHistory{3, {}, {}}, TN::Network::LiveHistory{5, {}, {}}};
    LivePlay::CreateLocalDataForLiveInfo(false, 12);  // failed: nothing
    EXPECT_EQ(histories.size(), 2u);
    LivePlay::CreateLocalDataForLiveInfo(true, 12);
    LivePlay::CreateLocalDataForLiveInfo(true, 12);  // a second clear: nothing more
    ASSERT_EQ(histories.size(), 3u);
    EXPECT_EQ(histories[2].id, 12);
    // The new entry starts with empty records; one field of each difficulty is sampled.
    EXPECT_EQ(histories[2].normal.comboCnt + histories[2].hard.playCnt, 0);
}

}  // namespace
