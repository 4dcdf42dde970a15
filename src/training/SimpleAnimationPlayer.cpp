/*
 * Fires an animator's triggers and derives its speed from the clip's length and the wanted play
 * time.
 */
#include "training/SimpleAnimationPlayer.h"

namespace {
constexpr const char* kSpeed = "Speed";
}

void SimpleAnimationPlayer::Start()
{
    if (useSpeed) SetAnimationSpeed(playTime);
}

void SimpleAnimationPlayer::SetAnimationSpeed(float time)
{
    // The negated test also turns away NaN.
    if (!(time > 0) || !useSpeed) return;
    auto* animator = animator_.Get();
    if (!animator || !clip_) return;
    animator->SetFloat(kSpeed, (1.0f / time) * clip_->length);
}

void SimpleAnimationPlayer::Play()
{
    if (auto* animator = animator_.Get()) animator->SetTrigger(playParameter);
}

void SimpleAnimationPlayer::Play(float time)
{
    // The speed goes first so that the play starts at the new rate; if it is refused, the trigger
    // still fires.
    SetAnimationSpeed(time);
    Play();
}

void SimpleAnimationPlayer::Stop()
{
    if (auto* animator = animator_.Get()) animator->SetTrigger(stopParameter);
}
