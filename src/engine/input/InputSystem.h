#pragma once
// InputSystem: devices, actions and action maps, and the touches of the
// touch screen.
//
// Tests and the window backend inject input before a frame
// (QueueTouch / QueueMouse); the engine applies the queue at the start of the
// next frame, so every component of that frame sees the same touches.

#include <memory>
#include <string>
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

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::None;
    Vec2 startPosition;
    Vec2 position;
    Vec2 delta;
    double startTime = 0;  // realtime since start
    double time = 0;       // realtime of the last change
};

class InputSystem {
public:
    InputSystem();

    /* DEVICES */
    // The touch screen the system knows (added or not); created with the system.
    InputDevice* Touchscreen() const { return touchscreen_.get(); }
    InputDevice* Mouse() const { return mouse_.get(); }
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
    // Touches of this frame (ended ones stay for the frame they ended in).
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;

    /* INJECTION (before a frame) */
    void QueueTouchDown(int fingerId, Vec2 position);
    void QueueTouchMove(int fingerId, Vec2 position);
    void QueueTouchUp(int fingerId, Vec2 position);
    // A tap: down now, up one frame later.
    void QueueTap(Vec2 position, int fingerId = 0);
    // Applies the queue: the engine calls this at the start of each frame.
    void BeginFrame(double realtime);
    // Events as they were applied, for pointer dispatch: (fingerId, phase, position).
    Event<const Touch&> TouchChanged;

private:
    struct Queued {
        int fingerId;
        TouchPhase phase;
        Vec2 position;
        int delayFrames;
    };
    std::unique_ptr<InputDevice> touchscreen_;
    std::unique_ptr<InputDevice> mouse_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    bool enhancedTouch_ = false;
    std::vector<Touch> touches_;
    std::vector<Queued> queue_;
};

}  // namespace engine::input
