/*
 * Runs the engine frame by frame and checks how queued input becomes per-frame state and history,
 * then how particle systems emit, age and stop. Touch and mouse tests queue events first and read
 * the result after Frames has run, because a queued event shows up with the next frame. The
 * particle tests advance time either through Frames, where the numbers rest on a step of 1/60
 * second, or by calling Simulate directly. Events are checked by counting calls in local variables
 * captured by reference.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/media/ParticleSystem.h"
#include "support/EngineFixture.h"

using engine::input::ControlStateHistory;
using engine::input::TouchPhase;

namespace tn_test {
namespace {

class InputTest : public EngineTest {
protected:
    engine::input::InputSystem& In() { return Eng().GetInput(); }
};

TEST_F(InputTest, TouchHistoryHoldsChangesNewestFirstBoundedAndStillFramesAddNone)
{
    In().QueueTouchDown(1, {10, 10});
    Frames(1);
    ASSERT_EQ(In().Touches().size(), 1u);
    EXPECT_EQ(In().Touches()[0].history.size(), 1u);
    Frames(3);
    EXPECT_EQ(In().Touches()[0].history.size(), 1u);
    EXPECT_EQ(In().Touches()[0].phase, TouchPhase::Stationary);
    // With the first touch this makes 21 changes, one per frame, so the history must have dropped
    // its oldest records to stay at kTouchHistoryDepth.
    for (int i = 0; i < 20; ++i) {
        In().QueueTouchMove(1, {10.0f + static_cast<float>(i), 10});
        Frames(1);
    }
    const auto& h = In().Touches()[0].history;
    ASSERT_EQ(h.size(), engine::input::kTouchHistoryDepth);
    EXPECT_EQ(h.front().phase, TouchPhase::Moved);
    // The last pass has i = 19, so the newest record lies at 10 + 19 = 29.
    EXPECT_EQ(h.front().position.x, 29);
    // A touch that begins and ends between two frames must not vanish: it stays findable for one
    // frame with both changes recorded, and is gone after the next.
    In().QueueTouchDown(2, {0, 0});
    In().QueueTouchUp(2, {5, 0});
    Frames(1);
    const auto* t = In().FindTouch(2);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->history.size(), 2u);
    EXPECT_EQ(t->history[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t->history[1].phase, TouchPhase::Began);
    Frames(1);
    EXPECT_EQ(In().FindTouch(2), nullptr);
}

TEST_F(InputTest, MouseHistoryKeepsTheLastTwoChangesWhileRecording)
{
    ControlStateHistory left(&In(), 0, 2);
    // This history is never started, so its count stays 0 throughout.
    ControlStateHistory right(&In(), 1, 2);
    In().QueueMouseButton(0, true);  // not recording yet
    Frames(1);
    EXPECT_EQ(left.Count(), 0u);
    EXPECT_TRUE(In().WasMouseButtonPressedThisFrame(0));
    left.StartRecording();
    In().QueueMouseButton(0, false);
    Frames(1);
    EXPECT_FALSE(In().WasMouseButtonPressedThisFrame(0));
    In().QueueMouseButton(0, true);
    In().QueueMouseButton(0, true);  // no change, no record
    Frames(1);
    In().QueueMouseButton(0, false);
    Frames(1);
    // Release, press and release make three changes since recording began. With room for two, the
    // first release is dropped. Unlike the touch history, Records runs oldest first, so the press
    // is at index 0.
    ASSERT_EQ(left.Count(), 2u);
    EXPECT_TRUE(left.Records()[0].pressed);
    EXPECT_FALSE(left.Records()[1].pressed);
    EXPECT_EQ(right.Count(), 0u);
    left.StopRecording();
    In().QueueMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(left.Count(), 2u);
    // Stopping the history does not stop the input system, which still sees the press.
    EXPECT_TRUE(In().IsMouseButtonPressed(0));
    left.Dispose();
    left.StartRecording();  // a disposed history records nothing more
    EXPECT_FALSE(left.IsRecording());
    // A removed mouse holds no button.
    In().RemoveDevice(In().Mouse());
    EXPECT_FALSE(In().IsMousePresent());
    EXPECT_FALSE(In().IsMouseButtonPressed(0));
}

TEST_F(InputTest, FocusChangesAreReportedOnce)
{
    int calls = 0;
    In().FocusChanged.Add([&](bool) { ++calls; });
    In().SetApplicationFocus(false);
    In().SetApplicationFocus(false);
    In().SetApplicationFocus(true);
    // The repeated false changes nothing, so the three calls raise the event twice.
    EXPECT_EQ(calls, 2);
}

TEST_F(InputTest, ParticleSystemEmitsAtItsRateUntilStoppedThenRests)
{
    auto* ps = NewObject("Fx")->AddComponent<engine::media::ParticleSystem>();
    ps->loop = true;
    ps->burstCount = 0;
    ps->rate = 60;  // one a frame
    ps->startLifetime = 0.5f;
    int stopped = 0;
    ps->Stopped.Add([&] { ++stopped; });
    ps->Play();
    Frames(60);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->EmittedCount(), 60, 1);
    // A lifetime of 0.5 seconds is 30 frames, so of the 60 emitted about 30 are still alive. The
    // tolerance of 1 allows for rounding at a frame's edge.
    EXPECT_NEAR(ps->AliveCount(), 30, 1);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsStopped());  // the particles live out their time
    // The youngest particle has at most 30 frames left, so 31 are enough to outlast it.
    Frames(31);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(stopped, 1);
    Frames(5);
    EXPECT_EQ(stopped, 1);
}

TEST_F(InputTest, ParticlesCarryWhatADrawingNeedsOverTheirLife)
{
    auto* emitter = NewObject("Fx");
    emitter->GetTransform().localPosition = {100, 50, 0};
    auto make = [&](engine::media::SimulationSpace space) {
        auto* ps = emitter->CreateChild("System")->AddComponent<engine::media::ParticleSystem>();
        ps->simulationSpace = space;
        ps->burstCount = 4;
        ps->startLifetime = 1.0f;
        ps->startSpeed = 60;
        ps->startSize = 20;
        ps->endSizeScale = 0.5f;
        ps->startColor = {1, 0.5f, 0.25f, 0.8f};
        ps->endAlpha = 0;
        ps->gravity = {0, -10, 0};
        return ps;
    };
    auto* world = make(engine::media::SimulationSpace::World);
    auto* local = make(engine::media::SimulationSpace::Local);
    // Play emits the burst at once, which is why the particles can be read without running a
    // frame.
    world->Play();
    local->Play();
    ASSERT_EQ(world->Particles().size(), 4u);
    for (const auto& p : world->Particles()) {
        EXPECT_EQ(p.position, (engine::Vec3{100, 50, 0}));  // born at the emitter, in world units
        EXPECT_NEAR(std::hypot(p.velocity.x, p.velocity.y), 60, 1e-3);
    }
    for (const auto& p : local->Particles()) EXPECT_EQ(p.position, (engine::Vec3{}));

    world->Simulate(0.5f, false);
    for (const auto& p : world->Particles()) {
        EXPECT_NEAR(p.age, 0.5f, 1e-6);
        EXPECT_NEAR(p.size, 15, 1e-4);      // halfway from 20 to 10
        EXPECT_NEAR(p.color.a, 0.4f, 1e-4);  // halfway from 0.8 to 0
        EXPECT_EQ(p.color.g, 0.5f);
        // Gravity adds at most about 2.5 units in half a second (10 × 0.5 × 0.5), which is inside
        // the tolerance of 3.
        EXPECT_NEAR(std::hypot(p.position.x - 100, p.position.y - 50), 30, 3);  // 60 a second, bent by gravity
    }
    // The same seed gives the same particles.
    auto* first = make(engine::media::SimulationSpace::World);
    auto* second = make(engine::media::SimulationSpace::World);
    first->Play();
    second->Play();
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(first->Particles()[i].velocity, second->Particles()[i].velocity);
    // The age reaches 0.5 + 0.6 = 1.1 seconds, past the lifetime of 1.
    world->Simulate(0.6f, false);
    EXPECT_TRUE(world->Particles().empty());
}

TEST_F(InputTest, ParticleSystemAdvancedByHandWhileTheTimeScaleIsZero)
{
    auto* root = NewObject("Fx");
    auto* parent = root->AddComponent<engine::media::ParticleSystem>();
    auto* child = root->CreateChild("Sparks")->AddComponent<engine::media::ParticleSystem>();
    for (auto* ps : {parent, child}) {
        ps->duration = 1.0f;
        ps->startLifetime = 1.0f;
        ps->Play();
    }
    child->simulationSpeed = 2.0f;
    Eng().GetTime().SetTimeScale(0);
    // At normal scale these two seconds would outlast both one-second systems, so a surviving
    // particle shows that time stood still.
    Frames(120);  // frames of scaled time move nothing
    EXPECT_EQ(parent->AliveCount(), 1);
    EXPECT_EQ(child->AliveCount(), 1);

    parent->Simulate(0.6f);  // the child runs at twice the speed and ends
    // The parent is at 0.6 of its 1 second, while the child has covered 0.6 × 2 = 1.2.
    EXPECT_EQ(parent->AliveCount(), 1);
    EXPECT_TRUE(child->IsStopped());
    parent->Simulate(0.6f, false);
    EXPECT_TRUE(parent->IsStopped());

    child->useUnscaledTime = true;
    child->Play();
    // 32 frames are about 0.53 seconds, and at double speed about 1.07, just past the lifetime.
    Frames(32);  // unscaled frames advance it at its own speed
    EXPECT_TRUE(child->IsStopped());
    Eng().GetTime().SetTimeScale(1);
}

}  // namespace
}  // namespace tn_test
