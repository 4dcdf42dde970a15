// The beat clock driven frame by frame by a music source on a manual output
// clock: each frame first renders the given milliseconds of music, then runs
// the engine frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "support/EngineFixture.h"
#include "training/GameBpm.h"

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::audio::AudioSystem;
using engine::audio::SilentAudioBackend;

constexpr int kRate = 48000;

struct Fired {
    int frame;
    std::string kind;  // "bpm" or "beat"
    int recordTime;
    bool operator==(const Fired&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Fired& f)
{
    return os << "{" << f.frame << " " << f.kind << " @" << f.recordTime << "}";
}

class GameBpmTest : public tn_test::EngineTest {
protected:
    GameBpmTest()
    {
        auto backend = std::make_unique<SilentAudioBackend>(SilentAudioBackend::ClockMode::Manual);
        clock_ = backend.get();
        engine::audio::AudioConfiguration config;
        config.sampleRate = kRate;
        config.dspBufferSize = 48;
        audio_ = std::make_unique<AudioSystem>(std::move(backend), config);
        clip_ = AudioClip::CreateSilent("music", kRate, 1, int64_t{kRate} * 60);
        source_ = NewObject("BGM")->AddComponent<AudioSource>();
        source_->SetClip(clip_);
        bpm_ = NewObject("GameBpm")->AddComponent<GameBpm>();
        bpm_->ChangedBpm.Add([this](GameBpm::Bpm b) { fired_.push_back({frame_, "bpm", b.Time}); });
        bpm_->BeatTiming.Add([this](GameBpm::Bpm b) {
            fired_.push_back({frame_, "beat", b.Time});
            beatPositions_.push_back(bpm_->GetBgmTime());
        });
        Frames(1);
    }
    ~GameBpmTest() override
    {
        bpm_ = nullptr;
        source_ = nullptr;
    }

    void Init(std::vector<GameBpm::Bpm> records)
    {
        bpm_->Initialize(std::make_shared<const std::vector<GameBpm::Bpm>>(std::move(records)),
                         engine::MakeRef(source_), clip_);
    }
    // Renders `ms` of output, then runs one frame.
    void Frame(int ms)
    {
        ++frame_;
        clock_->AdvanceFrames(int64_t{ms} * kRate / 1000);
        Frames(1);
    }
    std::vector<Fired> OfKind(const std::string& kind) const
    {
        std::vector<Fired> out;
        for (auto& f : fired_)
            if (f.kind == kind) out.push_back(f);
        return out;
    }

    SilentAudioBackend* clock_ = nullptr;
    std::unique_ptr<AudioSystem> audio_;
    engine::audio::AudioClipPtr clip_;
    AudioSource* source_ = nullptr;
    GameBpm* bpm_ = nullptr;
    int frame_ = 0;
    std::vector<Fired> fired_;
    std::vector<float> beatPositions_;
};

GameBpm::Bpm Record(int time, double bpm) { return {time, bpm, 4, 4}; }

TEST_F(GameBpmTest, BeatsFollowTheMusicPositionOnePerFirstFramePastEachBoundary)
{
    Init({Record(0, 120)});
    source_->Play();
    Frame(0);  // position still 0: idle
    EXPECT_TRUE(fired_.empty());
    for (int i = 0; i < 190; ++i) Frame(16);  // 3.04 s of music

    // Record 0 and beat 0 in the first frame with a non-zero position.
    ASSERT_GE(fired_.size(), 2u);
    EXPECT_EQ(fired_[0], (Fired{2, "bpm", 0}));
    EXPECT_EQ(fired_[1], (Fired{2, "beat", 0}));
    auto beats = OfKind("beat");
    ASSERT_EQ(beats.size(), 7u);  // 0, 0.5 .. 3.0 s
    for (size_t n = 1; n < beats.size(); ++n) {
        // Beat n fires in the first frame whose position is past n × 0.5 s.
        int boundaryMs = static_cast<int>(n) * 500;
        int expectedFrame = 1 + boundaryMs / 16 + 1;
        EXPECT_EQ(beats[n].frame, expectedFrame) << "beat " << n;
    }
    EXPECT_EQ(OfKind("bpm").size(), 1u);
}

TEST_F(GameBpmTest, ANewRecordRestartsTheBeatCountFromItsOwnStart)
{
    Init({Record(0, 120), Record(10000, 150)});
    source_->Play();
    for (int i = 0; i < 700; ++i) Frame(20);  // 14 s

    auto changes = OfKind("bpm");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].recordTime, 10000);
    EXPECT_EQ(changes[1].frame, 500);  // the frame that reaches 10 s
    // 20 beats of the first record (0 .. 9.5 s), then beats of the second
    // from 10 s every 0.4 s: 10.0, 10.4 .. 13.6 (14.0 is reached, not passed).
    int first = 0, second = 0;
    for (auto& f : OfKind("beat")) (f.recordTime == 0 ? first : second) += 1;
    EXPECT_EQ(first, 20);   // the beat due at 10.0 s is dropped by the change
    EXPECT_EQ(second, 10);  // 10.0 .. 13.6
    ASSERT_EQ(beatPositions_.size(), 30u);
    EXPECT_NEAR(beatPositions_[20], 10.02f, 1e-4);  // the frame after the change: 0 beats elapsed at 10 s
    for (size_t n = 21; n < 30; ++n) {
        float boundary = 10.0f + 0.4f * static_cast<float>(n - 20);
        // In the frame on the boundary or the one after it (float rounding
        // decides a position that sits exactly on it).
        EXPECT_NEAR(beatPositions_[n], boundary + 0.01f, 0.0101f) << "beat " << n - 20;
    }
}

TEST_F(GameBpmTest, NothingFiresBeforeTheFirstRecordsTime)
{
    Init({Record(500, 120)});
    source_->Play();
    for (int i = 0; i < 24; ++i) Frame(20);  // up to 0.48 s
    EXPECT_TRUE(fired_.empty());
    Frame(20);  // exactly 0.5 s: the record holds, its first beat waits
    Frame(20);  // 0.52 s
    EXPECT_EQ(fired_, (std::vector<Fired>{{25, "bpm", 500}, {26, "beat", 500}}));
    for (int i = 0; i < 24; ++i) Frame(20);  // 1.0 s: exactly on the boundary, waits
    EXPECT_EQ(OfKind("beat").size(), 1u);
    Frame(20);
    EXPECT_EQ(OfKind("beat").size(), 2u);
}

TEST_F(GameBpmTest, BeatsPassedInOneLongFrameComeOnePerFollowingFrame)
{
    Init({Record(0, 120)});
    source_->Play();
    Frame(10);    // 0.01 s: record and beat 0
    Frame(1200);  // 1.21 s: boundaries 0.5 and 1.0 passed
    Frame(1);
    Frame(1);
    Frame(1);
    auto beats = OfKind("beat");
    ASSERT_EQ(beats.size(), 3u);
    EXPECT_EQ(beats[0].frame, 1);
    EXPECT_EQ(beats[1].frame, 2);  // the frame that ends the long one
    EXPECT_EQ(beats[2].frame, 3);
    EXPECT_EQ(bpm_->BeatCount(), 3);
}

TEST_F(GameBpmTest, PausedStoppedRewoundAndDestroyedSourcesStopTheClockCleanly)
{
    Init({Record(0, 120)});
    source_->Play();
    Frame(10);
    ASSERT_EQ(OfKind("beat").size(), 1u);

    // Paused: the position stands still however long the frames run.
    source_->Pause();
    for (int i = 0; i < 100; ++i) Frame(20);
    EXPECT_EQ(OfKind("beat").size(), 1u);
    source_->UnPause();
    Frame(500);  // 0.51 s
    EXPECT_EQ(OfKind("beat").size(), 2u);

    // Moved back: the next beat waits until 1.0 s is passed again.
    source_->SetTime(0.2);
    for (int i = 0; i < 40; ++i) Frame(20);  // up to exactly 1.0 s
    EXPECT_EQ(OfKind("beat").size(), 2u);
    Frame(20);
    EXPECT_EQ(OfKind("beat").size(), 3u);

    // Stopped: position 0, no events at all.
    source_->Stop();
    size_t before = fired_.size();
    for (int i = 0; i < 100; ++i) Frame(20);
    EXPECT_EQ(fired_.size(), before);
    EXPECT_EQ(bpm_->GetBgmTime(), 0.0f);

    // Destroyed mid-run: the clock reads 0 and stays idle.
    source_->Play();
    Frame(600);
    before = fired_.size();
    engine::Destroy(source_->Owner());
    source_ = nullptr;
    for (int i = 0; i < 60; ++i) Frame(20);
    EXPECT_EQ(fired_.size(), before);
    EXPECT_EQ(bpm_->GetBgmTime(), 0.0f);
}

TEST_F(GameBpmTest, ResetDataCountsFromTheFirstRecordAgainAndIdleWithoutRecords)
{
    source_->Play();
    Frame(100);  // no records handed over yet
    EXPECT_TRUE(fired_.empty());

    Init({Record(0, 120), Record(1000, 60)});
    for (int i = 0; i < 5; ++i) Frame(300);  // to 1.6 s
    EXPECT_EQ(bpm_->NextBpmIndex(), 2);

    bpm_->ResetData();
    EXPECT_EQ(bpm_->NextBpmIndex(), 0);
    EXPECT_EQ(bpm_->BeatCount(), 0);
    fired_.clear();
    Frame(10);
    EXPECT_EQ(fired_, (std::vector<Fired>{{frame_, "bpm", 0}, {frame_, "beat", 0}}));
}

}  // namespace
