#include "support/game/LiveTouches.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "live/GameTime.h"
#include "live/LiveManager.h"

namespace tn_test {

void LiveTouches::Script(const LiveManager& manager)
{
    // The real time at which the judge sees a game time of `ms` exactly
    // (half a millisecond in, against binary rounding).
    const double outside = manager.GameTime()->GetTotalTimeOutSideGame();
    auto realTime = [&](int ms) { return (std::floor(outside * 1000) + ms + 0.5) / 1000; };
    const float width = static_cast<float>(engine::ui::Screen::Width());
    const auto& notes = manager.Chart().notes;
    for (size_t i = 0; i < notes.size(); ++i) {
        const auto& n = notes[i];
        const double t = realTime(manager.NotesTime().GetNoteTimeMill(static_cast<int>(i)));
        // The lane's half of the stage, clear of the play screen's controls.
        const int finger = n.Lane == 1 ? 1 : 0;
        const engine::Vec2 at{n.Lane == 1 ? width * 0.75f : width * 0.25f, 400};
        const bool holdEnd = n.Type == Cats::LiveNoteType::Hold && n.Prev >= 0;
        const bool holdStart = n.Type == Cats::LiveNoteType::Hold && n.Next >= 0;
        if (!holdEnd) touches_.push_back({t, finger, true, at});
        if (!holdStart) touches_.push_back({holdEnd ? t : t + 0.03, finger, false, at});
    }
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.time < b.time; });
}

void LiveTouches::QueueNextFrame()
{
    if (!manager_)
        for (auto* scene : engine_.GetSceneManager().LoadedScenes())
            if (auto* m = scene->FindComponent<LiveManager>(true)) manager_ = engine::Ref<LiveManager>(m);
    auto* manager = manager_.Get();
    if (!manager) return;
    if (!started_) {
        // Playing, with the clock put on the music (which follows its start).
        if (!manager->isGamePlaying() || !manager->GameTime() || manager->GameTime()->GetGameTime() < 0.1) return;
        started_ = true;
        Script(*manager);
    }
    auto& input = engine_.GetInput();
    const double upto = engine_.GetClock().Now() + engine::Engine::kDefaultDelta;
    for (; next_ < touches_.size() && touches_[next_].time <= upto; ++next_) {
        const auto& t = touches_[next_];
        if (t.down)
            input.QueueTouchDown(t.finger, t.at, t.time);
        else
            input.QueueTouchUp(t.finger, t.at, t.time);
    }
}

}  // namespace tn_test
