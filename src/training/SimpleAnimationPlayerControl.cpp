/*
 * Passes the beats of a GameBpm on to the listed players, with the beat's length in seconds.
 */
#include "training/SimpleAnimationPlayerControl.h"

void SimpleAnimationPlayerControl::Start()
{
    auto* clock = gameBpm.Get();
    if (!clock) return;
    // Remembers the clock that holds the handler, so OnDestroy removes it there even if gameBpm
    // has been reassigned.
    subscribed_ = gameBpm;
    handler_ = clock->BeatTiming.Add([this](GameBpm::Bpm bpm) { PlayBeatTiming(bpm); });
}

void SimpleAnimationPlayerControl::OnDestroy()
{
    if (auto* clock = subscribed_.Get()) clock->BeatTiming.Remove(handler_);
    subscribed_.Reset();
}

void SimpleAnimationPlayerControl::PlayBeatTiming(const GameBpm::Bpm& bpm)
{
    if (!(bpm.BpmValue > 0)) return;
    // 120 beats per minute give 0.5 seconds.
    auto beat = static_cast<float>(60.0 / bpm.BpmValue);
    for (auto& ref : playBeatTiming) {
        if (auto* player = ref.Get()) player->Play(beat);
    }
}
