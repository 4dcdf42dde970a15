/*
 * Checks how the game clock follows the music, how the note delay moves chart times, and how a
 * chart is checked and loaded. The clock tests drive two independent clocks by hand: the engine's
 * for real time and the silent backend's for the music, so a lag between them can be set to the
 * millisecond. The chart tests either hand a built chart straight to CheckChart, or write one to
 * bytes with the level writer and let LoadLevelData read it back. Loading raises its event before
 * it collects same-time notes, and the last test depends on that order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <span>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "levelgen/LevelWriter.h"
#include "live/GameTime.h"
#include "live/LiveLevelDataControl.h"
#include "live/MusicScoreTime.h"
#include "support/EngineFixture.h"

namespace {

using engine::audio::AudioSource;
using engine::audio::SilentAudioBackend;

// Real time is the engine's manual clock; the music's position moves only
// when the test advances the audio clock.
class GameTimeTest : public tn_test::EngineTest {
protected:
    // ManualBackend fills in audioClock while audio is being constructed, so the pointer is
    // already usable in the constructor body and in the tests.
    GameTimeTest() : audio(ManualBackend(audioClock))
    {
        auto* object = NewObject("Live");
        bgm = object->AddComponent<AudioSource>();
        // 8000 * 120 samples at 8000 a second make two minutes, far longer than any test here
        // plays, so the song does not run out.
        bgm->SetClip(engine::audio::AudioClip::CreateSilent("song", 8000, 1, 8000 * 120));
        clock = object->AddComponent<GameTime>();
    }

    // Hands ownership to the caller and leaves a plain pointer in `out`. That pointer is valid for
    // as long as the audio system keeps the backend alive.
    static std::unique_ptr<SilentAudioBackend> ManualBackend(SilentAudioBackend*& out)
    {
        auto backend = std::make_unique<SilentAudioBackend>(SilentAudioBackend::ClockMode::Manual);
        out = backend.get();
        return backend;
    }
    double Now() { return Eng().GetClock().Now(); }
    // Moves real time without running a frame, so components get no update and GameTime records no
    // new frame end. This is how the tests imitate a late start or a stall.
    void Real(double seconds) { Eng().GetManualClock()->Advance(seconds); }
    // Frames in which real time and the music advance together.
    void Play(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // The frame runs first and the music moves after it, so the two clocks have advanced
            // equally again when Play returns. Alignment should be called at that point; inside a
            // frame the music is one delta behind.
            Frames(1);
            audioClock->Advance(engine::Engine::kDefaultDelta);
        }
    }

    // Must stay declared before `audio`. Members are initialised in declaration order, so if it
    // came later its nullptr initialiser would wipe out the pointer ManualBackend had just stored.
    SilentAudioBackend* audioClock = nullptr;
    engine::audio::AudioSystem audio;
    AudioSource* bgm = nullptr;
    GameTime* clock = nullptr;
};

TEST_F(GameTimeTest, AlignmentPutsTheClockOnTheMusicPlusThePositiveOffset)
{
    // One step of the setting is 8 ms and negative values count as zero here: 11 gives 0.088 s, 50
    // gives 0.4 s, 0 and -49 give 0.
    for (int v : {0, 11, 50, -49}) {
        SCOPED_TRACE(v);
        // Stopping puts the song back at its start, which the expected music time of 0.5 s in each
        // round relies on.
        bgm->Stop();
        clock->Initialize(Now(), v, bgm);
        const double offset = v > 0 ? v * 8 / 1000.0 : 0.0;
        EXPECT_DOUBLE_EQ(clock->TimingAdjustmentSecond(), offset);
        EXPECT_DOUBLE_EQ(clock->GetGameTime(), 0.0);
        // The music starts 37 ms of real time late, after the offset's delay.
        Real(0.037 + offset);
        bgm->Play();
        Play(30);
        // Just before this call the clock reads 0.537 s plus the offset while the music is at 0.5
        // s. The call takes out the 37 ms and leaves the offset in place.
        clock->AdjustmentTimeLag();
        EXPECT_NEAR(clock->GetGameTime(), clock->GetBgmTime() + offset, 1e-9);
        EXPECT_NEAR(clock->GetBgmTime(), 0.5, 1e-3);
        Play(60);  // they stay together
        EXPECT_NEAR(clock->GetGameTime() - offset, clock->GetBgmTime(), 1e-6);
    }
}

TEST_F(GameTimeTest, AStalledPauseIsDatedBackAndTheResumeFollowsTheMusic)
{
    clock->Initialize(Now(), 0, bgm);
    bgm->Play();
    Play(60);
    // Clock and music both stand at about one second here, so what differs later comes from the
    // stall and the pause.
    clock->AdjustmentTimeLag();
    const double frameEnd = clock->backFrameRealTime;
    EXPECT_DOUBLE_EQ(frameEnd, Now());
    EXPECT_FALSE(clock->StoppingUpdate());

    Real(1.5);  // no frame for 1.5 s
    // No frame has ended for 1.5 s, which counts as a stall. GetGameTime has still run on through
    // it, so atStall includes those 1.5 s.
    ASSERT_TRUE(clock->StoppingUpdate());
    const double atStall = clock->GetGameTime();
    clock->Pause();
    bgm->Pause();
    // The pause begins at the last recorded frame end, not at the moment of the call. The stalled
    // time therefore belongs to the pause, and the game time shown falls back by 1.5 s.
    EXPECT_DOUBLE_EQ(clock->StartPauseTime(), frameEnd);
    const double stood = clock->GetCurrentGameTime();
    EXPECT_NEAR(stood, atStall - 1.5, 1e-9);
    Frames(30);  // the frame end is still recorded while paused
    EXPECT_DOUBLE_EQ(clock->backFrameRealTime, Now());
    // Two readings part during a pause: GetCurrentGameTime stays at the pause's start, while
    // GetGameTime keeps running with real time.
    EXPECT_DOUBLE_EQ(clock->GetCurrentGameTime(), stood);
    EXPECT_GT(clock->GetGameTime(), atStall);

    bgm->UnPause();
    clock->UnPause();
    EXPECT_FALSE(clock->IsPause());
    // The total counts from the dated-back start: 1.5 s of stall plus 30 paused frames, which are
    // 0.5 s. The audio clock was not advanced meanwhile, so the music is still where it was and
    // the clock must meet it there.
    EXPECT_NEAR(clock->PauseTotalTime(), 1.5 + 0.5, 1e-9);
    EXPECT_NEAR(clock->GetGameTime(), clock->GetBgmTime(), 1e-9);
}

// The counterpart of the stalled pause: 4 ms after a frame end is not a stall, so the start is the
// current time and is not moved back to the frame end.
TEST_F(GameTimeTest, APauseInsideANormalFrameStartsNow)
{
    clock->Initialize(Now(), 0, bgm);
    Frames(10);
    Real(0.004);
    clock->Pause();
    EXPECT_DOUBLE_EQ(clock->StartPauseTime(), Now());
}

TEST_F(GameTimeTest, GradualRealignmentMovesTheLagOverItsDuration)
{
    clock->Initialize(Now(), 0, bgm);
    bgm->Play();
    Real(0.1);  // the clock runs 100 ms ahead of the music
    // The first call measures the lag and starts the realignment; later calls move it along
    // according to the real time passed.
    clock->LerpAdjustmentTimeLag();
    ASSERT_TRUE(clock->onLerpAdjustmentTimeLag);
    Real(1.0);
    clock->LerpAdjustmentTimeLag();
    // Half of the 100 ms is applied after one second and all of it after two. The music stands
    // still during those two seconds, yet the total ends at 0.1 and not 2.1, because the target is
    // the lag measured at the start.
    EXPECT_NEAR(clock->totalTimeLag, 0.05, 1e-9);
    Real(1.0);
    clock->LerpAdjustmentTimeLag();
    EXPECT_NEAR(clock->totalTimeLag, 0.1, 1e-9);
    EXPECT_FALSE(clock->onLerpAdjustmentTimeLag);
}

TEST(MusicScoreTime, OnlyANegativeOffsetDelaysTheChartTimes)
{
    struct Case {
        int liveTiming;
        int noteMs;      // of a note at 1000 ms
        float noteSecond;
    };
    const Case cases[] = {{49, 1000, 1.0f}, {99, 1000, 1.0f}, {0, 1392, 1.392f}, {48, 1008, 1.008f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.liveTiming);
        MusicScoreTime times;
        // The setting is passed relative to 49, so the rows give 0, 50, -49 and -1. Each step
        // below zero delays the chart by 8 ms: -49 gives 392 ms and -1 gives 8 ms, while 0 and 50
        // give none.
        times.Initialize(c.liveTiming - 49, {500, 1000}, {2000}, {3000}, {0});
        EXPECT_EQ(times.GetNoteTimeMill(1), c.noteMs);
        EXPECT_FLOAT_EQ(times.GetNoteTime(1), c.noteSecond);
        const int shift = c.noteMs - 1000;
        EXPECT_EQ(times.GetNoteTimeMillArray(), (std::vector<int>{500 + shift, 1000 + shift}));
        EXPECT_FLOAT_EQ(times.GetZoneStartTime(0), 2.0f + shift / 1000.0f);
        EXPECT_FLOAT_EQ(times.GetZoneEndTime(0), 3.0f + shift / 1000.0f);
        EXPECT_FLOAT_EQ(times.GetBpmSecond(0), shift / 1000.0f);
        EXPECT_EQ(times.CastUseInGameNoteTimeMill(10), 10 + shift);
    }
    MusicScoreTime times;
    times.Initialize(-49, {1000}, {}, {}, {});
    // The delay follows the new value at once: the note read as 1392 ms under -49 is back at 1000
    // ms, with no second Initialize.
    times.SetTimingAdjustmentTime(0);  // changed during play
    EXPECT_EQ(times.GetNoteTimeMill(0), 1000);
}

TEST(LiveLevelDataControlCasts, TruncateTowardZeroAndKnowTheLanes)
{
    EXPECT_EQ(LiveLevelDataControl::CastMilliSecond(1.9999f), 1999);
    // -0.0015 s is -1.5 ms, which truncates to -1; rounding down would give -2.
    EXPECT_EQ(LiveLevelDataControl::CastMilliSecond(-0.0015f), -1);
    EXPECT_EQ(LiveLevelDataControl::CastMilliSecondDouble(1.9999), 1999);
    EXPECT_FLOAT_EQ(LiveLevelDataControl::CastSecond(1392), 1.392f);
    for (int lane : {0, 1, 4}) EXPECT_TRUE(LiveLevelDataControl::LaneChacker(lane));
    for (int lane : {2, 3, 5, -1}) EXPECT_FALSE(LiveLevelDataControl::LaneChacker(lane));
}

// What the chart check lets through: notes a touch can reach, within the
// music (margin included); the rest is dropped (unreachable notes) or the
// chart refused (times outside the music).
TEST(LiveChartCheck, KeepsReachableNotesWithinTheMusic)
{
    using T = Cats::LiveNoteType;
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const int margin = LiveLevelDataControl::kMusicMarginMs;
    struct Note {
        T type;
        int time;
        int lane;
    };
    struct Case {
        const char* name;
        std::vector<Note> notes;  // a hold is two Hold notes in a row, linked here
        // Length of the music in seconds; a negative value means it is not known, and then the
        // upper limit on note times is not applied.
        double musicSeconds;
        bool accepted;
        size_t kept;
    };
    // With two seconds of music the last accepted time is 2000 ms plus the margin; one millisecond
    // more refuses the whole chart. An unreachable hold loses both of its notes, so that row keeps
    // one of three. A chart with nothing left is refused.
    const std::vector<Case> cases{
        {"taps and a special note on their lanes", {{T::Tap, 0, 0}, {T::TapSp, 500, 4}, {T::Tap, 1000, 1}}, 2, true, 3},
        {"a tap on the centre lane", {{T::Tap, 500, 4}, {T::Tap, 1000, 0}}, 2, true, 1},
        {"a hold on the centre lane", {{T::Hold, 500, 4}, {T::Hold, 800, 4}, {T::Tap, 1000, 1}}, 2, true, 1},
        {"a special note on a side lane", {{T::TapSp, 500, 0}, {T::Tap, 1000, 1}}, 2, true, 1},
        {"only unreachable notes", {{T::Tap, 500, 4}}, 2, false, 0},
        {"a note before the music", {{T::Tap, -1, 0}, {T::Tap, 1000, 0}}, 2, false, 0},
        {"a note at INT_MIN", {{T::Tap, kMin, 0}, {T::Tap, 1000, 0}}, 2, false, 0},
        {"the last note at the margin's end", {{T::Tap, 2000 + margin, 0}}, 2, true, 1},
        {"the last note past it", {{T::Tap, 2001 + margin, 0}}, 2, false, 0},
        {"a note at INT_MAX", {{T::Tap, 1000, 0}, {T::Tap, kMax, 1}}, 2, false, 0},
        {"a note an hour after the music", {{T::Tap, 3600 * 1000, 1}}, 120, false, 0},
        {"any time when the music's length is not known", {{T::Tap, kMax, 1}}, -1, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveLevelData chart;
        for (const auto& n : c.notes) {
            Cats::LiveNote note;
            note.Type = n.type;
            note.Time = n.time;
            note.Lane = n.lane;
            chart.notes.push_back(note);
        }
        for (size_t i = 0; i + 1 < chart.notes.size(); ++i)
            if (chart.notes[i].Type == T::Hold && chart.notes[i + 1].Type == T::Hold) {
                chart.notes[i].Next = static_cast<int>(i + 1);
                chart.notes[i + 1].Prev = static_cast<int>(i);
                // Steps over the hold's end, so that it is not taken as the start of another pair.
                ++i;
            }
        chart.gameHeader.NoteCount = static_cast<int32_t>(chart.notes.size());
        Cats::LiveBpm tempo;
        tempo.BpmValue = 120;
        chart.bpm.push_back(tempo);
        const auto result = LiveLevelDataControl::CheckChart(chart, c.musicSeconds);
        EXPECT_EQ(static_cast<bool>(result), c.accepted) << result.error;
        if (c.accepted) {
            // CheckChart removes dropped notes from the chart it is given, so the count is read
            // from the same object afterwards. For a refused chart the contents are not compared.
            EXPECT_EQ(chart.notes.size(), c.kept);
        }
    }
}

class LiveLevelDataControlTest : public tn_test::EngineTest {
protected:
    // Builds a score asset from note times alone. The times go through the level writer, so
    // LoadLevelData works on real file bytes, with the header counts left to the writer.
    static std::shared_ptr<engine::assets::TextAsset> Chart(const std::vector<int>& times)
    {
        LiveLevelData level;
        for (int t : times) {
            Cats::LiveNote note;
            note.Time = t;
            level.notes.push_back(note);
        }
        const auto bytes = levelgen::WriteLevel(level);
        auto asset = std::make_shared<engine::assets::TextAsset>();
        asset->name = "chart";
        // The text holds binary data with zero bytes in it, so the length is passed explicitly; a
        // plain C string would end at the first zero.
        asset->text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return asset;
    }
};

TEST_F(LiveLevelDataControlTest, ListsFileOrderNeighboursWithEqualTimes)
{
    auto* control = NewObject()->AddComponent<LiveLevelDataControl>();
    control->SetMusicScore(Chart({0, 100, 200, 300, 400, 400, 500, 600, 600, 600}));
    ASSERT_TRUE(control->LoadLevelData());
    for (int i : {4, 5, 7, 8, 9}) EXPECT_TRUE(control->IsSameTimeNote(i)) << i;
    // The chart has ten notes, so index 10 lies past the end and must give false too.
    for (int i : {0, 3, 6, 10}) EXPECT_FALSE(control->IsSameTimeNote(i)) << i;

    // Equal times at 4 and 6 with another at 5: neither.
    control->SetMusicScore(Chart({0, 100, 200, 300, 400, 450, 400}));
    ASSERT_TRUE(control->LoadLevelData());
    // The first chart's entries must be gone as well: a load rebuilds the list and does not add to
    // it.
    EXPECT_TRUE(control->sameTimeNoteIndexList.empty());
}

TEST_F(LiveLevelDataControlTest, AHandlerMayReplaceTheChartAndADamagedOneIsRefused)
{
    auto* control = NewObject()->AddComponent<LiveLevelDataControl>();
    int raised = 0;
    // The handler runs inside LoadLevelData, before same-time notes are collected. The file's
    // times 0, 100 and 200 have no equal pair, so notes 0 and 1 can match only if the replaced
    // notes were the ones examined.
    control->LevelDataLoaded.Add([&] {
        ++raised;
        control->levelData.notes.assign(2, Cats::LiveNote{});  // a generated chart: two notes at 0
    });
    control->SetMusicScore(Chart({0, 100, 200}));
    ASSERT_TRUE(control->LoadLevelData());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(control->IsSameTimeNote(0));
    EXPECT_TRUE(control->IsSameTimeNote(1));

    auto damaged = std::make_shared<engine::assets::TextAsset>(*Chart({0, 100}));
    // One missing byte leaves the file shorter than its counts require. The load must fail without
    // raising the event, and must also clear the notes and the list left by the earlier load.
    damaged->text.resize(damaged->text.size() - 1);
    control->SetMusicScore(damaged);
    EXPECT_FALSE(control->LoadLevelData());
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(control->levelData.notes.empty());
    EXPECT_TRUE(control->sameTimeNoteIndexList.empty());
    EXPECT_TRUE(log_.Contains("chart"));
}

}  // namespace
