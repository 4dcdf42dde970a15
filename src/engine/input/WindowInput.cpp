/*
 * Drains SDL's event queue and sorts each event by destination. Mouse, key and touch changes are
 * queued on InputSystem and wait for its next BeginFrame, while focus changes, typed text and the
 * Resized and Exposed events take effect during the pump itself. Fingers and the left mouse button
 * share one set of touch slots, tracked by fingers_ and mouseDown_ together. Pump must therefore
 * run before the frame that should see the input, and it notes the clock first because the touch
 * times are worked out from that reading.
 */
#include "engine/input/WindowInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"

namespace engine::input {

namespace {

// Looked up afresh for each event, since an earlier event of the same pump may have ended the
// editing. Null when there is no event system, no selection, no InputField on it, or a field that
// is not focused.
ui::InputField* FocusedField()
{
    auto* events = ui::EventSystem::Current();
    auto* selected = events ? events->SelectedObject() : nullptr;
    auto* field = selected ? selected->GetComponent<ui::InputField>() : nullptr;
    return field && field->IsFocused() ? field : nullptr;
}

// The game's key of a physical key; Key::Count for one the game does not read.
Key KeyOf(SDL_Scancode code)
{
    switch (code) {
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    default: return Key::Count;
    }
}

}  // namespace

WindowInput::WindowInput(InputSystem& input, const Clock* clock) : input_(input), clock_(clock)
{
    // SDL counts these initialisations, so the destructor's matching quit leaves the events
    // subsystem running for other users.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();  // on only while a field is focused
}

WindowInput::~WindowInput() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

// Flips y only: with a screen height of 1080, a point at y 100 from the top becomes 980 from the
// bottom.
Vec2 WindowInput::ToScreen(float x, float y) const
{
    return {x, static_cast<float>(ui::Screen::Height()) - y};
}

// Slot 0 counts as used while the left button holds it. With the button down and fingers in 1 and
// 3, the result is 2.
int WindowInput::FreeSlot() const
{
    for (int slot = 0;; ++slot) {
        bool used = slot == 0 && mouseDown_;
        for (auto& [id, s] : fingers_) used = used || s == slot;
        if (!used) return slot;
    }
}

// With the pump begun at 8000 ms and 12.5 s on the clock, an event stamped 7980 gets 12.48. An
// event stamped after the pump began has a negative age, which counts as 0, so no time lies past
// pumpNow_. The outer clamp keeps the result from going negative, which the queue would take as
// "no stamp".
double WindowInput::EventTime(unsigned timestamp) const
{
    if (!clock_) return -1;
    // SDL's milliseconds wrap after 49 days: the difference stays right.
    const auto age = static_cast<int32_t>(pumpTicks_ - static_cast<Uint32>(timestamp));
    return std::max(0.0, pumpNow_ - std::max<int32_t>(age, 0) / 1000.0);
}

void WindowInput::UpdateTextInput()
{
    // Leaves textInput_ untouched without video, so the switch is still made once video is up.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    bool wanted = FocusedField() != nullptr;
    if (wanted == textInput_) return;
    textInput_ = wanted;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void WindowInput::Pump()
{
    pumpTicks_ = SDL_GetTicks();
    pumpNow_ = clock_ ? clock_->Now() : 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: Exposed.Invoke(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_.SetApplicationFocus(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.SetApplicationFocus(false);
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                     e.window.event == SDL_WINDOWEVENT_RESTORED)
                Exposed.Invoke();
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = e.window.data1, h = e.window.data2;
                // The event carries window units, which differ from pixels on a high-density
                // display. When no window has that id, the event's own numbers stand.
                if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) SDL_GetWindowSizeInPixels(window, &w, &h);
                Resized.Invoke(w, h);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input_.QueueMouseMove(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            if (mouseDown_)
                input_.QueueTouchMove(0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                                      EventTime(e.motion.timestamp));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 at = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // SDL numbers the buttons left, middle, right; the engine wants left, right, middle.
            // Further buttons become -1 and are dropped.
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (button < 0) break;
            // The position is queued ahead of the button, so a click with no motion before it
            // still has its own place.
            input_.QueueMouseMove(at);
            input_.QueueMouseButton(button, down);
            // A release whose press was refused a touch finds mouseDown_ already false and stops
            // here, so no touch ends that never began.
            if (button != 0 || down == mouseDown_) break;
            if (down) {
                bool taken = false;
                for (auto& [id, s] : fingers_) taken = taken || s == 0;
                if (taken) break;  // a finger holds slot 0: the mouse stays a mouse
                // From now on FreeSlot passes over 0, so a finger landing during the press gets
                // slot 1 or higher.
                mouseDown_ = true;
                input_.QueueTouchDown(0, at, EventTime(e.button.timestamp));
            } else {
                mouseDown_ = false;
                input_.QueueTouchUp(0, at, EventTime(e.button.timestamp));
            }
            break;
        }
        case SDL_FINGERDOWN: {
            int slot = FreeSlot();
            fingers_[static_cast<long long>(e.tfinger.fingerId)] = slot;
            // SDL gives finger positions as fractions of the window: 0.5 on a width of 1920 is
            // 960.
            input_.QueueTouchDown(slot,
                                  ToScreen(e.tfinger.x * static_cast<float>(ui::Screen::Width()),
                                           e.tfinger.y * static_cast<float>(ui::Screen::Height())),
                                  EventTime(e.tfinger.timestamp));
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(static_cast<long long>(e.tfinger.fingerId));
            // A finger whose press was not seen here has no slot, so its moves and lift are
            // dropped.
            if (it == fingers_.end()) break;
            Vec2 at = ToScreen(e.tfinger.x * static_cast<float>(ui::Screen::Width()),
                               e.tfinger.y * static_cast<float>(ui::Screen::Height()));
            if (e.type == SDL_FINGERMOTION) {
                input_.QueueTouchMove(it->second, at, EventTime(e.tfinger.timestamp));
            } else {
                input_.QueueTouchUp(it->second, at, EventTime(e.tfinger.timestamp));
                // Erased only after its slot was read; the slot is then free for the next press,
                // even in this pump.
                fingers_.erase(it);
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (auto* field = FocusedField()) field->Type(e.text.text);
            break;
        case SDL_TEXTEDITING:
            if (auto* field = FocusedField()) field->SetComposition(e.edit.text);
            break;
        case SDL_KEYUP: input_.QueueKey(KeyOf(e.key.keysym.scancode), false); break;
        case SDL_KEYDOWN:
            // Repeats are kept from the game's keys but still reach the field below, so a held
            // backspace goes on deleting.
            if (!e.key.repeat) input_.QueueKey(KeyOf(e.key.keysym.scancode), true);
            if (auto* field = FocusedField()) {
                SDL_Keycode key = e.key.keysym.sym;
                // While a composition is open, backspace belongs to the input method and must not
                // eat committed text.
                if (key == SDLK_BACKSPACE && field->Composition().empty()) field->Backspace();
                else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) field->DeactivateInputField();
            }
            break;
        default: break;
        }
    }
    // Done after the loop, so a field closed by return in this pump already counts.
    UpdateTextInput();
}

}  // namespace engine::input
