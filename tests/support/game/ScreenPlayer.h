#pragma once
// ScreenPlayer: a test's player of the running game. It knows the game only
// as a person holding the phone does: it reads what is drawn from the scene
// tree (texts, and the controls with their labels and rectangles) and it taps
// screen points through the input system, so every touch goes through the hit
// test and the event system as a finger's would. It never calls a screen's
// code.
//
//   tn_test::ScreenPlayer player(Eng());
//   ASSERT_TRUE(player.WaitForText("利用規約"));
//   ASSERT_TRUE(player.Tap("同意する")) << player.Describe();
//
// A control is an object with a pointer handler (a button, a toggle, a
// slider, a tap area) whose rectangle is drawn; it is named by its object's
// name ("Row/Button": a Button inside a Row) or by its label (the drawn
// texts inside it). It can be tapped when it
// is interactable and the hit test at its centre reaches it, that is nothing
// (a touch block, a dialog) lies over it there.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace tn_test {

class ScreenPlayer {
public:
    struct Control {
        engine::SceneObject* object = nullptr;
        engine::Rect rect;      // on the screen, in pixels from the lower-left corner
        std::string label;      // its drawn texts, joined by " "
        bool reachable = false; // interactable, and a tap at its centre lands on it
    };

    explicit ScreenPlayer(engine::Engine& engine) : engine_(engine) {}

    /* READING */
    // The texts drawn now, in drawing order.
    std::vector<std::string> Texts() const;
    // Some drawn text contains `text`.
    bool Shows(std::string_view text) const;
    // The controls drawn now, in drawing order.
    std::vector<Control> Controls() const;
    // The topmost drawn control named `text` (object name, or label equal to
    // it or containing it); reachable ones are preferred.
    std::optional<Control> Find(std::string_view text) const;
    // The drawn text of the topmost object of that name (a header's value,
    // a window's count); nothing when no such text is drawn.
    std::optional<std::string> TextOf(std::string_view objectName) const;
    // Texts and controls, one a line, for a failure message.
    std::string Describe() const;

    /* WAITING (frames of the engine, bounded) */
    // Called once a frame while the player waits: a window that may come up
    // at any time (an error window) is answered there, with QueueTap.
    void WhileWaiting(std::function<void()> watch) { watch_ = std::move(watch); }
    // The watch, once (for a wait of the test's own).
    void Look() const
    {
        if (watch_) watch_();
    }
    bool WaitForText(std::string_view text, int maxFrames = 3000);
    bool WaitUntilTappable(std::string_view control, int maxFrames = 3000);

    /* TOUCHING */
    // Waits until the control can be tapped, taps its centre and lets the
    // frames of the tap pass. False when it never became tappable.
    bool Tap(std::string_view control, int maxFrames = 3000);
    // A tap at a screen point, whatever is there.
    void TapAt(engine::Vec2 point);
    // Text typed on the keyboard, as the window backend hands it over: into
    // the field that is being edited. False when no field is.
    bool Type(std::string_view text);
    // The backspace key, `times` times, on the edited field.
    bool Backspace(int times = 1);
    // A press at `from`, moved to `to` over `frames` frames, released there.
    void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 10);

    // A tap at a screen point, taken by the coming frames.
    void QueueTap(engine::Vec2 point);

private:
    bool Watched(bool condition) const;

    engine::Engine& engine_;
    std::function<void()> watch_;
};

}  // namespace tn_test
