#pragma once
// A dance lesson played by a player's finger through the input system, as
// the player's build has no auto player.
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
class MiniGameManager;

namespace tn_test {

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
