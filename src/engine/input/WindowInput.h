#pragma once
// WindowInput: the window's events (SDL's event queue) become the engine's
// input, queued before the next frame as the injection API queues it:
//   - the left mouse button is finger 0 (and the mouse device's button 0);
//     the mouse's other buttons and its moves go to the mouse device;
//   - touch screen fingers are touches of their own, numbered from the lowest
//     free slot; the mouse events SDL makes up from touches are ignored;
//   - typed text and the input method's composition go to the focused
//     ui::InputField (backspace deletes, return ends the editing), and text
//     input is on only while a field is focused;
//   - focus changes reach InputSystem::SetApplicationFocus;
//   - closing the window (or quitting) sets CloseRequested().
// Touches (the left button's too) carry their event's own time on the game's
// clock: the event's age by SDL's timestamp, taken back from the clock's
// now, so a press is judged when the finger came down, not when the frame
// read it.
// Points arrive in the frame's pixels (top-left origin; the renderer makes
// SDL map window points onto the frame) and become Screen points
// (lower-left origin).
//
//   engine::input::WindowInput events(engine.GetInput());
//   while (!events.CloseRequested()) { events.Pump(); engine.Step(); }
//
// It works without a window too: events pushed into SDL's queue (tests) are
// read the same way. This header stays free of SDL.

#include <map>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/time/Time.h"

namespace engine::input {

class InputSystem;

class WindowInput {
public:
    // `clock`: the game's real-time clock; without one, touches take the
    // time of the frame that applies them.
    explicit WindowInput(InputSystem& input, const Clock* clock = nullptr);
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // Reads every waiting event.
    void Pump();
    // The window was closed or the application asked to quit.
    bool CloseRequested() const { return closeRequested_; }
    // The window's drawable size changed (pixels).
    Event<int, int> Resized;
    // The window must be shown again: uncovered, shown or restored, or the
    // renderer's pictures were lost.
    Event<> Exposed;

private:
    Vec2 ToScreen(float x, float y) const;
    int FreeSlot() const;
    // The game-clock time of an event with SDL timestamp `timestamp`.
    double EventTime(unsigned timestamp) const;
    void UpdateTextInput();

    InputSystem& input_;
    const Clock* clock_;
    double pumpNow_ = 0;        // the clock when the pump began
    unsigned pumpTicks_ = 0;    // SDL's milliseconds then
    bool closeRequested_ = false;
    bool mouseDown_ = false;
    bool textInput_ = false;
    std::map<long long, int> fingers_;  // SDL's finger id -> our slot
};

}  // namespace engine::input
