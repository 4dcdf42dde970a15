#include "support/game/LessonSwipes.h"

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "live/GameTime.h"
#include "live/MusicScoreTime.h"
#include "training/MiniGameManager.h"

namespace tn_test {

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
