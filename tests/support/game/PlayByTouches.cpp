#include "support/game/PlayByTouches.h"

#include <algorithm>
#include <cmath>
#include "engine/ui/EventSystem.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Screen.h"
#include "live/GameTime.h"
#include "live/LiveManager.h"
#include "live/MusicScoreTime.h"
#include "training/MiniGameManager.h"

namespace tn_test {

ChartTouches::ChartTouches(LiveManager& manager)
{
    // The notes' times count from the song's start on the game's clock.
    const double outside = manager.GameTime()->GetTotalTimeOutSideGame();
    const auto& chart = manager.Chart().notes;
    const float width = static_cast<float>(engine::ui::Screen::Width());
    const float y = static_cast<float>(engine::ui::Screen::Height()) * 400.0f / 1920.0f;  // below the UI
    for (size_t i = 0; i < chart.size(); ++i) {
        const auto& n = chart[i];
        const double t =
            (std::floor(outside * 1000) + manager.NotesTime().GetNoteTimeMill(static_cast<int>(i)) + 0.5) / 1000;
        const int finger = n.Lane == 1 ? 1 : 0;
        const engine::Vec2 at{n.Lane == 1 ? width * 0.75f : width * 0.25f, y};
        const bool holdEnd = n.Type == Cats::LiveNoteType::Hold && n.Prev >= 0;
        const bool holdStart = n.Type == Cats::LiveNoteType::Hold && n.Next >= 0;
        if (!holdEnd) touches_.push_back({t, finger, true, at});
        if (!holdStart) touches_.push_back({holdEnd ? t : t + 0.03, finger, false, at});
    }
    std::stable_sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.time < b.time; });
}

void ChartTouches::QueueUpTo(double upto, engine::input::InputSystem& input)
{
    for (; next_ < touches_.size() && touches_[next_].time <= upto; ++next_) {
        const Touch& t = touches_[next_];
        if (t.down)
            input.QueueTouchDown(t.finger, t.position, t.time);
        else
            input.QueueTouchUp(t.finger, t.position, t.time);
    }
}

LessonSwipes::LessonSwipes(MiniGameManager& manager) : manager_(&manager)
{
    // A note of the dance part repeats the move of the lesson note before it.
    for (int i = 0; i < manager.GetMaxNoteCount(); ++i) {
        const auto note = manager.GetGameNote(i);
        angles_.push_back(note.Flag1 ? manager.GetGameNote(note.Prev).Angle : note.Angle);
    }
}

// Where a player swipes: the first of a few places down the middle of the
// screen that nothing drawn there takes for its own (a press there would
// go to it, not to the game).
engine::Vec2 LessonSwipes::FreePlace()
{
    const engine::Vec2 screen = engine::ui::Screen::Size();
    for (float y : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f})
        for (float x : {0.5f, 0.25f, 0.75f}) {
            const engine::Vec2 at{screen.x * x, screen.y * y};
            if (engine::ui::RaycastAll(at).empty()) return at;
        }
    return screen * 0.5f;
}

void LessonSwipes::Step(engine::input::InputSystem& input)
{
    constexpr int kFinger = 0;
    switch (phase_) {
    case 0: {
        auto* manager = manager_.Get();
        auto* clock = manager ? manager->GetGameTime() : nullptr;
        if (next_ >= angles_.size() || !clock ||
            clock->GetCurrentGameTime() < manager->NotesTime().GetNoteTime(static_cast<int>(next_)))
            return;
        // Two centimetres on the screen's density (a screen that gives none: 300 px).
        const float dpi = engine::ui::Screen::Dpi();
        const float length = dpi > 0 ? 2 * dpi / 2.54f : 300.0f;
        const float radians = static_cast<float>(angles_[next_]) * 3.14159265f / 180;
        from_ = FreePlace();
        to_ = from_ + engine::Vec2{std::sin(radians), std::cos(radians)} * length;
        ++next_;
        input.QueueTouchDown(kFinger, from_);
        phase_ = 1;
        return;
    }
    case 1:
        input.QueueTouchMove(kFinger, to_);
        phase_ = 2;
        return;
    default:
        input.QueueTouchUp(kFinger, to_);
        phase_ = 0;
        return;
    }
}

}  // namespace tn_test
