#pragma once
// LiveTouches: plays the running live as a player who never misses would,
// by touches through the input system: each press note pressed on its lane
// at its own time, a tap lifted 30 ms later, a hold held to its end. The
// touches carry their own timestamps, queued a frame ahead of the frame that
// applies them.
//
//   tn_test::LiveTouches touches(Eng());
//   ASSERT_TRUE(RunUntil([&] { touches.QueueNextFrame(); return finished(); }, 20000));

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
}
class LiveManager;

namespace tn_test {

class LiveTouches {
public:
    explicit LiveTouches(engine::Engine& engine) : engine_(engine) {}
    // Queues the touches due by the end of the next frame; call before each
    // frame. The song's touches are worked out once its play runs and its
    // clock is on the music.
    void QueueNextFrame();
    // Every touch of the song has been queued.
    bool Done() const { return started_ && next_ >= touches_.size(); }

private:
    struct Touch {
        double time;
        int finger;
        bool down;
        engine::Vec2 at;
    };
    void Script(const LiveManager& manager);

    engine::Engine& engine_;
    engine::Ref<LiveManager> manager_;
    std::vector<Touch> touches_;
    size_t next_ = 0;
    bool started_ = false;
};

}  // namespace tn_test
