/*
 * Checks how the audio manager picks sources from its named pools, starts and stops them, changes
 * music through mixer snapshots and sets volumes, all on a silent audio system. A play call takes
 * a pool name and an index, where -1 lets the manager search for a source, and returns the index
 * used or -1. A start stores its time in the pool's deltaTimes, and a later search compares those
 * times, with zero standing for not started. Tests that look at times therefore run a frame first.
 * Music changes are tasks that finish over several frames, so tests pump frames and then read the
 * recorded events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "ui/AudioFixture.h"

using engine::audio::AudioEvent;
using tn_test::Clip;

namespace {

class AudioManagerTest : public tn_test::AudioTest {
protected:
    // Returns a copy, so it has to be called again after a play to see the new time. An unknown
    // pool gives an empty vector, which must not be indexed.
    std::vector<float> Times(std::string_view pool) const
    {
        for (auto& [name, p] : manager->Sources())
            if (name == pool) return p.deltaTimes;
        return {};
    }
    int PlayingCount(std::string_view pool) const
    {
        int n = 0;
        // The pool has to exist: value() throws when the manager knows no such name.
        auto sources = manager->GetAudioSourceArray(pool);
        for (auto* s : sources.value()) n += s->IsPlaying() ? 1 : 0;
        return n;
    }
    // Runs frames until the task is done (bounded); its result.
    int Finish(engine::Task<int>& task, int maxFrames = 600)
    {
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, maxFrames));
        return task.IsDone() ? task.Result() : -99;
    }
};

}  // namespace

TEST_F(AudioManagerTest, BuildsTheNinePoolsInOrderOnTheirGroups)
{
    struct Pool {
        std::string name;
        std::string group;
        int size;
    };
    // The rows are compared by position, so their order is part of what is checked. Both BGM_Menu
    // and BGM_Preview route to the BGM_MENU group.
    const Pool pools[] = {
        {"BGM_Game", "Master/BGM_Group/BGM_GAME", 2},     {"BGM_Menu", "Master/BGM_Group/BGM_MENU", 2},
        {"BGM_Preview", "Master/BGM_Group/BGM_MENU", 1},  {"ME_Menu", "Master/SE_Group/ME_MENU", 1},
        {"ME_Game", "Master/SE_Group/ME_GAME", 1},        {"SE_Menu", "Master/SE_Group/SE_MENU", 16},
        {"SE_Game", "Master/SE_Group/SE_GAME", 16},       {"Voice_Menu", "Master/VOICE_Group/VOICE_MENU", 16},
        {"Voice_Game", "Master/VOICE_Group/VOICE_GAME", 16},
    };
    // A fatal check, because the loop below indexes the manager's list by the table's length.
    ASSERT_EQ(manager->Sources().size(), std::size(pools));
    for (size_t i = 0; i < std::size(pools); ++i) {
        auto& want = pools[i];
        SCOPED_TRACE(want.name);
        auto& [name, pool] = manager->Sources()[i];
        EXPECT_EQ(name, want.name);
        ASSERT_TRUE(pool.gameObject);
        EXPECT_EQ(pool.gameObject->Name(), want.name);
        EXPECT_EQ(pool.gameObject->Parent(), managerObject);
        EXPECT_EQ(manager->GetSourceCount(want.name), want.size);
        EXPECT_EQ(pool.deltaTimes, std::vector<float>(static_cast<size_t>(want.size), 0.0f));
        auto sources = manager->GetAudioSourceArray(want.name);
        ASSERT_TRUE(sources.has_value());
        for (auto* source : *sources) {
            ASSERT_NE(source->OutputAudioMixerGroup(), nullptr);
            EXPECT_EQ(source->OutputAudioMixerGroup()->Path(), want.group);
            // Menu music is the one pool that loops; the other eight play their clip once.
            EXPECT_EQ(source->Loop(), want.name == "BGM_Menu");
        }
    }
    // A name already in use is refused, and the existing pool keeps its 16 sources instead of
    // getting 3.
    EXPECT_FALSE(manager->AddSource("Existing", "SE_Menu", 3));
    EXPECT_EQ(manager->GetSourceCount("SE_Menu"), 16);
}

TEST_F(AudioManagerTest, TheIndexRuleHoldsForEveryPlayOperation)
{
    auto clip = Clip("se");
    using Op = std::function<int(std::string_view, int)>;
    // Wrapped to one signature, so the same cases run through the three operations. The delay of
    // 0.1 s does not change which index is chosen.
    const std::pair<std::string, Op> ops[] = {
        {"Play", [&](std::string_view pool, int i) { return manager->Play(pool, clip, i); }},
        {"PlayOneShot", [&](std::string_view pool, int i) { return manager->PlayOneShot(pool, clip, i); }},
        {"PlayDelayed", [&](std::string_view pool, int i) { return manager->PlayDelayed(pool, clip, 0.1f, i); }},
    };
    struct Case {
        std::string pool;
        int index;
        int expected;
    };
    // With two sources in BGM_Menu, index 1 is the last valid one and 2 is refused. Of the
    // negative indexes -1 alone asks for a search, so -2 is refused as well, and an unknown or
    // empty pool name gives -1 whatever the index.
    const Case cases[] = {
        {"SE_Menu", -1, 0}, {"BGM_Menu", 1, 1},  {"BGM_Menu", 2, -1}, {"BGM_Menu", -2, -1},
        {"BGM_Menu", 7, -1}, {"Nope", -1, -1},   {"Nope", 0, -1},     {"", -1, -1},
    };
    // Moves game time off zero; a start recorded at time 0 would look the same as a source that
    // was not started.
    Frames(1);
    for (auto& [opName, op] : ops) {
        for (auto& c : cases) {
            SCOPED_TRACE(opName + " " + c.pool + " " + std::to_string(c.index));
            // Puts the sources back to idle with zero times, so the previous case cannot affect
            // the search or the counts.
            manager->StopAll();
            EXPECT_EQ(op(c.pool, c.index), c.expected);
            int playing = 0;
            for (auto& [name, pool] : manager->Sources()) {
                playing += PlayingCount(name);
                for (size_t i = 0; i < pool.deltaTimes.size(); ++i) {
                    // When -1 is expected no index matches, so the times in every pool have to be
                    // zero: a refused play leaves no trace.
                    bool used = name == c.pool && static_cast<int>(i) == c.expected;
                    EXPECT_EQ(pool.deltaTimes[i] != 0.0f, used) << name << " " << i;
                }
            }
            EXPECT_EQ(playing, c.expected >= 0 ? 1 : 0);
        }
    }

    // Stopping and reading use 0 as the default and refuse -1.
    manager->Play("BGM_Menu", clip, 0);
    EXPECT_EQ(manager->Stop("BGM_Menu", -1), -1);
    EXPECT_EQ(manager->Stop("BGM_Menu", 2), -1);
    EXPECT_EQ(manager->Stop("Nope"), -1);
    // The refused stops above must not have reached source 0, which is still playing.
    EXPECT_TRUE(manager->GetAudioSource("BGM_Menu")->IsPlaying());
    EXPECT_EQ(manager->Stop("BGM_Menu"), 0);
    EXPECT_FALSE(manager->GetAudioSource("BGM_Menu")->IsPlaying());
    // Stopping also drops the clip and the start time. Music relies on this, since a source that
    // still holds a clip counts as already having it.
    EXPECT_EQ(manager->GetAudioSource("BGM_Menu")->Clip(), nullptr);
    EXPECT_EQ(Times("BGM_Menu")[0], 0.0f);

    EXPECT_EQ(manager->GetAudioSource("BGM_Menu"), manager->GetAudioSourceArray("BGM_Menu")->front());
    EXPECT_EQ(manager->GetAudioSource("BGM_Menu", 2), nullptr);
    EXPECT_EQ(manager->GetAudioSource("BGM_Menu", -1), nullptr);
    EXPECT_EQ(manager->GetAudioSource("Nope"), nullptr);
    EXPECT_FALSE(manager->GetAudioSourceArray("Nope").has_value());
    EXPECT_EQ(manager->GetSourceCount("Nope"), -1);
    // Searching for a source that holds the clip does not get round the check for an unknown pool.
    EXPECT_EQ(manager->PlayOnce("Nope", clip), -1);
    EXPECT_FALSE(manager->RemoveSource("Nope"));
    manager->StopAll("Nope");  // nothing
}

// Without a sound card the log says what would be heard: each music and
// voice start, by every play operation; the short effects stay out of it.
TEST_F(AudioManagerTest, EachMusicAndVoiceStartIsLoggedAtInfoLevel)
{
    struct Case {
        std::function<int()> play;
        const char* line;  // nullptr: nothing logged
    };
    auto bgm = Clip("bgm_home"), voice = Clip("voice_hello"), jingle = Clip("me_clear"), se = Clip("se_tap");
    const Case cases[] = {
        {[&] { return manager->Play("BGM_Menu", bgm, 0); }, R"(audio: BGM_Menu 0 plays "bgm_home")"},
        {[&] { return manager->PlayOneShot("Voice_Game", voice); }, R"(audio: Voice_Game 0 plays "voice_hello")"},
        {[&] { return manager->PlayDelayed("ME_Menu", jingle, 0.5f); }, R"(audio: ME_Menu 0 plays "me_clear" in 0.5 s)"},
        {[&] { return manager->PlayOnce("Voice_Menu", voice); }, R"(audio: Voice_Menu 0 plays "voice_hello")"},
        {[&] { return manager->Play("SE_Menu", se); }, nullptr},
        {[&] { return manager->PlayOneShot("SE_Game", se); }, nullptr},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the lines found belong to that one play call.
        engine::LogCapture log;
        // Each case uses a pool not played before in this test, so the search gives 0 and the
        // index in the expected line is fixed.
        EXPECT_EQ(c.play(), 0);
        std::vector<std::string> lines;
        for (const auto& e : log.Entries())
            if (e.level == engine::LogLevel::Info) lines.push_back(e.message);
        if (c.line) {
            EXPECT_EQ(lines, std::vector<std::string>{c.line});
        } else {
            // The streamed text is evaluated on failure alone, when there is at least one line, so
            // front() is not called on an empty vector.
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
    }
}

TEST_F(AudioManagerTest, SearchIndexTakesTheFirstIdleSourceElseTheOneStartedEarliest)
{
    auto clip = Clip("se");
    EXPECT_EQ(manager->SearchIndex("SE_Menu"), 0);
    // Without this frame the starts below would be recorded at time 0 and could not be told from
    // sources that were not started.
    Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->Play("SE_Menu", clip), i);
    EXPECT_EQ(manager->SearchIndex("SE_Menu"), 3);
    manager->Stop("SE_Menu", 1);
    // An idle source wins over a higher idle one: 1 is free again, so it comes before 3.
    EXPECT_EQ(manager->SearchIndex("SE_Menu"), 1);  // idle again
    // Started in the same frame as 0 and 2, so the three share one start time and later test the
    // tie.
    manager->Play("SE_Menu", clip, 1);

    // 0-2 started in frame 1; 3-15 in frame 2; 0 again in frame 3.
    Frames(1);
    // The search fills the remaining idle sources in order, which leaves 16 playing.
    for (int i = 3; i < 16; ++i) EXPECT_EQ(manager->Play("SE_Menu", clip), i);
    Frames(1);
    manager->Play("SE_Menu", clip, 0);
    EXPECT_EQ(PlayingCount("SE_Menu"), 16);
    // Source 0 now has the newest time, so 1 and 2 tie for the earliest and the lower index is
    // taken.
    EXPECT_EQ(manager->SearchIndex("SE_Menu"), 1);  // earliest, lower index of equals

    // A seventeenth effect cuts the oldest one.
    Frames(1);
    EXPECT_EQ(manager->Play("SE_Menu", clip), 1);
    // Source 1 was just restarted with a new time, which leaves 2 as the single earliest.
    EXPECT_EQ(manager->SearchIndex("SE_Menu"), 2);

    // Source 0 playing without a recorded time stays the choice.
    manager->Stop("SE_Menu", 0);
    // Playing the source directly goes past the manager, so no time is stored. It is busy with a
    // time of 0, which is earlier than any recorded start.
    manager->GetAudioSource("SE_Menu", 0)->SetClip(clip);
    manager->GetAudioSource("SE_Menu", 0)->Play();
    EXPECT_EQ(manager->SearchIndex("SE_Menu"), 0);

    EXPECT_EQ(manager->SearchIndex("Nope"), -1);
}

TEST_F(AudioManagerTest, PlayOnceRestartsOnlyAnIdleSource)
{
    auto voice = Clip("voice", 0.5);
    Frames(1);
    // Index 5 is given on purpose: a search would have picked 0, so getting 5 back below shows
    // that the source was found by its clip.
    EXPECT_EQ(manager->Play("Voice_Menu", voice, 5), 5);
    float started = Times("Voice_Menu")[5];
    Frames(6);
    double position = manager->GetAudioSource("Voice_Menu", 5)->Time();
    ASSERT_GT(position, 0.0);

    EXPECT_EQ(manager->PlayOnce("Voice_Menu", voice), 5);  // playing: not restarted
    // An unchanged position and start time show that the running source was left alone, not
    // restarted at the same index.
    EXPECT_DOUBLE_EQ(manager->GetAudioSource("Voice_Menu", 5)->Time(), position);
    EXPECT_EQ(Times("Voice_Menu")[5], started);
    EXPECT_EQ(PlayingCount("Voice_Menu"), 1);

    // The clip lasts 0.5 s and has already played for six frames, so this runs past its end.
    Eng().RunFor(0.5);
    ASSERT_FALSE(manager->GetAudioSource("Voice_Menu", 5)->IsPlaying());
    EXPECT_EQ(manager->PlayOnce("Voice_Menu", voice), 5);  // finished: restarted
    EXPECT_TRUE(manager->GetAudioSource("Voice_Menu", 5)->IsPlaying());
    EXPECT_DOUBLE_EQ(manager->GetAudioSource("Voice_Menu", 5)->Time(), 0.0);
    EXPECT_GT(Times("Voice_Menu")[5], started);

    EXPECT_EQ(manager->PlayOnce("Voice_Menu", Clip("other")), 0);  // held nowhere: Play with -1
}

TEST_F(AudioManagerTest, PlayBgmWithTheSameClipDoesNothing)
{
    auto home = Clip("home");
    auto first = manager->PlayBgm(home);
    // Even the first music start goes through a fade and a wait, so the setup has to be finished
    // before anything is measured.
    Finish(first);
    // Drops the events of the setup, so an empty list below means the repeated call did nothing.
    audio.ClearEvents();
    auto* source = manager->GetAudioSource("BGM_Menu", 0);
    Eng().RunFor(1.0);
    double position = source->Time();

    auto again = manager->PlayBgm(home);
    // No frame runs between the call and this check: the same clip returns before the first wait.
    EXPECT_TRUE(again.IsDone());  // at once
    EXPECT_EQ(again.Result(), 0);
    EXPECT_TRUE(audio.Events().empty());  // no stop, no play, no snapshot
    EXPECT_DOUBLE_EQ(source->Time(), position);

    // Stop clears the clip, so the same clip plays again.
    manager->Stop("BGM_Menu", 0);
    auto replay = manager->PlayBgm(home);
    // With the clip cleared by the stop, the call takes the full path again and needs frames to
    // finish.
    EXPECT_EQ(Finish(replay), 0);
    EXPECT_EQ(source->Clip(), home);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioManagerTest, PlayBgmWithAnotherClipFadesThroughMenuFadeOut)
{
    auto home = Clip("home");
    auto shop = Clip("shop");
    auto start = manager->PlayBgm(home);
    Finish(start);
    auto* source = manager->GetAudioSource("BGM_Menu", 0);
    auto group = source->OutputAudioMixerGroup();
    audio.ClearEvents();

    // The wait of 0.5 s now takes 1 s of frames, while the mixer's fade follows output time and
    // still takes 0.5 s. This pulls the two clocks apart.
    Eng().GetTime().SetTimeScale(0.5f);  // the wait is in scaled time: 1 s of frames
    auto change = manager->PlayBgm(shop, 0.5f);
    // Read before any frame has run, so the fade-out snapshot is requested within the call itself.
    auto snapshots = EventsOf(AudioEvent::Kind::Snapshot);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].clip, "MenuFadeOut");
    EXPECT_FLOAT_EQ(static_cast<float>(snapshots[0].value), 0.5f);

    Eng().RunFor(0.5);  // the fade has run its 0.5 s of output time
    // Half a second of frames is 0.25 s of scaled time, so the task still waits although the
    // output is already silent. The old clip stays on the source until the wait ends.
    EXPECT_FALSE(change.IsDone());
    EXPECT_EQ(source->Clip(), home);
    EXPECT_EQ(group->EffectiveGain(), 0.0f);
    EXPECT_EQ(mixer->TargetSnapshot(), "MenuFadeOut");

    // About 30 frames of the wait remain at 60 frames a second, so a limit of 40 also checks that
    // it does not run much longer.
    EXPECT_EQ(Finish(change, 40), 0);
    EXPECT_EQ(source->Clip(), shop);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(mixer->TargetSnapshot(), "Default");
    EXPECT_FLOAT_EQ(group->EffectiveGain(), 1.0f);  // back at once
    snapshots = EventsOf(AudioEvent::Kind::Snapshot);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].clip, "Default");
    // A transition time of 0 makes the return to Default immediate, so the new clip starts at full
    // gain.
    EXPECT_EQ(snapshots[1].value, 0.0);
}

TEST_F(AudioManagerTest, OverlappingPlayBgmCallsLeaveTheLaterClip)
{
    auto a = Clip("a");
    auto b = Clip("b");
    auto first = manager->PlayBgm(a);
    Frames(1);
    // The first change is still in its fade here, so two tasks wait for the same source at once.
    auto second = manager->PlayBgm(b);
    Finish(first);
    Finish(second);
    EXPECT_EQ(manager->GetAudioSource("BGM_Menu", 0)->Clip(), b);
}

TEST_F(AudioManagerTest, AManagerDestroyedDuringAFadePlaysNothingAfterIt)
{
    auto change = manager->PlayBgm(Clip("home"));
    // The manager goes while the task is waiting. The task has to end by itself and must not touch
    // the source afterwards.
    engine::Destroy(managerObject);
    Eng().RunFor(1.0);
    EXPECT_TRUE(change.IsDone());
    EXPECT_TRUE(EventsOf(AudioEvent::Kind::Play).empty());
}

// The conversions are static, so this needs neither an engine nor a fixture.
TEST(AudioManagerVolume, DecibelConversionBounds)
{
    struct Case {
        float linear;
        float db;
    };
    // The conversion is 20 * log10(linear), held between -80 and 10 dB. 0.5 gives -6.0206; 3.2
    // would give about 10.1 and is cut to 10; 0.00005 would give about -86 and is raised to -80.
    // Zero, negative values and NaN end at -80 too.
    const Case cases[] = {
        {0.0f, -80.0f},   {1.0f, 0.0f},     {0.5f, -6.0206f}, {10.0f, 10.0f},  {3.2f, 10.0f},
        {3.0f, 9.5424f},  {0.00005f, -80.0f}, {-1.0f, -80.0f}, {std::nanf(""), -80.0f},
    };
    for (auto& c : cases) EXPECT_NEAR(AudioManager::LinearVolumeToDecibel(c.linear), c.db, 1e-3) << c.linear;
    EXPECT_NEAR(AudioManager::DecibelToLinearVolume(-6.0206f), 0.5f, 1e-4);
    EXPECT_NEAR(AudioManager::DecibelToLinearVolume(20.0f), 10.0f, 1e-4);  // not clamped
    // The lower bound does not turn back into zero: 10^(-80/20) is 0.0001.
    EXPECT_NEAR(AudioManager::DecibelToLinearVolume(-80.0f), 0.0001f, 1e-7);
}

TEST_F(AudioManagerTest, EachVolumeSetterSetsItsExposedParameter)
{
    using Setter = std::function<void(AudioManager&, float)>;
    // Setter and parameter are paired by hand, so a setter wired to the wrong parameter fails both
    // in its own row and in the row it changed.
    const std::pair<Setter, std::string> setters[] = {
        {[](AudioManager& m, float v) { m.SetBgmGroupVolume(v); }, "BgmGroupVolume"},
        {[](AudioManager& m, float v) { m.SetSeGroupVolume(v); }, "SeGroupVolume"},
        {[](AudioManager& m, float v) { m.SetVoiceGroupVolume(v); }, "VoiceGroupVolume"},
        {[](AudioManager& m, float v) { m.SetGameBgmVolume(v); }, "GameBgmVolume"},
        {[](AudioManager& m, float v) { m.SetMenuBgmVolume(v); }, "MenuBgmVolume"},
        {[](AudioManager& m, float v) { m.SetGameMeVolume(v); }, "GameMeVolume"},
        {[](AudioManager& m, float v) { m.SetMenuMeVolume(v); }, "MenuMeVolume"},
        {[](AudioManager& m, float v) { m.SetGameSeVolume(v); }, "GameSeVolume"},
        {[](AudioManager& m, float v) { m.SetMenuSeVolume(v); }, "MenuSeVolume"},
        {[](AudioManager& m, float v) { m.SetGameVoiceVolume(v); }, "GameVoiceVolume"},
        {[](AudioManager& m, float v) { m.SetMenuVoiceVolume(v); }, "MenuVoiceVolume"},
    };
    for (auto& [set, parameter] : setters) {
        SCOPED_TRACE(parameter);
        set(*manager, 0.5f);
        // All eleven parameters are read after each setter: the one just set is at -6.0206 dB and
        // the others stay at 0 dB. Setting it back to 1 afterwards keeps this true for the next
        // row.
        for (auto& entry : setters) {
            // Starts at a value that is neither expected result, so a read that stores nothing
            // would be noticed.
            float db = 1;
            ASSERT_TRUE(mixer->GetFloat(entry.second, db));
            EXPECT_NEAR(db, entry.second == parameter ? -6.0206f : 0.0f, 1e-3) << entry.second;
        }
        set(*manager, 1.0f);
    }
    manager->SetSeGroupVolume(0);
    auto se = manager->GetAudioSource("SE_Menu")->OutputAudioMixerGroup();
    // The volume was set on the parent group, and at -80 dB the SE_MENU group below it has a gain
    // of exactly 0, not a small remainder.
    EXPECT_EQ(se->EffectiveGain(), 0.0f);
}

TEST_F(AudioManagerTest, WithoutAMixerThePoolsPlayToTheOutputAndTheMixerCallsDoNothing)
{
    // No mixer is passed, so the pools find no groups. They are built with their usual sizes and
    // loop setting all the same.
    auto* bare = NewObject("Bare")->AddComponent<AudioManager>();
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "BGM_Group/BGM_MENU"));
    EXPECT_EQ(bare->GetSourceCount("SE_Menu"), 16);
    EXPECT_EQ(bare->GetAudioSource("SE_Menu")->OutputAudioMixerGroup(), nullptr);
    EXPECT_TRUE(bare->GetAudioSource("BGM_Menu")->Loop());
    EXPECT_EQ(bare->Play("SE_Menu", Clip("se")), 0);
    EXPECT_TRUE(bare->GetAudioSource("SE_Menu")->IsPlaying());
    // Neither call has a mixer to act on; the test goes on to show that playing still works after
    // them.
    bare->MenuFadeOut(0.5f);
    bare->SetBgmGroupVolume(0);
    // The music change still waits and then starts its clip, just without a snapshot to fade
    // through.
    auto change = bare->PlayBgm(Clip("home"));
    RunUntil([&] { return change.IsDone(); }, 60);
    EXPECT_TRUE(bare->GetAudioSource("BGM_Menu")->IsPlaying());

    // The plain AddSource neither routes nor loops, and RemoveSource destroys the pool's object.
    EXPECT_TRUE(bare->AddSource("BGM_Menu_Copy", 2));
    // The name starts like the looping pool's, but this overload gives its sources no loop.
    EXPECT_FALSE(bare->GetAudioSource("BGM_Menu_Copy", 1)->Loop());
    // Taken before the removal, because the list entry is gone afterwards. It turns false once the
    // object has been destroyed, which takes effect by the next frame.
    auto pool = bare->Sources().back().second.gameObject;
    EXPECT_TRUE(bare->RemoveSource("BGM_Menu_Copy"));
    Frames(1);
    EXPECT_FALSE(pool);
    EXPECT_EQ(bare->GetSourceCount("BGM_Menu_Copy"), -1);
}
