#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "support/EngineFixture.h"
#include "ui/AudioFixture.h"
#include "ui/audio/AudioABLoop.h"

using engine::audio::AudioSource;
using engine::audio::SilentAudioBackend;

namespace {

// The clip's position runs on its own clock: each frame of 1/60 s of game
// time advances it by `clipStep` seconds (1/40 by default), so anything that
// follows the game clock instead of the clip shows up at once.
class AudioABLoopTest : public tn_test::EngineTest {
protected:
    struct Sample {
        double game;      // scaled game time after the frame
        double position;  // the clip position the frame saw
        float volume;     // the volume the frame set
        bool playing;
    };

    AudioABLoopTest() : audio(ManualBackend(clock))
    {
        auto* object = NewObject("Preview");
        source = object->AddComponent<AudioSource>();
        sourceRef = engine::Ref<AudioSource>(source);
        loop = object->AddComponent<AudioABLoop>();
        loop->clip = tn_test::Clip("song", 60);
    }

    static std::unique_ptr<SilentAudioBackend> ManualBackend(SilentAudioBackend*& out)
    {
        auto backend = std::make_unique<SilentAudioBackend>(SilentAudioBackend::ClockMode::Manual);
        out = backend.get();
        return backend;
    }

    // One frame: the game steps, then the clip's clock moves.
    Sample Step(double clipStep = 1.0 / 40)
    {
        Frames(1);
        Sample s{Eng().GetTime().TimeSinceStart(), 0, 0, false};
        if (auto* alive = sourceRef.Get()) {
            s.position = alive->Time();
            s.volume = alive->Volume();
            s.playing = alive->IsPlaying();
        }
        clock->Advance(clipStep);
        return s;
    }
    std::vector<Sample> Run(int frames)
    {
        std::vector<Sample> out;
        for (int i = 0; i < frames; ++i) out.push_back(Step());
        return out;
    }

    SilentAudioBackend* clock = nullptr;
    engine::audio::AudioSystem audio;
    AudioSource* source = nullptr;  // read through sourceRef once a test may destroy it
    engine::Ref<AudioSource> sourceRef;
    AudioABLoop* loop = nullptr;
};

}  // namespace

TEST_F(AudioABLoopTest, LoopsTheSectionWithFadesMeasuredOnTheClipPosition)
{
    loop->Play(30, 45, 1, 1, 0.5f);
    EXPECT_EQ(loop->source.Get(), source);  // taken from its own object
    auto trace = Run(1400);

    // Silent at 30 s.
    EXPECT_DOUBLE_EQ(trace[0].position, 30.0);
    EXPECT_EQ(trace[0].volume, 0.0f);

    // The fade-in follows the clip: volume = position - 30 until 31 s.
    size_t full = 0;
    while (full < trace.size() && trace[full].volume < 1.0f) {
        EXPECT_NEAR(trace[full].volume, trace[full].position - 30.0, 1e-4) << full;
        ++full;
    }
    ASSERT_LT(full, trace.size());
    EXPECT_GE(trace[full].position, 31.0);
    EXPECT_LT(trace[full].position, 31.0 + 0.026);
    EXPECT_EQ(full, 40u);  // 1 s of clip at 1/40 s a frame; the game clock would say 60

    // Full volume until about 44 s, then a fade-out that follows the clip.
    size_t fadeOut = full;
    while (fadeOut < trace.size() && trace[fadeOut].volume == 1.0f) ++fadeOut;
    ASSERT_LT(fadeOut, trace.size());
    double fadeStart = trace[fadeOut - 1].position;  // the frame that started the fade set it to 1
    EXPECT_GE(fadeStart, 44.0);
    EXPECT_LE(fadeStart, 44.0 + 2 * 0.025 + 1e-9);
    size_t silent = fadeOut;
    while (silent < trace.size() && trace[silent].volume > 0.0f) {
        EXPECT_NEAR(trace[silent].volume, 1.0 - (trace[silent].position - fadeStart), 1e-4) << silent;
        ++silent;
    }
    ASSERT_LT(silent, trace.size());
    EXPECT_NEAR(trace[silent].position, 45.0, 0.1);

    // The pause is game time: 0.5 s, then the source starts over at 30 s.
    size_t restart = silent;
    while (restart < trace.size() && trace[restart].position > 30.0 + 1e-9) ++restart;
    ASSERT_LT(restart, trace.size());
    EXPECT_NEAR(trace[restart].game - trace[silent].game, 0.5, 1.5 / 60);
    EXPECT_EQ(trace[restart].volume, 0.0f);
    EXPECT_TRUE(trace[restart].playing);
    EXPECT_GT(trace[restart + 20].volume, 0.4f);  // and fades in again
    EXPECT_TRUE(loop->IsLooping());
}

TEST_F(AudioABLoopTest, AFrozenClipHoldsTheFadeWhileGameTimeRuns)
{
    loop->Play(10, 20, 1, 1, 0.5f);
    Run(10);
    float held = Step(0).volume;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(Step(0).volume, held);
    EXPECT_GT(held, 0.0f);
    EXPECT_LT(held, 1.0f);
}

TEST_F(AudioABLoopTest, EndsWhenItsSourceStopsOrIsDestroyed)
{
    loop->Play(30, 45, 1, 1, 0.5f);
    Run(80);
    source->Stop();  // by someone else
    Run(2);
    EXPECT_FALSE(loop->IsLooping());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "stopped"));

    loop->Play();
    Run(10);
    EXPECT_TRUE(loop->IsLooping());
    engine::Destroy(source);
    Run(2);
    EXPECT_FALSE(loop->IsLooping());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "destroyed"));
    loop->Stop();  // nothing to stop, no source: no harm
}

TEST_F(AudioABLoopTest, PlayWhileLoopingRestartsAndStopWhileIdleLeavesTheSourceAlone)
{
    loop->Play(30, 45, 1, 1, 0.5f);
    Run(100);
    loop->Play(5, 15, 0, 1, 0.5f);  // a fade-in of 0 starts at full volume
    auto s = Run(2);
    EXPECT_DOUBLE_EQ(s[0].position, 5.0);
    EXPECT_EQ(s[0].volume, 1.0f);
    loop->Stop();
    EXPECT_FALSE(loop->IsLooping());
    EXPECT_FALSE(source->IsPlaying());

    source->SetClip(tn_test::Clip("other"));
    source->Play();
    loop->Stop();  // idle
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioABLoopTest, AShortSectionFadesOutRightAfterTheFadeIn)
{
    loop->Play(10, 10.5f, 0.25f, 1, 0.5f);
    auto trace = Run(30);
    size_t full = 0;
    while (full < trace.size() && trace[full].volume < 1.0f) ++full;
    ASSERT_LT(full + 1, trace.size());
    EXPECT_LT(trace[full + 1].volume, 1.0f);
}

TEST_F(AudioABLoopTest, AnEndBeyondTheClipStillCycles)
{
    loop->clip = tn_test::Clip("short song", 20);
    loop->Play(15, 40, 1, 1, 0.5f);
    auto trace = Run(400);
    size_t end = 0;
    while (end < trace.size() && trace[end].position < 19.0) ++end;
    ASSERT_LT(end, trace.size());
    EXPECT_LT(trace[end + 2].volume, 1.0f);  // the fade-out starts 1 s before the clip ends
    bool restarted = false;
    for (size_t i = end; i < trace.size(); ++i) restarted |= std::abs(trace[i].position - 15.0) < 1e-9;
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(loop->IsLooping());
}

TEST_F(AudioABLoopTest, WithoutAClipOrASourceItDoesNotStart)
{
    loop->clip = nullptr;
    loop->Play(0, 10);
    EXPECT_FALSE(loop->IsLooping());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "no clip"));
}
