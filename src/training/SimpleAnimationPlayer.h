#pragma once
// SimpleAnimationPlayer: one animator played by a trigger and stopped by
// another, with an optional float "Speed" that stretches one play of its clip
// to a given number of seconds.
//
//   player->SetAnimator(animator);
//   player->playParameter = "Play";
//   player->stopParameter = "Stop";
//   player->useSpeed = true;
//   player->SetClip(std::make_shared<SimpleAnimationPlayer::AnimationClip>("Pulse", 1.0));
//   player->Play(0.5f);   // "Speed" = 2, then the play trigger

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

class SimpleAnimationPlayer : public engine::Component {
public:
    // The clip whose length the speed is based on.
    struct AnimationClip {
        std::string name;
        float length = 0;  // seconds at speed 1
    };

    /* SETTINGS (set before the scene starts) */
    std::string playParameter;  // name of the play trigger
    std::string stopParameter;  // name of the stop trigger
    float playTime = 0;         // seconds one play lasts, applied at start
    bool useSpeed = false;      // whether the float "Speed" is driven

    engine::Animator* Animator() const { return animator_.Get(); }
    void SetAnimator(engine::Animator* animator) { animator_ = engine::MakeRef(animator); }
    std::shared_ptr<const AnimationClip> Clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AnimationClip> clip) { clip_ = std::move(clip); }

    /* PLAYING (the triggers are fired by name; unknown names do nothing) */
    // With playTime > 0 and useSpeed: "Speed" = (1 / playTime) x clip length,
    // so that one play lasts playTime seconds. Otherwise nothing.
    void SetAnimationSpeed(float time);
    void Play();
    void Play(float time);
    void Stop();

protected:
    // Applies playTime when useSpeed is set.
    void Start() override;

private:
    engine::Ref<engine::Animator> animator_;
    std::shared_ptr<const AnimationClip> clip_;
};
