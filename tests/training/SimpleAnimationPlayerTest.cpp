// Trigger players stretched to a play time, and the control that plays them
// on every beat of the beat clock.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "support/EngineFixture.h"
#include "training/GameBpm.h"
#include "training/SimpleAnimationPlayer.h"
#include "training/SimpleAnimationPlayerControl.h"

namespace {

// Checks that a player sets "Speed" to clip length divided by play time, and that a control does
// this for its players on each beat. MakePlayer wires a small two-state controller, an animator
// and a player whose clip has the same length as the "Pulse" state. The tests then alternate calls
// with Frames: parameters are read right after a call, states after the next frame. Beats are
// raised by hand on the clock's event, so no music has to run.
class SimpleAnimationPlayerTest : public tn_test::EngineTest {
protected:
    // "Idle" -> "Pulse" on "Play", -> "Idle" on "Stop"; "Speed" starts at 1.
    SimpleAnimationPlayer* MakePlayer(bool useSpeed, float clipLength = 1.0f)
    {
        auto ctrl = std::make_shared<engine::AnimatorController>();
        ctrl->AddTrigger("Play");
        ctrl->AddTrigger("Stop");
        ctrl->AddFloat("Speed");
        auto& base = ctrl->AddLayer("Base Layer");
        base.AddState("Idle", 1.0, true);
        base.AddState("Pulse", clipLength, true);
        base.AddTransition("", "Pulse").When("Play");
        base.AddTransition("Pulse", "Idle").When("Stop");
        auto* object = NewObject("Player");
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetController(ctrl);
        // Cases in which the speed must stay untouched are recognised by this 1 still being there.
        animator->SetFloat("Speed", 1.0);
        auto* player = object->AddComponent<SimpleAnimationPlayer>();
        player->SetAnimator(animator);
        player->playParameter = "Play";
        player->stopParameter = "Stop";
        player->useSpeed = useSpeed;
        player->SetClip(std::make_shared<SimpleAnimationPlayer::AnimationClip>(
            SimpleAnimationPlayer::AnimationClip{"Pulse", clipLength}));
        return player;
    }
};

TEST_F(SimpleAnimationPlayerTest, PlayStretchesOnePlayOfTheClipOnlyForAPositiveTimeWithSpeedOn)
{
    struct Case {
        bool useSpeed;
        float clipLength;
        float playTime;
        double speed;  // "Speed" after Play
    };
    const Case cases[] = {
        {true, 1.0f, 0.5f, 2.0},   // half a second of a 1-s clip
        {true, 2.0f, 0.5f, 4.0},
        {true, 1.0f, 4.0f, 0.25},
        {true, 1.0f, 0.0f, 1.0},   // left as it was
        {true, 1.0f, -1.0f, 1.0},
        {false, 1.0f, 0.5f, 1.0},  // speed not driven
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "useSpeed " << c.useSpeed << " clip " << c.clipLength << " time "
                                        << c.playTime);
        auto* player = MakePlayer(c.useSpeed, c.clipLength);
        Frames(1);
        // Expected speeds are the clip length over the time: 2 / 0.5 = 4, and 1 / 4 = 0.25. A time
        // of zero or below must not reach that division.
        player->Play(c.playTime);
        EXPECT_DOUBLE_EQ(player->Animator()->GetFloat("Speed"), c.speed);
        EXPECT_TRUE(player->Animator()->IsTriggerSet("Play"));  // the trigger fires in every case
        Frames(1);
        // IsName is asked with the layer path here and with the bare state name after Stop; both
        // forms have to match.
        EXPECT_TRUE(player->Animator()->GetCurrentAnimatorStateInfo().IsName("Base Layer.Pulse"));
        player->Stop();
        Frames(1);
        EXPECT_TRUE(player->Animator()->GetCurrentAnimatorStateInfo().IsName("Idle"));
    }
}

TEST_F(SimpleAnimationPlayerTest, StartAppliesThePlayTimeWhenSpeedIsDriven)
{
    auto* driven = MakePlayer(true);
    // Set before the first frame, because the player applies it as it starts: 1 / 0.25 = 4.
    driven->playTime = 0.25f;
    auto* plain = MakePlayer(false);
    plain->playTime = 0.25f;
    Frames(1);
    EXPECT_DOUBLE_EQ(driven->Animator()->GetFloat("Speed"), 4.0);
    EXPECT_DOUBLE_EQ(plain->Animator()->GetFloat("Speed"), 1.0);
    // Starting only prepares the speed; the clip waits for a Play call.
    EXPECT_FALSE(driven->Animator()->IsTriggerSet("Play"));
}

TEST_F(SimpleAnimationPlayerTest, TheControlPlaysEveryPlayerForOneBeatOnEachBeat)
{
    auto* clock = NewObject("GameBpm")->AddComponent<GameBpm>();
    auto* a = MakePlayer(true);
    auto* b = MakePlayer(true, 2.0f);
    auto* control = NewObject("Control")->AddComponent<SimpleAnimationPlayerControl>();
    control->gameBpm = engine::MakeRef(clock);
    control->playBeatTiming = {engine::MakeRef(a), engine::MakeRef(b)};
    // The control has to be running and subscribed before a beat is raised, otherwise the Invoke
    // below reaches nobody.
    Frames(1);

    clock->BeatTiming.Invoke(GameBpm::Bpm{0, 120, 4, 4});  // beat of 0.5 s
    // A beat at 120 BPM lasts 60 / 120 = 0.5 s, so the 1 s clip runs at 2 and the 2 s clip at 4.
    EXPECT_DOUBLE_EQ(a->Animator()->GetFloat("Speed"), 2.0);
    EXPECT_DOUBLE_EQ(b->Animator()->GetFloat("Speed"), 4.0);
    EXPECT_TRUE(a->Animator()->IsTriggerSet("Play"));
    EXPECT_TRUE(b->Animator()->IsTriggerSet("Play"));

    // A destroyed player is skipped; a destroyed control unsubscribes.
    engine::Destroy(b->Owner());
    Frames(1);
    clock->BeatTiming.Invoke(GameBpm::Bpm{0, 150, 4, 4});  // 0.4 s
    // 60 / 150 = 0.4 s gives 1 / 0.4 = 2.5. As 0.4 has no exact binary form, the check allows a
    // small difference.
    EXPECT_NEAR(a->Animator()->GetFloat("Speed"), 2.5, 1e-6);
    engine::Destroy(control->Owner());
    Frames(1);
    // The control was the only subscriber, so a count of zero shows its listener went with it.
    EXPECT_EQ(clock->BeatTiming.Count(), 0u);
}

}  // namespace
