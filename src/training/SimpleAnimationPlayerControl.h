#pragma once
// SimpleAnimationPlayerControl: plays a list of SimpleAnimationPlayers on
// every beat of a GameBpm, each stretched to one beat. It subscribes when its
// scene starts and stays subscribed until it is destroyed.

#include <vector>

#include "engine/core/Component.h"
#include "training/GameBpm.h"
#include "training/SimpleAnimationPlayer.h"

class SimpleAnimationPlayerControl : public engine::Component {
public:
    /* SETTINGS (set before the scene starts) */
    std::vector<engine::Ref<SimpleAnimationPlayer>> playBeatTiming;
    engine::Ref<GameBpm> gameBpm;

    // Plays every player, in order, for one beat (60 / BpmValue seconds).
    void PlayBeatTiming(const GameBpm::Bpm& bpm);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<GameBpm> subscribed_;
    engine::Event<GameBpm::Bpm>::Id handler_ = 0;
};
