/*
 * Checks the playback position, mixing, event recording and output handling of audio sources. Most
 * tests use a silent backend whose clock follows the engine's frames or, in manual mode, moves
 * when the test advances it or renders, so positions can be worked out beforehand. One test opens
 * the real SDL output on its dummy driver. A test that needs its own audio system builds it before
 * its sources, which then play on that system instead of the fixture's.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Instantiate.h"
#include "support/EngineFixture.h"

using namespace engine::audio;

namespace {

// Passed as the step to RunFor, so that 0.5 seconds is 30 frames.
constexpr double kFrame = 1.0 / 60.0;

// A clip of `seconds` at 1 kHz whose every sample is `level`.
AudioClipPtr Level(const std::string& name, double seconds, float level = 1.0f)
{
    // At 1000 samples per second a sample index is also a time in milliseconds, which keeps
    // expected positions easy to read. A length of 0.5 gives 500 samples.
    return AudioClip::Create(name, 1000, 1, std::vector<float>(static_cast<size_t>(seconds * 1000), level));
}

class AudioSourceTest : public tn_test::EngineTest {
protected:
    AudioSource* NewSource(const std::string& name = "Source")
    {
        // A fresh object for each source, so sources in one test share nothing but the audio
        // system.
        return NewObject(name)->AddComponent<AudioSource>();
    }
    AudioSystem audio_;  // silent, follows the engine
};

// Lists leaf groups alone; "Master" and "Master/Music" can still be found and controlled, as the
// parents of the listed paths. A parameter is a public name for one group's volume in decibels.
// "Default" names no group, so it leaves them at full level.
AudioMixerDescription TwoGroupMixer()
{
    AudioMixerDescription d;
    d.name = "Test";
    d.groups = {"Master/Music/Menu", "Master/Music/Game", "Master/Effects/Menu"};
    d.parameters = {{"MusicVolume", "Master/Music"}, {"MenuMusicVolume", "Master/Music/Menu"}};
    d.snapshots = {{"Default", {}}, {"Quiet", {{"Master/Music/Menu", -80}}}};
    return d;
}

}  // namespace

TEST_F(AudioSourceTest, PositionFollowsUnscaledTimeNotTheTimeScale)
{
    auto* source = NewSource();
    source->SetClip(Level("ten", 10));
    source->Play();
    Eng().GetTime().SetTimeScale(0);
    Frames(60);
    // 60 frames of 1/60 s make one second, although the engine's scaled time stands still.
    EXPECT_NEAR(source->Time(), 1.0, 1e-6);
    EXPECT_EQ(source->TimeSamples(), 1000);
    source->SetPitch(2);
    Frames(30);
    // Half a second at pitch 2 covers one second of the clip, on top of the first second.
    EXPECT_NEAR(source->Time(), 2.0, 1e-6);
}

TEST_F(AudioSourceTest, AClipThatRunsOutStopsTheSourceUnlessItLoops)
{
    auto* once = NewSource("Once");
    auto* looped = NewSource("Looped");
    for (auto* s : {once, looped}) s->SetClip(Level("half", 0.5));
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    Eng().RunFor(0.75, kFrame);
    EXPECT_FALSE(once->IsPlaying());
    // A source that has run out goes back to the start instead of resting at the end.
    EXPECT_DOUBLE_EQ(once->Time(), 0.0);
    EXPECT_TRUE(looped->IsPlaying());
    // The loop carries the remainder over: 0.75 - 0.5 = 0.25.
    EXPECT_NEAR(looped->Time(), 0.25, 1e-6);
}

TEST_F(AudioSourceTest, ACopiedSourceTakesTheSettingsButNotThePlayback)
{
    auto* source = NewSource("Original");
    source->SetClip(Level("ten", 10));
    source->SetVolume(0.25f);
    source->SetLoop(true);
    source->Play();
    Frames(30);
    // Copies the source while it is half a second into its clip, so a position taken along by
    // mistake would show.
    auto* copy = engine::Instantiate(*source, TestScene());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Clip(), source->Clip());
    EXPECT_FLOAT_EQ(copy->Volume(), 0.25f);
    EXPECT_TRUE(copy->Loop());
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(copy->TimeSamples(), 0);
    EXPECT_NE(copy->SourceId(), source->SourceId());
    copy->Play();
    Frames(30);
    EXPECT_NEAR(copy->Time(), 0.5, 1e-6);
    // The original has played on through both runs of 30 frames, unaffected by the copy.
    EXPECT_NEAR(source->Time(), 1.0, 1e-6);
}

TEST_F(AudioSourceTest, PlayStartsWhereAStoppedSourceWasSetAndRestartsAPlayingOne)
{
    auto* source = NewSource();
    source->SetClip(Level("ten", 10));
    // Setting the time of a stopped source chooses where the next Play begins.
    source->SetTime(3);
    source->Play();
    EXPECT_DOUBLE_EQ(source->Time(), 3.0);
    Eng().RunFor(0.5, kFrame);
    EXPECT_NEAR(source->Time(), 3.5, 1e-6);
    // On a source already playing, Play starts over from 0 and does not go back to the 3 seconds
    // set earlier.
    source->Play();
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    source->SetTime(99);  // clamped to the clip's end: runs out at once
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayCountsAsPlayingAndStartsAfterTheDelay)
{
    auto* source = NewSource();
    source->SetClip(Level("ten", 10));
    source->PlayDelayed(0.5);
    Eng().RunFor(0.25, kFrame);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    Eng().RunFor(0.75, kFrame);
    // One second has passed in total, and the first half of it was the delay. The tolerance of
    // 1e-3 is one sample of this clip.
    EXPECT_NEAR(source->Time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, PauseFreezesThePositionAndOneShotsMixOverTheClip)
{
    auto* source = NewSource();
    source->SetClip(Level("ten", 10));
    source->Play();
    Eng().RunFor(0.25, kFrame);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    Eng().RunFor(0.5, kFrame);
    // The half second spent paused adds nothing to the position.
    EXPECT_NEAR(source->Time(), 0.25, 1e-6);
    source->UnPause();
    Eng().RunFor(0.25, kFrame);
    // Playback goes on from the frozen position: 0.25 + 0.25.
    EXPECT_NEAR(source->Time(), 0.5, 1e-6);

    auto* shot = NewSource("Shot");
    // A one-shot needs no clip on the source and does not set one, yet the source counts as
    // playing until the shot has ended.
    shot->PlayOneShot(Level("blip", 0.1));
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_EQ(shot->Clip(), nullptr);
    Eng().RunFor(0.2, kFrame);
    EXPECT_FALSE(shot->IsPlaying());
}

TEST_F(AudioSourceTest, RecordsWhatWasPlayedWhen)
{
    auto mixer = audio_.CreateMixer(TwoGroupMixer());
    // Must come before the first Play, which is expected as event 0.
    audio_.SetRecording(true);
    auto* source = NewSource("Voice");
    source->SetClip(Level("hello", 0.5));
    source->Play();
    // Runs past the end of the 0.5 second clip, so its End is recorded before the one-shot that
    // follows.
    Eng().RunFor(1.0, kFrame);
    source->PlayOneShot(Level("blip", 0.1), 0.5f);
    mixer->FindSnapshot("Quiet")->TransitionTo(0.25f);
    source->Stop();

    auto events = audio_.Events();
    ASSERT_EQ(events.size(), 5u);
    using Kind = AudioEvent::Kind;
    EXPECT_EQ(events[0].kind, Kind::Play);
    EXPECT_EQ(events[0].source, "Voice");
    EXPECT_EQ(events[0].clip, "hello");
    EXPECT_DOUBLE_EQ(events[0].time, 0.0);
    EXPECT_EQ(events[1].kind, Kind::End);
    EXPECT_NEAR(events[1].time, 0.5, 1e-3);
    EXPECT_EQ(events[2].kind, Kind::PlayOneShot);
    EXPECT_NEAR(events[2].time, 1.0, 1e-6);
    // For a one-shot the value is the volume it was played with.
    EXPECT_DOUBLE_EQ(events[2].value, 0.5);
    EXPECT_EQ(events[3].kind, Kind::Snapshot);
    // A snapshot event carries the snapshot's name in the clip field.
    EXPECT_EQ(events[3].clip, "Quiet");
    EXPECT_EQ(events[4].kind, Kind::Stop);
}

TEST_F(AudioSourceTest, AManualClockMovesPositionsOnlyWhenAdvanced)
{
    auto backend = std::make_unique<SilentAudioBackend>(SilentAudioBackend::ClockMode::Manual);
    // Taken before the backend is moved into the system, which then owns it; the pointer is good
    // for as long as that system lives.
    auto* clock = backend.get();
    AudioSystem manual(std::move(backend));
    auto* source = NewSource();
    source->SetClip(Level("ten", 10));
    source->Play();
    Frames(30);
    // 30 engine frames have run, but a manual clock ignores them.
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    clock->Advance(0.3);
    EXPECT_NEAR(source->Time(), 0.3, 1e-6);
}

TEST(AudioMixer, FindsGroupsByTheEndOfTheirPath)
{
    AudioSystem audio(std::make_unique<SilentAudioBackend>(SilentAudioBackend::ClockMode::Manual));
    auto mixer = audio.CreateMixer(TwoGroupMixer());
    struct Case {
        std::string query;
        std::vector<std::string> paths;
    };
    // A query must match whole path parts at the end of a path. "Music/Me" stops inside a part,
    // "Game/Music" has the order wrong, "Master" finds the root but not the groups below it, and
    // an empty query finds nothing.
    const Case cases[] = {
        {"Music/Menu", {"Master/Music/Menu"}},
        {"Menu", {"Master/Music/Menu", "Master/Effects/Menu"}},
        {"Master", {"Master"}},
        {"Master/Music", {"Master/Music"}},
        {"Music/Me", {}},
        {"Game/Music", {}},
        {"", {}},
    };
    for (auto& c : cases) {
        std::vector<std::string> paths;
        for (auto& g : mixer->FindMatchingGroups(c.query)) paths.push_back(g->Path());
        EXPECT_EQ(paths, c.paths) << c.query;
    }
}

TEST(AudioMixer, ParametersAndSnapshotsSetTheGroupGainOverOutputTime)
{
    auto backend = std::make_unique<SilentAudioBackend>(SilentAudioBackend::ClockMode::Manual);
    auto* clock = backend.get();
    AudioSystem audio(std::move(backend));
    auto mixer = audio.CreateMixer(TwoGroupMixer());
    auto menu = mixer->FindMatchingGroups("Music/Menu").front();
    auto game = mixer->FindMatchingGroups("Music/Game").front();
    EXPECT_FLOAT_EQ(menu->EffectiveGain(), 1.0f);

    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -6));
    EXPECT_TRUE(mixer->SetFloat("MenuMusicVolume", -6));
    EXPECT_NEAR(menu->EffectiveGain(), 0.2512f, 1e-3);  // -12 dB over two stages
    // This group gets the parent's -6 dB alone: 10^(-6/20) is about 0.5012. The menu group
    // multiplies two such stages, about 0.2512.
    EXPECT_NEAR(game->EffectiveGain(), 0.5012f, 1e-3);
    EXPECT_FALSE(mixer->SetFloat("NoSuchVolume", 0));
    // NaN is refused, and the value read back below shows that the earlier -6 was kept.
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
    float value = 0;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -6);
    // Both parameters go back to 0 dB so that the gains below come from the snapshots alone.
    mixer->SetFloat("MusicVolume", 0);
    mixer->SetFloat("MenuMusicVolume", 0);

    ASSERT_NE(mixer->FindSnapshot("Quiet"), nullptr);
    EXPECT_EQ(mixer->FindSnapshot("Loud"), nullptr);
    EXPECT_EQ(mixer->TargetSnapshot(), "Default");
    mixer->FindSnapshot("Quiet")->TransitionTo(0.5f);
    EXPECT_TRUE(mixer->IsTransitioning());
    clock->Advance(0.25);
    // The fade runs in decibels, not in gain: half of -80 dB gives 0.01, where a fade in gain
    // would stand near 0.5.
    EXPECT_NEAR(menu->EffectiveGain(), 0.01f, 1e-4);  // halfway: -40 dB
    clock->Advance(0.25);
    // The target of -80 dB counts as silence, so the gain is exactly 0 and not 0.0001.
    EXPECT_EQ(menu->EffectiveGain(), 0.0f);
    EXPECT_FLOAT_EQ(game->EffectiveGain(), 1.0f);
    EXPECT_FALSE(mixer->IsTransitioning());
    // A transition of length 0 takes effect at once, without moving the clock.
    mixer->FindSnapshot("Default")->TransitionTo(0);
    EXPECT_FLOAT_EQ(menu->EffectiveGain(), 1.0f);
}

TEST_F(AudioSourceTest, MixesSourcesThroughTheirGroupsUpToTheRealVoices)
{
    AudioConfiguration config;
    // One voice fewer than the number of sources played below, so one of them must go unheard.
    config.numRealVoices = 2;
    AudioSystem audio(std::make_unique<SilentAudioBackend>(SilentAudioBackend::ClockMode::Manual), config);
    auto mixer = audio.CreateMixer(TwoGroupMixer());
    mixer->SetFloat("MusicVolume", -6.0206f);  // one half

    auto* grouped = NewSource("Grouped");
    grouped->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Music/Menu").front());
    grouped->SetVolume(0.5f);
    auto* direct = NewSource("Direct");
    auto* third = NewSource("Third");
    for (auto* s : {grouped, direct, third}) {
        s->SetClip(Level("dc", 1, 0.25f));
        s->Play();
    }

    // Two values per frame for stereo, 512 in all, so index 511 is the last frame's second
    // channel.
    std::vector<float> out(2 * 256);
    audio.Render(out.data(), 256);
    // 0.25 × 0.5 × 0.5 + 0.25; the third source has no real voice left.
    EXPECT_NEAR(out[0], 0.3125f, 1e-4);
    EXPECT_NEAR(out[1], 0.3125f, 1e-4);
    EXPECT_NEAR(out[511], 0.3125f, 1e-4);
    // Rendering is what moves a manual clock here: 256 frames at 48000 per second.
    EXPECT_NEAR(third->Time(), 256.0 / 48000.0, 1e-9);  // unheard, it still advances
}

TEST_F(AudioSourceTest, ResettingTheOutputKeepsTheOtherSettingsAndThePositions)
{
    auto before = audio_.GetConfiguration();
    auto* source = NewSource();
    source->SetClip(Level("ten", 10));
    source->Play();
    Eng().RunFor(0.5, kFrame);

    auto wanted = before;
    // Changes one field of a copied configuration, so the comparisons below can show that the
    // others came through the reset.
    wanted.dspBufferSize = 256;
    EXPECT_TRUE(audio_.Reset(wanted));
    auto after = audio_.GetConfiguration();
    EXPECT_EQ(after.dspBufferSize, 256);
    EXPECT_EQ(after.sampleRate, before.sampleRate);
    EXPECT_EQ(after.speakerMode, before.speakerMode);
    EXPECT_EQ(after.numRealVoices, before.numRealVoices);
    EXPECT_EQ(after.numVirtualVoices, before.numVirtualVoices);
    Eng().RunFor(0.5, kFrame);
    // Half a second before the reset and half a second after it: neither the source nor the output
    // clock starts over.
    EXPECT_NEAR(source->Time(), 1.0, 1e-6);
    EXPECT_NEAR(audio_.DspTime(), 1.0, 1e-6);

    auto bad = after;
    bad.sampleRate = 5;
    EXPECT_FALSE(audio_.Reset(bad));
    // A refused configuration leaves the one in force untouched.
    EXPECT_EQ(audio_.GetConfiguration(), after);
}

TEST_F(AudioSourceTest, TheSoundCardBackendOpensOnSdlsDummyDriverAndPullsSamples)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioConfiguration config;
    config.dspBufferSize = 256;
    // The driver variable has to be set before this point, because SDL reads it when its audio is
    // opened.
    AudioSystem card(MakeSdlAudioBackend(), config);
    // The system can fall back to silent output, so the name is checked to be sure that the rest
    // of the test runs on SDL.
    ASSERT_EQ(card.Backend().Name(), "sdl") << "fell back to silent output";
    EXPECT_EQ(card.GetConfiguration().dspBufferSize, 256);
    auto* source = NewSource();
    source->SetClip(Level("ten", 10));
    source->Play();
    // The driver's thread pulls on its own; wait (bounded) for it.
    for (int i = 0; i < 300 && source->Time() == 0.0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait ends at the first movement and lasts about 3 seconds at most (300 × 10 ms); this
    // check then tells movement from a timeout.
    EXPECT_GT(source->Time(), 0.0);
    EXPECT_GT(card.DspTime(), 0.0);
    auto reset = card.GetConfiguration();
    reset.dspBufferSize = 512;
    EXPECT_TRUE(card.Reset(reset));
    // After the reset with another buffer size the output must still be SDL and not the silent
    // one.
    EXPECT_EQ(card.Backend().Name(), "sdl");
}
