#pragma once
// A live and a dance lesson played by a player's fingers through the input
// system, as the player's build has no auto player.
//
// ChartTouches: each note of a live's chart pressed in its lane at its exact
// time (the left finger for lane 0, the right for lane 1), a tap released
// 30 ms later, a hold kept down from its first note to its last. Each touch
// carries its own time stamp on the game's clock.
//
//   ChartTouches touches(*manager);              // once the song plays
//   RunUntil([&] { touches.QueueUpTo(Eng().GetClock().Now() + engine::Engine::kDefaultDelta, Eng().GetInput());
//                  return manager->liveStatus == GeneralDefine::LiveStatus::Finish; });
//
// LessonSwipes: a dance lesson's moves swiped at their notes' times, each a
// press where nothing drawn takes it (near the middle of the screen), a drag
// of two centimetres in the move's direction on the next frame and the
// release on the one after.
//
//   LessonSwipes swipes(*manager);               // once the game plays
//   RunUntil([&] { swipes.Step(Eng().GetInput()); return Screen() == "TrainingResult"; });

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::input {
class InputSystem;
}
class LiveManager;
class MiniGameManager;

namespace tn_test {

class ChartTouches {
public:
    explicit ChartTouches(LiveManager& manager);

    // Queues the touches due by `upto` (what the next frame applies).
    void QueueUpTo(double upto, engine::input::InputSystem& input);
    bool Done() const { return next_ >= touches_.size(); }
    size_t Count() const { return touches_.size(); }

private:
    struct Touch {
        double time;
        int finger;
        bool down;
        engine::Vec2 position;
    };
    std::vector<Touch> touches_;
    size_t next_ = 0;
};

class LessonSwipes {
public:
    explicit LessonSwipes(MiniGameManager& manager);

    // Queues this frame's part of the swipes due by the game's clock
    // (nothing once the game's scene has gone).
    void Step(engine::input::InputSystem& input);
    bool Done() const { return next_ >= angles_.size() && phase_ == 0; }

private:
    static engine::Vec2 FreePlace();

    engine::Ref<MiniGameManager> manager_;  // empty once its scene has gone
    std::vector<int> angles_;  // per note: the direction its move wants (degrees clockwise from up)
    size_t next_ = 0;
    int phase_ = 0;  // 0: between swipes, 1: pressed, 2: dragged
    engine::Vec2 from_, to_;
};

}  // namespace tn_test
