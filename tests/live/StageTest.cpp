// The stage: notes on their paths, holds and same-time lines, the pools, the
// presenter's sounds and effects, the cats, the appeal decision, the cut-in,
// the combo digits and the count-up.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Graphic.h"
#include "live/GameTime.h"
#include "live/LiveAppeal.h"
#include "live/LiveFixture.h"
#include "live/LiveGame.h"
#include "live/LiveGameUI.h"
#include "live/LiveManager.h"
#include "live/LiveNotes.h"
#include "live/LivePerformers.h"
#include "live/LiveResultPanel.h"
#include "live/LiveScore.h"
#include "live/LiveSounds.h"
#include "ui/audio/AudioManager.h"
#include "live/RoundedNonUniformSpline.h"
#include "savedata/UserData.h"

namespace {

using JudgeLevel = LiveNoteJudge::JudgeLevel;
using CatStatus = LiveCatControl::CatStatus;
using live_test::AddHold;
using live_test::Chart;
using live_test::LiveTest;
using live_test::SongOf;

class StageTest : public LiveTest {
protected:
    // The listed note of that chart index, or nullptr.
    LiveTapNote* Listed(int index)
    {
        for (auto& r : Notes()->TapNoteList())
            if (r && r->noteIndex == index) return r.Get();
        return nullptr;
    }
    double Seconds() { return Clock()->GetGameTime(); }
    // Clip names played from now on (the record of the sound output).
    std::vector<std::string> Played()
    {
        std::vector<std::string> out;
        for (auto& e : audio_.Events())
            if (e.kind == engine::audio::AudioEvent::Kind::Play) out.push_back(e.clip);
        return out;
    }
};

TEST_F(StageTest, NotesSetOffOneTravelTimeAheadAndArriveAtTheirTime)
{
    for (int speed : {5, 9}) {  // 100 % and 200 % with the scene's table
        SCOPED_TRACE(speed);
        Hub().UserData()->Config.liveNotesSpeed = speed;
        StartPlay(AddSong("Speed" + std::to_string(speed), SongOf(Chart({{5000, 0}, {5000, 2}, {5500, 1}}))));
        ASSERT_TRUE(WaitUntilPlaying());
        const float travel = speed == 5 ? 4.0f : 2.0f;
        EXPECT_FLOAT_EQ(Notes()->noteMovingTime, travel);
        Drive(60, [&] { return Listed(0) != nullptr; }, 600);
        EXPECT_NEAR(Seconds(), 5.0 - travel, 1.0 / 60 + 1e-6);
        // Arrival: before the note's time it is still on its way, in the first
        // frame at its time it reaches the path's end (and goes on straight).
        auto* note = Listed(0);
        ASSERT_NE(note, nullptr);
        Drive(60, [&] { return Seconds() + 1.0 / 60 >= 5.0; }, 600);
        EXPECT_EQ(note->state, LiveTapNote::State::Curve);
        EXPECT_LT(note->time, 1.0f);
        Drive(60, nullptr, 1);
        EXPECT_EQ(note->state, LiveTapNote::State::Exit);
        const engine::Vec3 end = Notes()->leftSpline->Spline->GetPosition(1);
        EXPECT_NEAR(note->Owner()->WorldPosition().x, end.x, 1e-4f);
        EXPECT_NEAR(note->Owner()->WorldPosition().y, end.y, 1e-4f);
        // The lane-2 note left the chart at load, and the note after it still comes.
        EXPECT_EQ(Manager()->Chart().gameHeader.NoteCount, 2);
        Drive(60, [&] { return Listed(1) != nullptr; }, 600);
        EXPECT_NE(Listed(1), nullptr);
        LeavePlay();
    }
}

TEST_F(StageTest, AJudgedTapLeavesAtOnceAndAMissedOneFliesOnForOneTravelTime)
{
    live_test::Song song = SongOf(Chart({{4500, 0}, {4700, 1}}));
    song.musicSeconds = 12;  // the song goes on while the missed note flies
    StartPlay(AddSong("Exit", song));
    ASSERT_TRUE(WaitUntilPlaying());
    ScriptTap(RealTimeOfGameMs(4500), 0, LaneX(0));
    Drive(60, [&] { return Seconds() > 4.6; }, 600);
    EXPECT_EQ(Listed(0), nullptr);  // hit: hidden at once
    auto* missed = Listed(1);
    ASSERT_NE(missed, nullptr);
    Drive(60, [&] { return Seconds() > 5.0; }, 600);
    EXPECT_EQ(missed->state, LiveTapNote::State::Exit);  // reported Bad by the miss rule, still flying
    const engine::Vec3 end = Notes()->rightSpline->Spline->GetPosition(1);
    EXPECT_LT(missed->Owner()->WorldPosition().y, end.y);  // past the tap area, on the straight line
    Drive(60, [&] { return Listed(1) == nullptr; }, 600);
    EXPECT_NEAR(Seconds(), 4.7 + 4.0, 0.05);  // one more travel time
    EXPECT_FALSE(missed->Owner()->IsActiveSelf());
}

TEST_F(StageTest, SameTimeNotesAreJoinedAndABadHoldStartTakesItsHoldAway)
{
    auto chart = Chart({{4000, 0}, {4000, 1}, {4000, 0}});
    AddHold(chart, 4500, 5500, 1);
    StartPlay(AddSong("Lines", SongOf(chart)));
    ASSERT_TRUE(WaitUntilPlaying());
    Drive(60, [&] { return Seconds() > 1.0; }, 600);
    EXPECT_EQ(Notes()->LinesShown(), 2);  // a chain of three: two lines
    auto* line = Notes()->LinePool().Items()[0].Get();
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->sortingOrder, std::min(5 - 0, 5 - 1) - 1);
    ASSERT_EQ(Notes()->HoldNoteList().size(), 1u);
    auto* hold = Notes()->HoldNoteList()[0].Get();
    Drive(60, [&] { return Seconds() > 4.8; }, 600);  // the hold's start missed: Bad
    EXPECT_TRUE(Notes()->HoldNoteList().empty());
    EXPECT_FALSE(hold->Owner()->IsActiveSelf());
}

// Hundreds of notes at one instant, judged in one frame: their lines are
// drawn once a frame, not once a judgement, and none is left on the stage
// once the notes have gone.
TEST_F(StageTest, ManyNotesAtOneInstantDrawTheirLinesOnceAFrame)
{
    std::vector<std::pair<int, int>> notes;
    for (int i = 0; i < 400; ++i) notes.push_back({5000, i % 2});
    notes.push_back({9000, 0});  // the song goes on after them
    StartPlay(AddSong("Crowd", SongOf(Chart(notes))));
    ASSERT_TRUE(WaitUntilPlaying());
    AutoPlay();
    Drive(60, [&] { return Seconds() > 1.5; }, 600);
    EXPECT_EQ(Notes()->LinesShown(), 399);  // the crowd is on its way
    int most = 0;
    int before = -1;
    Drive(60, [&] {
        const int draws = Notes()->SameTimeLineDraws();
        if (before >= 0) most = std::max(most, draws - before);
        before = draws;
        return Seconds() > 5.5;
    }, 600);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(Score()->perfectCount, 400);
    EXPECT_EQ(Notes()->LinesShown(), 0);
    EXPECT_EQ(Notes()->LinePool().Grown(), 0);
}

TEST_F(StageTest, PoolsAreSizedFromTheChartAndNeverRunDry)
{
    // 150 taps within one travel time and 40 holds open at once: beyond the smallest pools.
    std::vector<std::pair<int, int>> taps;
    for (int i = 0; i < 150; ++i) taps.push_back({5000 + 20 * i, i % 2});
    auto chart = Chart(taps);
    for (int i = 0; i < 40; ++i) AddHold(chart, 5000 + 100 * i, 5150 + 100 * i, i % 2);
    StartPlay(AddSong("Dense", SongOf(chart)));
    ASSERT_TRUE(WaitUntilPlaying());
    EXPECT_GE(Notes()->TapPool().Capacity(), 150);
    EXPECT_GE(Notes()->HoldPool().Capacity(), 40);
    Drive(60, [&] { return Seconds() > 6.0; }, 600);
    EXPECT_EQ(Notes()->TapPool().Grown(), 0);
    EXPECT_EQ(Notes()->HoldPool().Grown(), 0);
    EXPECT_EQ(Notes()->LinePool().Grown(), 0);
    EXPECT_FALSE(log_.Contains("one more is made"));
}

// What the presenter plays and shows for each judgement (the song's own
// sound set and the common sounds).
TEST_F(StageTest, EachJudgementPlaysItsSoundsLabelAndEffect)
{
    auto chart = Chart({{9000, 0}});
    StartPlay(AddSong("Sounds", SongOf(chart)));
    ASSERT_TRUE(WaitUntilPlaying());
    auto se = std::make_shared<LiveSE>();
    auto clip = [](const char* name) {
        return SoundInfo(engine::audio::AudioClip::CreateSilent(name, 8000, 1, 8000),
                         SoundInfo::AudioSourceType::AudioSourceName_SeGame);
    };
    se->tapPerfectSound = clip("tapPerfect");
    se->holdPerfectSound = clip("holdPerfect");
    se->endHoldPerfectSound = clip("endHoldPerfect");
    Manager()->LiveSE = se;
    auto& common = Manager()->livePlayCommonSound;
    common.tapSound = clip("tap");
    common.holdStartSound = clip("holdStart");
    common.holdEndSound = clip("holdEnd");
    common.specialNotesTapSound = clip("special");
    Cats::LiveNote tap, holdStart, holdEnd, special;
    holdStart.Type = holdEnd.Type = Cats::LiveNoteType::Hold;
    holdStart.Next = 1;
    holdEnd.Prev = 0;
    special.Type = Cats::LiveNoteType::TapSp;
    special.Lane = 4;
    struct Case {
        const char* what;
        JudgeLevel level;
        Cats::LiveNote note;
        std::vector<std::string> sounds;
        int perfectEffects;
        int goodEffects;
    };
    const Case cases[] = {
        {"tap perfect", JudgeLevel::Perfect, tap, {"tapPerfect"}, 1, 0},
        {"tap good", JudgeLevel::Good, tap, {"tap"}, 0, 1},
        {"tap bad", JudgeLevel::Bad, tap, {"tap"}, 0, 0},
        {"special good", JudgeLevel::Good, special, {"special"}, 0, 0},
        {"hold start good", JudgeLevel::Good, holdStart, {"holdStart"}, 0, 1},
        {"hold end perfect", JudgeLevel::Perfect, holdEnd, {"endHoldPerfect"}, 1, 0},
        {"hold start bad", JudgeLevel::Bad, holdStart, {"holdEnd"}, 0, 0},
    };
    auto* label = Game()->drawJudgement[0].Get();
    auto* combo = Game()->combo.Get();
    audio_.SetRecording(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio_.ClearEvents();
        for (auto& e : TapArea()->Owner()->Children()) e->SetActive(e->GetComponent<LiveTapEffect>() ? false : true);
        combo->ResetTrigger("ComboUp");
        Game()->NoteJudge(c.level, c.note, 0, 0, false);
        EXPECT_EQ(Played(), c.sounds);
        EXPECT_EQ(TapArea()->EffectsShown(LiveTapArea::TapAreaEffect::Perfect), c.perfectEffects);
        EXPECT_EQ(TapArea()->EffectsShown(LiveTapArea::TapAreaEffect::Good), c.goodEffects);
        EXPECT_EQ(combo->IsTriggerSet("ComboUp"), c.level != JudgeLevel::Bad);
        if (c.note.Type != Cats::LiveNoteType::TapSp) {
            Frames(1);
            EXPECT_EQ(label->animator->GetCurrentAnimatorStateInfo().name,
                      c.level == JudgeLevel::Perfect ? "Perfect" : c.level == JudgeLevel::Good ? "Good" : "Bad");
        }
    }
    // The hold's loop: on while held (lane 0), off at its end.
    EXPECT_EQ(Game()->leftHoldIndex, -1);
    Game()->NoteJudge(JudgeLevel::Perfect, holdStart, 0, 0, false);
    ASSERT_NE(Game()->leftPerfectHoldIndex, -1);
    auto* loop = LiveSounds::Manager()->GetAudioSource("SE_Game", Game()->leftPerfectHoldIndex);
    EXPECT_TRUE(loop->Loop());
    Game()->NoteJudge(JudgeLevel::Good, holdEnd, 1, 0, false);
    EXPECT_EQ(Game()->leftPerfectHoldIndex, -1);
    EXPECT_FALSE(loop->Loop());
    EXPECT_NE(loop->Clip()->Name(), "holdPerfect");  // stopped (and free for the end's sound)
    // A hold on the special lane keeps no loop.
    auto centre = holdStart;
    centre.Lane = 4;
    Game()->NoteJudge(JudgeLevel::Good, centre, 0, 0, false);
    EXPECT_EQ(Game()->leftHoldIndex, -1);
    EXPECT_EQ(Game()->rightHoldIndex, -1);
}

TEST_F(StageTest, CatsReactToMissesHoldsAndPairs)
{
    StartPlay(AddSong("Cats", SongOf(Chart({{9000, 0}}))));
    ASSERT_TRUE(WaitUntilPlaying());
    auto* cats = Cats();
    auto all = [&](CatStatus s) { return cats->CheckAllCatsStatus(s); };
    Cats::LiveNote tap, holdStart, holdEnd;
    holdStart.Type = holdEnd.Type = Cats::LiveNoteType::Hold;
    holdStart.Next = 1;
    holdEnd.Prev = 0;
    holdStart.Lane = holdEnd.Lane = 1;
    ASSERT_TRUE(all(CatStatus::Idle));  // the game start
    cats->Move(JudgeLevel::Bad, tap, false, false);
    EXPECT_TRUE(all(CatStatus::Idle));  // one miss: nothing
    cats->Move(JudgeLevel::Bad, tap, false, false);
    EXPECT_TRUE(all(CatStatus::Failed));  // two in a row
    cats->Move(JudgeLevel::Good, holdStart, false, false);
    EXPECT_EQ(cats->failedCount, 2);  // a hit hold start does not reset the count
    int holder = -1;
    ASSERT_TRUE(cats->GetPlayingStartHoldCatIndex(1, holder));
    EXPECT_GE(holder, 2);  // a cat of the right side
    cats->Move(JudgeLevel::Good, tap, false, false);
    EXPECT_EQ(cats->failedCount, 0);
    cats->Move(JudgeLevel::Bad, holdEnd, false, false);  // a missed end after a hit: the holder only
    EXPECT_EQ(cats->StatusOf(holder), CatStatus::Idle);
    // Two taps hit together: the common pose, then back to idle when it ends.
    cats->Move(JudgeLevel::Perfect, tap, true, false);
    cats->Move(JudgeLevel::Perfect, tap, true, false);
    EXPECT_TRUE(all(CatStatus::DancePose));
    Frames(60);
    EXPECT_TRUE(all(CatStatus::Idle));
}

TEST(AppealTimeTest, TheCutInNeedsEightyPercentOverAllZones)
{
    struct Case {
        int success, miss;
        JudgeLevel level;
        bool cutin;
    };
    const Case cases[] = {{8, 2, JudgeLevel::Good, true},
                          {7, 3, JudgeLevel::Perfect, false},
                          {10, 0, JudgeLevel::Bad, false},
                          {0, 0, JudgeLevel::Perfect, false}};
    Cats::LiveNote special;
    special.Type = Cats::LiveNoteType::TapSp;
    for (const Case& c : cases) {
        LiveScore score;
        score.Initialize(0, 100);
        AppealTime appeal;
        appeal.InAppealTime(score);
        score.perfectCount = c.success;
        score.badCount = c.miss;
        EXPECT_EQ(appeal.Judgement(c.level, special, score), c.cutin) << c.success << "/" << c.miss;
    }
}

TEST_F(StageTest, TheCutInLeavesAheadOfItsEndAndAPauseStretchesIt)
{
    live_test::Song song = SongOf(Chart({{30000, 0}}));
    song.cutin = R"({"length":10,"frameRate":30,"prepareSeconds":0.2})";
    StartPlay(AddSong("Cutin", song));
    ASSERT_TRUE(WaitUntilPlaying());
    auto* cutin = CutinPanel();
    cutin->cutinOutMoveClipLength = 1;
    ASSERT_TRUE(Manager()->VideoLoadingSuccessful);
    double finishedAt = -1;
    cutin->CutinFinished.Add([&] { finishedAt = Seconds(); });
    const double start = Seconds();
    cutin->PlayCutIn();
    EXPECT_TRUE(cutin->videoPlayer->IsPlaying());
    Drive(60, nullptr, 120);  // 2 s, then 2 s of pause
    Manager()->liveButtonControl->Pause();
    EXPECT_FALSE(cutin->videoPlayer->IsPlaying());
    Drive(60, nullptr, 120);
    Manager()->liveButtonControl->DebugPlayFlag = true;
    Eng().OnFrameBegin.AddOnce([this] { Manager()->liveButtonControl->UnPause(); });
    Drive(60, [&] { return finishedAt >= 0; }, 1200);
    // Game time stands still while paused, so 9 s of game time: the leave, then the end at 10 s.
    EXPECT_NEAR(finishedAt - start, 9.0, 0.05);
    EXPECT_TRUE(cutin->IsPlaying());
    Drive(60, [&] { return !cutin->IsPlaying(); }, 1200);
    EXPECT_NEAR(Seconds() - start, 10.0, 0.05);
    EXPECT_FALSE(cutin->videoPlayer->IsPlaying());
}

TEST_F(StageTest, TheComboDigitsFillFromTheUnitsAndTheCountUpEndsWithItsSound)
{
    StartPlay(AddSong("Digits", SongOf(Chart({{9000, 0}}))));
    ASSERT_TRUE(WaitUntilPlaying());
    auto* digits = Manager()->liveCombo.Get();
    const std::pair<int, std::string> cases[] = {{7, "7"}, {1234, "1234"}, {0, "0"}, {10000, "9999"}, {305, "305"}};
    for (auto& [n, shown] : cases) {
        digits->SetCombo(n);
        EXPECT_EQ(digits->ShownText(), shown) << n;
    }
    digits->SetCombo(1234);
    EXPECT_EQ(digits->sprites[0]->GetSprite(), digits->numberSprites[4]);  // the units in the first slot
    EXPECT_EQ(digits->sprites[3]->GetSprite(), digits->numberSprites[1]);

    auto* result = Result();
    // The panel's animation stands still; its count-up row is shown by hand.
    result->animator->SetEnabled(false);
    for (auto* o = result->comboUp->Owner(); o && o != result->Owner(); o = o->Parent()) o->SetActive(true);
    auto* comboUp = result->comboUp.Get();
    result->liveResultCommonSound.comboCountUpEndSound =
        SoundInfo(engine::audio::AudioClip::CreateSilent("countEnd", 8000, 1, 800), SoundInfo::AudioSourceType::AudioSourceName_SeGame);
    audio_.SetRecording(true);
    comboUp->StartComboUp(0);
    Drive(60, nullptr, 290);
    EXPECT_EQ(comboUp->comboText->GetText(), "0");
    EXPECT_TRUE(Played().empty());
    Drive(60, nullptr, 20);
    EXPECT_EQ(Played(), (std::vector<std::string>{"countEnd"}));
    comboUp->StartComboUp(120);
    Drive(60, nullptr, 150);
    const int halfway = std::stoi(comboUp->comboText->GetText());
    EXPECT_NEAR(halfway, 60, 2);
    comboUp->FinishComboUp(120);
    EXPECT_EQ(comboUp->comboText->GetText(), "120");
}

}  // namespace
