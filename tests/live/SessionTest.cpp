// The session: start, finish rule, pause and stall, failing starts, holds
// counted once, the gauge, the appeal zones, the clock's events.

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "live/GameTime.h"
#include "live/LiveAppeal.h"
#include "live/LiveFixture.h"
#include "live/LiveGameUI.h"
#include "live/LiveManager.h"
#include "live/LiveScore.h"
#include "savedata/UserData.h"
#include "ServerFixture.h"
#include "support/game/Legibility.h"
#include "support/game/ScreenPlayer.h"

namespace {

using JudgeLevel = LiveNoteJudge::JudgeLevel;
using live_test::AddHold;
using live_test::Chart;
using live_test::LiveTest;
using live_test::SongOf;

class SessionTest : public LiveTest {
protected:
    // Counts of the events raised from now on, in order.
    void RecordEvents()
    {
        auto* m = Manager();
        m->GameFinishWaiting.Add([this] { events.push_back("FinishWaiting"); });
        m->GameFinished.Add([this] { events.push_back("Finished"); });
        m->InZone.Add([this] {
            events.push_back("In");
            frames.push_back(Frame());
        });
        m->OutZone.Add([this] {
            events.push_back("Out");
            frames.push_back(Frame());
        });
        m->GameCleared.Add([this] { events.push_back("Cleared"); });
    }
    long long Frame() { return Eng().GetTime().FrameCount(); }
    double Game() { return Clock()->GetGameTime(); }
    double Music() { return Manager()->Bgm()->Time(); }
    std::vector<std::string> events;
    std::vector<long long> frames;  // of the zone events, in order
};

TEST_F(SessionTest, TheSongEndsOnceEveryNoteIsCountedAndTheMusicHasStopped)
{
    struct Case {
        const char* what;
        int lastNoteMs;
        double musicSeconds;
    };
    // The last note before the music's end, and the music ending before the last note.
    for (Case c : {Case{"NotesFirst", 1000, 3.0}, Case{"MusicFirst", 3000, 1.5}}) {
        SCOPED_TRACE(c.what);
        live_test::Song song = SongOf(Chart({{500, 0}, {c.lastNoteMs, 1}}));
        song.musicSeconds = c.musicSeconds;
        StartPlay(AddSong(c.what, song));
        ASSERT_TRUE(WaitUntilPlaying());
        AutoPlay();
        RecordEvents();
        double waitingAt = -1, finishedAt = -1;
        Manager()->GameFinishWaiting.Add([&] { waitingAt = Game(); });
        Manager()->GameFinished.Add([&] { finishedAt = Game(); });
        ASSERT_TRUE(Drive(60, [&] { return finishedAt >= 0; }, 1200));
        const double end = std::max(c.musicSeconds, c.lastNoteMs / 1000.0);
        EXPECT_NEAR(waitingAt, end, 0.05);  // the first playing frame once both hold
        EXPECT_NEAR(finishedAt - waitingAt, Manager()->finishWaitTime, 0.02);
        EXPECT_EQ(Manager()->liveStatus, GeneralDefine::LiveStatus::Finish);
        EXPECT_EQ(std::count(events.begin(), events.end(), "Finished"), 1);
        events.clear();
        LeavePlay();
    }
}

TEST_F(SessionTest, APauseDuringTheFinishWaitFreezesItUntilTheResume)
{
    StartPlay(AddSong("Pause", SongOf(Chart({{500, 0}}))));
    ASSERT_TRUE(WaitUntilPlaying());
    AutoPlay();
    bool waiting = false, finished = false;
    Manager()->GameFinishWaiting.Add([&] { waiting = true; });
    Manager()->GameFinished.Add([&] { finished = true; });
    ASSERT_TRUE(Drive(60, [&] { return waiting; }, 600));
    auto* buttons = Manager()->liveButtonControl.Get();
    buttons->Pause();
    EXPECT_TRUE(Manager()->liveGameUI->PauseWindow()->IsActiveSelf());
    Drive(60, nullptr, 180);  // three seconds of pause: the 1 s wait stands still
    EXPECT_FALSE(finished);
    const double resumedAt = Now();
    buttons->UnPause();  // the countdown, then the resume
    ASSERT_TRUE(Drive(60, [&] { return finished; }, 600));
    EXPECT_GE(Now() - resumedAt, 3.0);  // the countdown runs on unscaled time while the game stands still
    EXPECT_FALSE(Manager()->liveGameUI->PauseWindow()->IsActiveSelf());
}

// A stall pauses the song with the pause window; the stalled time is not game
// time, and on resume the music goes on from the last good frame's game time
// in its own time (the clock runs the positive offset ahead of it), so no
// music is skipped and clock and music stay aligned.
TEST_F(SessionTest, AStallPausesAndTheResumeKeepsMusicAndClockAligned)
{
    for (int v : {0, 11}) {
        SCOPED_TRACE(v);
        Hub().UserData()->Config.liveTiming = 49 + v;
        StartPlay(AddSong("Stall" + std::to_string(v), SongOf(Chart({{8000, 0}}))));
        ASSERT_TRUE(WaitUntilPlaying());
        Drive(60, nullptr, 120);  // two seconds of play
        const double offset = v * 8 / 1000.0;
        // Read between frames, the music has also played the frame just ended.
        const double frame = 1.0 / 60;
        EXPECT_NEAR(Game() - offset + frame, Music(), 5e-4);  // to a sample of the 8 kHz music
        const double gameBefore = Game();
        const double musicBefore = Music();
        Eng().GetManualClock()->Advance(3.0);  // no frame for 3 s
        Drive(60, nullptr, 1);
        EXPECT_TRUE(Manager()->isPause);
        EXPECT_TRUE(Manager()->isStopUpdate);
        EXPECT_TRUE(Manager()->liveGameUI->PauseWindow()->IsActiveSelf());
        EXPECT_NEAR(Manager()->restartBgmTime, gameBefore, 1e-6);
        Manager()->liveButtonControl->DebugPlayFlag = true;  // resume without the countdown
        Eng().OnFrameBegin.AddOnce([this] { Manager()->liveButtonControl->UnPause(); });  // as a tap would, in a frame
        Drive(60, nullptr, 2);
        EXPECT_FALSE(Manager()->isPause);
        // On from the last good frame's game time in the music's own time: nothing skipped.
        EXPECT_NEAR(Music(), gameBefore - offset + 2 * frame, 5e-4);
        EXPECT_LE(Music(), musicBefore + frame + 5e-4);
        Drive(60, nullptr, 60);
        EXPECT_NEAR(Game() - offset + frame, Music(), 5e-4);
        EXPECT_LT(Game(), gameBefore + 1.2);  // the 3 s stall did not count
        LeavePlay();
    }
}

// Losing the focus or going to the background pauses the play with its
// window; coming back leaves it paused until the player resumes it.
TEST_F(SessionTest, LosingFocusOrGoingToTheBackgroundPausesThePlay)
{
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::function<void()> back;
    };
    const std::vector<Case> cases{
        {"focus", [this] { Eng().GetInput().SetApplicationFocus(false); },
         [this] { Eng().GetInput().SetApplicationFocus(true); }},
        {"background", [this] { Eng().SetApplicationPause(true); }, [this] { Eng().SetApplicationPause(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlay(AddSong(std::string("Away_") + c.name, SongOf(Chart({{8000, 0}}))));
        ASSERT_TRUE(WaitUntilPlaying());
        Drive(60, nullptr, 60);
        c.leave();
        Drive(60, nullptr, 1);
        c.back();
        Drive(60, nullptr, 60);
        EXPECT_TRUE(Manager()->isPause);
        EXPECT_FALSE(Manager()->isGamePlaying());
        EXPECT_TRUE(Manager()->liveGameUI->PauseWindow()->IsActiveSelf());
        EXPECT_EQ(Eng().GetTime().TimeScale(), 0);
        EXPECT_FALSE(Manager()->Bgm()->IsPlaying());
        tn_test::ScreenPlayer player(Eng());
        ASSERT_TRUE(player.Tap("再開")) << player.Describe();
        ASSERT_TRUE(Drive(60, [&] { return Manager()->isGamePlaying(); }, 600));
        EXPECT_TRUE(Manager()->Bgm()->IsPlaying());
        LeavePlay();
    }
}

// The pause button opens the pause window over the dimmed stage, and every
// text on it can be read (its panel is light).
TEST_F(SessionTest, ThePauseButtonOpensAWindowThatCanBeRead)
{
    StartPlay(AddSong("PauseLook", SongOf(Chart({{8000, 0}}))));
    ASSERT_TRUE(WaitUntilPlaying());
    Drive(60, nullptr, 30);
    tn_test::ScreenPlayer player(Eng());
    ASSERT_TRUE(player.Tap("PauseButton")) << player.Describe();
    ASSERT_TRUE(player.WaitUntilTappable("再開")) << player.Describe();
    EXPECT_TRUE(Manager()->isPause);
    ASSERT_TRUE(player.Shows("ポーズ")) << player.Describe();

    std::string error;
    auto renderer = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
    ASSERT_TRUE(renderer) << error;
    EXPECT_EQ(tn_test::IllegibleTexts(*renderer, *Manager()->liveGameUI->PauseWindow()), "");

    ASSERT_TRUE(player.Tap("再開")) << player.Describe();
    ASSERT_TRUE(Drive(60, [&] { return Manager()->isGamePlaying(); }, 600));
    LeavePlay();
}

// A chart without notes, one that is damaged, and a song without music do
// not start: the player reads why and goes back to the title.
TEST_F(SessionTest, AnUnplayableSongFailsCleanlyBackToTheTitle)
{
    tn_test::ErrorWindows windows(Eng());
    live_test::Song noNotes = SongOf(Chart({}));
    noNotes.musicSeconds = 3;
    live_test::Song noMusic = SongOf(Chart({{500, 0}}));
    noMusic.music = false;
    live_test::Song noScore = SongOf(Chart({{500, 0}}));
    noScore.score = false;
    live_test::Song badHold = SongOf(Chart({{500, 0}}));
    badHold.normal.notes[0].Type = Cats::LiveNoteType::Hold;  // a hold without its end
    live_test::Song early = SongOf(Chart({{-500, 0}, {500, 1}}));
    live_test::Song late = SongOf(Chart({{500, 0}, {3600 * 1000, 1}}));  // an hour after the music
    late.musicSeconds = 3;
    for (auto [name, song] : {std::pair{"no notes", noNotes}, {"no music", noMusic}, {"no chart", noScore},
                              {"broken hold", badHold}, {"a note before the music", early},
                              {"a note after the music", late}}) {
        SCOPED_TRACE(name);
        windows.shown.clear();
        std::string key = name;
        std::replace(key.begin(), key.end(), ' ', '_');
        StartPlay(AddSong(key, song));
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }, 1200));
        SettleLoads();
        ASSERT_EQ(windows.shown.size(), 1u);
        EXPECT_EQ(windows.shown[0].content, LivePlay::kFailedToLoadText);
        EXPECT_EQ(PlayScene(), nullptr);
        EXPECT_EQ(Hub().SceneArgument(), nullptr);
        // No block of the play scene is left behind once the logo screen has faded in.
        EXPECT_TRUE(RunUntil([&] { return Hub().TouchBlockCount() == 0; }, 600));
        LeavePlay();
    }
}

// Holds: a hold never touched, one whose start is pressed too late while its
// end has passed, and one held on past its end each count their two notes
// once, so the counts always add up to the note count.
TEST_F(SessionTest, EveryHoldIsCountedOnceWhateverHappensToIt)
{
    auto chart = Chart({});
    AddHold(chart, 1000, 1030, 0);  // both ends pass the miss line in one frame
    AddHold(chart, 2000, 2100, 1);  // the start pressed 190 ms late: Bad
    AddHold(chart, 3000, 3300, 0);  // held 250 ms past its end
    StartPlay(AddSong("Holds", SongOf(chart)));
    ASSERT_TRUE(WaitUntilPlaying());
    RecordJudgements();
    ScriptPress(RealTimeOfGameMs(2190), 1, LaneX(1));
    ScriptRelease(RealTimeOfGameMs(2400), 1, LaneX(1));
    ScriptPress(RealTimeOfGameMs(3000), 0, LaneX(0));
    ScriptRelease(RealTimeOfGameMs(3550), 0, LaneX(0));
    ASSERT_TRUE(Drive(30, [&] { return Manager()->isNoteFinish && script.empty(); }, 600));
    Drive(30, nullptr, 10);
    auto* score = Score();
    EXPECT_EQ(score->badCount, 5);  // 2 + 2 + the late end
    EXPECT_EQ(score->perfectCount, 1);
    EXPECT_EQ(score->goodCount + score->perfectCount + score->badCount, 6);
    ASSERT_EQ(judged.size(), 4u);  // a Bad start closes its end without a report
    EXPECT_EQ(judged[2].noteIndex, 4);
    EXPECT_EQ(judged[2].level, JudgeLevel::Perfect);
    EXPECT_EQ(judged[3].noteIndex, 5);
    EXPECT_EQ(judged[3].level, JudgeLevel::Bad);  // by the miss rule; the release found no open hold
    EXPECT_TRUE(Judge()->HoldList().empty());
}

// A chart of three notes: every Perfect jumps the gauge by almost three
// segments; each skipped segment is lit in order, so the last one lights and
// the song is cleared.
TEST_F(SessionTest, AJumpOfTheGaugeLightsEverySkippedSegmentInOrder)
{
    StartPlay(AddSong("Gauge", SongOf(Chart({{500, 0}, {700, 1}, {900, 0}}))));
    ASSERT_TRUE(WaitUntilPlaying());
    std::vector<int> lit;
    Manager()->ScoreGauge()->Lit.Add([&](int n) { lit.push_back(n); });
    RecordEvents();
    AutoPlay();
    ASSERT_TRUE(Drive(60, [&] { return Manager()->isNoteFinish; }, 600));
    EXPECT_EQ(lit, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Cleared"), 1);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Manager()->ScoreGauge()->IsLit(i));
}

// The special note closes the zone it is in; the zone's end then adds
// nothing, and a special note outside every zone counts nothing either.
TEST_F(SessionTest, AnAppealZoneEntersTheTotalsOnce)
{
    auto chart = Chart({{500, 0}, {700, 1}, {900, 4}, {1400, 0}, {2500, 4}});
    chart.zones.push_back({{400, 1200, 0, 0}});
    StartPlay(AddSong("Zones", SongOf(chart)));
    ASSERT_TRUE(WaitUntilPlaying());
    RecordEvents();
    AutoPlay();
    auto* appeal = PlayScene()->FindComponent<AppealTime>();
    ASSERT_TRUE(Drive(60, [&] { return Manager()->isNoteFinish; }, 600));
    // The two notes before the special note and the special note itself;
    // not the note after it, nor the special note outside the zone.
    EXPECT_EQ(appeal->successCount, 3);
    EXPECT_EQ(appeal->missCount, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Out"), 1);
}

TEST_F(SessionTest, ZonesOfOneFrameAndBeatsFollowTheChartsTimes)
{
    auto chart = Chart({{3000, 0}}, 120);
    chart.zones.push_back({{500, 1000, 0, 0}});
    chart.zones.push_back({{1001, 1500, 0, 0}});  // starts in the frame the first ends
    Cats::LiveBpm change;
    change.Time = 2000;
    change.BpmValue = 240;
    change.BeatValue = 4;
    chart.bpm.push_back(change);
    StartPlay(AddSong("Beats", SongOf(chart)));
    RecordEvents();
    std::vector<double> beats;
    std::vector<float> lengths;
    Manager()->BeatTiming.Add([&](float b) {
        beats.push_back(Game());
        lengths.push_back(b);
    });
    ASSERT_TRUE(WaitUntilPlaying());
    Drive(30, [&] { return Game() > 2.9; }, 600);
    // The first zone ends (game time past 1000 ms) in the frame the next one
    // could begin (1001 ms): it is entered in the next frame.
    ASSERT_EQ(events, (std::vector<std::string>{"In", "Out", "In", "Out"}));
    EXPECT_EQ(frames[2], frames[1] + 1);
    // A beat in the first frame after each beat's instant: 0.5 s, then 0.25 s from 2000 ms on.
    ASSERT_GE(beats.size(), 8u);
    for (size_t i = 0; i < beats.size(); ++i) {
        const double instant = beats[i] < 2.0 ? 0.5 * static_cast<double>(i) : 2.0 + 0.25 * static_cast<double>(i - 4);
        EXPECT_GE(beats[i], instant) << i;
        EXPECT_LT(beats[i], instant + 1.0 / 30 + 1e-9) << i;
        EXPECT_FLOAT_EQ(lengths[i], beats[i] < 2.0 ? 0.5f : 0.25f) << i;
    }
}

}  // namespace
