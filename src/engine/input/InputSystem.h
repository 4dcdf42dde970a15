#pragma once
// InputSystem: devices, actions and action maps, and the touches of the
// touch screen.
//
// Tests and the window backend inject input before a frame
// (QueueTouch / QueueMouse / QueueKey); the engine applies the queue at the
// start of the next frame, so every component of that frame sees the same
// touches and keys.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine::input {

enum class DeviceKind {
    Touchscreen,  // the phone's screen
    Mouse,        // fallback for the editor and the window
    Keyboard,
};

enum class DeviceChange {
    Added,
    Removed,
};

class InputDevice {
public:
    InputDevice(std::string name, DeviceKind kind) : name_(std::move(name)), kind_(kind) {}
    const std::string& Name() const { return name_; }
    DeviceKind Kind() const { return kind_; }
    bool IsAdded() const { return added_; }

private:
    friend class InputSystem;
    std::string name_;
    DeviceKind kind_;
    bool added_ = false;
};

// The keys the game reads; the window backend maps the physical keys onto them.
enum class Key {
    Tab,         // tab
    LeftShift,   // left shift
    RightShift,  // right shift
    Return,      // return or keypad enter
    Escape,      // escape
    Backspace,   // backspace
    Space,       // space bar
    UpArrow,     // cursor up
    DownArrow,   // cursor down
    LeftArrow,   // cursor left
    RightArrow,  // cursor right
    Count,       // the number of keys
};

class InputActionMap;

class InputAction {
public:
    InputAction(std::string name, InputActionMap* map) : name_(std::move(name)), map_(map) {}
    const std::string& Name() const { return name_; }
    InputActionMap* ActionMap() const { return map_; }
    bool IsEnabled() const { return enabled_; }
    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }

private:
    std::string name_;
    InputActionMap* map_;
    bool enabled_ = false;
};

class InputActionMap {
public:
    explicit InputActionMap(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    InputAction* AddAction(std::string name);
    InputAction* FindAction(const std::string& name) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
    void Enable();
    void Disable();
    // True when every action of the map is enabled.
    bool IsEnabled() const;

private:
    std::string name_;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

enum class TouchPhase {
    None,        // no touch
    Began,       // put down this frame
    Moved,       // moved since the last frame
    Stationary,  // held still
    Ended,       // lifted this frame
    Canceled,    // taken away by the system
};

// One record of a touch: its phase and position at a change.
struct TouchRecord {
    TouchPhase phase = TouchPhase::None;
    Vec2 position;
    double time = 0;  // realtime since start
};

struct Touch {
    // The finger's index: the slot the screen gives each simultaneous touch.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::None;
    Vec2 startPosition;
    Vec2 position;
    Vec2 delta;
    double startTime = 0;  // realtime since start
    double time = 0;       // realtime of the last change
    // The records of this touch, newest first, the current one included; a
    // still frame adds none. At most kTouchHistoryDepth are kept.
    std::vector<TouchRecord> history;
};

inline constexpr size_t kTouchHistoryDepth = 8;

// The last state changes of one control (a mouse button), oldest first,
// recorded while recording is on. Depth: how many are kept.
class ControlStateHistory {
public:
    struct Record {
        bool pressed = false;
        double time = 0;
    };
    ControlStateHistory(class InputSystem* input, int button, size_t depth);
    ~ControlStateHistory();
    ControlStateHistory(const ControlStateHistory&) = delete;
    ControlStateHistory& operator=(const ControlStateHistory&) = delete;

    int Button() const { return button_; }
    const std::vector<Record>& Records() const { return records_; }
    size_t Count() const { return records_.size(); }
    void Clear() { records_.clear(); }
    bool IsRecording() const { return recording_; }
    void StartRecording() { recording_ = input_ != nullptr; }
    void StopRecording() { recording_ = false; }
    // Stops and lets go of the input system; the history records nothing more.
    void Dispose();

private:
    friend class InputSystem;
    void Append(bool pressed, double time);

    class InputSystem* input_;
    int button_;
    size_t depth_;
    bool recording_ = false;
    std::vector<Record> records_;
};

class InputSystem {
public:
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /* DEVICES */
    // The touch screen the system knows (added or not); created with the system.
    InputDevice* Touchscreen() const { return touchscreen_.get(); }
    InputDevice* Mouse() const { return mouse_.get(); }
    InputDevice* Keyboard() const { return keyboard_.get(); }
    // The touch screen when it is added, else nullptr (what "current" means).
    InputDevice* CurrentTouchscreen() const;
    void AddDevice(InputDevice* device);
    void RemoveDevice(InputDevice* device);
    Event<InputDevice*, DeviceChange> OnDeviceChange;

    /* ACTIONS */
    InputActionMap* AddActionMap(std::string name);
    InputActionMap* FindActionMap(const std::string& name) const;
    std::vector<InputAction*> ListEnabledActions() const;
    void DisableAllEnabledActions();

    /* TOUCH */
    // The per-finger touch interface (off until switched on).
    bool IsEnhancedTouchEnabled() const { return enhancedTouch_; }
    void SetEnhancedTouchEnabled(bool enabled) { enhancedTouch_ = enabled; }
    // Touches of this frame (ended ones stay for the frame they ended in), in
    // the order they were put down. A finger slot lifted and pressed again in
    // one frame lists both: the ended touch, then the new one.
    const std::vector<Touch>& Touches() const { return touches_; }
    // The finger's touch that is down, else the one that ended this frame.
    const Touch* FindTouch(int fingerId) const;

    /* MOUSE (buttons 0 left, 1 right, 2 middle) */
    static constexpr int kMouseButtons = 3;
    // Present while the mouse device is added.
    bool IsMousePresent() const { return mouse_->added_; }
    Vec2 MousePosition() const { return mousePosition_; }
    bool IsMouseButtonPressed(int button) const;
    // The button went down in this frame.
    bool WasMouseButtonPressedThisFrame(int button) const;

    /* KEYBOARD (state as of this frame; nothing while the keyboard is removed) */
    bool IsKeyPressed(Key key) const;
    // The key went down in this frame, or up in this frame.
    bool WasKeyPressedThisFrame(Key key) const;
    bool WasKeyReleasedThisFrame(Key key) const;

    /* DEVICE KIND AND FOCUS */
    // A phone or tablet (touch input) rather than a machine with a mouse.
    bool IsHandheld() const { return handheld_; }
    void SetHandheld(bool handheld) { handheld_ = handheld; }
    bool HasFocus() const { return focus_; }
    // Raises FocusChanged when the focus changes.
    void SetApplicationFocus(bool focus);
    Event<bool> FocusChanged;

    /* INJECTION (before a frame) */
    void QueueMouseMove(Vec2 position);
    void QueueMouseButton(int button, bool pressed);
    // A key going down or up (a repeat of the same state changes nothing).
    void QueueKey(Key key, bool pressed);
    // `time`: when the device saw the change (realtime since start, at or
    // before the frame that applies it); negative: the frame's own time.
    void QueueTouchDown(int fingerId, Vec2 position, double time = -1);
    void QueueTouchMove(int fingerId, Vec2 position, double time = -1);
    void QueueTouchUp(int fingerId, Vec2 position, double time = -1);
    // A tap: down now, up one frame later.
    void QueueTap(Vec2 position, int fingerId = 0);
    // Applies the queue: the engine calls this at the start of each frame.
    void BeginFrame(double realtime);
    // Events as they were applied, for pointer dispatch: (fingerId, phase, position).
    Event<const Touch&> TouchChanged;

private:
    friend class ControlStateHistory;
    void ApplyMouse(double realtime);
    void ApplyKeys();
    static constexpr int kKeys = static_cast<int>(Key::Count);
    struct QueuedMouse {
        int button;  // -1: a move
        bool pressed;
        Vec2 position;
    };
    struct Queued {
        int fingerId;
        TouchPhase phase;
        Vec2 position;
        int delayFrames;
        double time = -1;  // the device's stamp; negative: the frame's time
    };
    std::unique_ptr<InputDevice> touchscreen_;
    std::unique_ptr<InputDevice> mouse_;
    std::unique_ptr<InputDevice> keyboard_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    bool enhancedTouch_ = false;
    std::vector<Touch> touches_;
    std::vector<Queued> queue_;
    std::vector<QueuedMouse> mouseQueue_;
    Vec2 mousePosition_;
    bool mouseButtons_[kMouseButtons] = {};
    bool mouseDownThisFrame_[kMouseButtons] = {};
    std::vector<std::pair<Key, bool>> keyQueue_;
    bool keys_[kKeys] = {};
    bool keysDown_[kKeys] = {};
    bool keysUp_[kKeys] = {};
    std::vector<ControlStateHistory*> histories_;
    bool handheld_ = true;
    bool focus_ = true;
};

}  // namespace engine::input
