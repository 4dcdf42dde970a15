/*
 * Collects touch, mouse and key events in queues and turns them into per-frame state. The queue
 * methods only store an event; BeginFrame first ages the touches, then applies mouse, keys and
 * touches in that order and fires TouchChanged. The query methods read the result, and the
 * this-frame flags hold until the next BeginFrame. A ControlStateHistory registers its own address
 * with the system to receive button changes, and whichever of the two is destroyed first unhooks
 * itself from the other.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine::input {

InputAction* InputActionMap::AddAction(std::string name)
{
    // Actions are held by unique_ptr, so the returned pointer stays valid when the vector grows. A
    // name already in use is accepted, and FindAction then returns the one added first.
    actions_.push_back(std::make_unique<InputAction>(std::move(name), this));
    return actions_.back().get();
}

InputAction* InputActionMap::FindAction(const std::string& name) const
{
    for (auto& a : actions_)
        if (a->Name() == name) return a.get();
    return nullptr;
}

void InputActionMap::Enable()
{
    for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable()
{
    for (auto& a : actions_) a->Disable();
}

bool InputActionMap::IsEnabled() const
{
    // all_of is true for an empty range, so the separate test makes a map without actions count as
    // disabled.
    return !actions_.empty() && std::all_of(actions_.begin(), actions_.end(), [](auto& a) { return a->IsEnabled(); });
}

InputSystem::InputSystem()
    : touchscreen_(std::make_unique<InputDevice>("Touchscreen", DeviceKind::Touchscreen)),
      mouse_(std::make_unique<InputDevice>("Mouse", DeviceKind::Mouse)),
      keyboard_(std::make_unique<InputDevice>("Keyboard", DeviceKind::Keyboard))
{
    touchscreen_->added_ = true;
    mouse_->added_ = true;
    keyboard_->added_ = true;
}

InputSystem::~InputSystem()
{
    // Histories may outlive the system. Clearing input_ makes their later Dispose return before it
    // reaches the destroyed list.
    for (auto* h : histories_) {
        h->input_ = nullptr;
        h->recording_ = false;
    }
}

InputDevice* InputSystem::CurrentTouchscreen() const { return touchscreen_->added_ ? touchscreen_.get() : nullptr; }

void InputSystem::AddDevice(InputDevice* device)
{
    if (!device || device->added_) return;
    device->added_ = true;
    OnDeviceChange.Invoke(device, DeviceChange::Added);
}

void InputSystem::RemoveDevice(InputDevice* device)
{
    if (!device || !device->added_) return;
    device->added_ = false;
    // State held by the device is cleared before the event, so a listener already finds nothing
    // down.
    if (device->Kind() == DeviceKind::Touchscreen) touches_.clear();
    if (device->Kind() == DeviceKind::Mouse)
        for (int b = 0; b < kMouseButtons; ++b) mouseButtons_[b] = mouseDownThisFrame_[b] = false;
    if (device == keyboard_.get())
        for (int k = 0; k < kKeys; ++k) keys_[k] = keysDown_[k] = keysUp_[k] = false;
    OnDeviceChange.Invoke(device, DeviceChange::Removed);
}

InputActionMap* InputSystem::AddActionMap(std::string name)
{
    maps_.push_back(std::make_unique<InputActionMap>(std::move(name)));
    return maps_.back().get();
}

InputActionMap* InputSystem::FindActionMap(const std::string& name) const
{
    for (auto& m : maps_)
        if (m->Name() == name) return m.get();
    return nullptr;
}

std::vector<InputAction*> InputSystem::ListEnabledActions() const
{
    std::vector<InputAction*> out;
    for (auto& m : maps_)
        for (auto& a : m->Actions())
            if (a->IsEnabled()) out.push_back(a.get());
    return out;
}

void InputSystem::DisableAllEnabledActions()
{
    for (auto* a : ListEnabledActions()) a->Disable();
}

namespace {
bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
}  // namespace

const Touch* InputSystem::FindTouch(int fingerId) const
{
    // A finger that ended and pressed again within one frame has two entries. The one still down
    // wins, and an ended one is returned only when there is no such touch.
    const Touch* ended = nullptr;
    for (auto& t : touches_) {
        if (t.fingerId != fingerId) continue;
        if (!IsOver(t.phase)) return &t;
        if (!ended) ended = &t;
    }
    return ended;
}

void InputSystem::QueueTouchDown(int fingerId, Vec2 position, double time)
{
    queue_.push_back({fingerId, TouchPhase::Began, position, 0, time});
}
void InputSystem::QueueTouchMove(int fingerId, Vec2 position, double time)
{
    queue_.push_back({fingerId, TouchPhase::Moved, position, 0, time});
}
void InputSystem::QueueTouchUp(int fingerId, Vec2 position, double time)
{
    queue_.push_back({fingerId, TouchPhase::Ended, position, 0, time});
}

void InputSystem::QueueTap(Vec2 position, int fingerId)
{
    // The release waits one frame: the next BeginFrame applies the press and lowers the 1 to 0,
    // and the one after applies the release. A time of -1 makes both take the frame's time as
    // their stamp.
    queue_.push_back({fingerId, TouchPhase::Began, position, 0, -1});
    queue_.push_back({fingerId, TouchPhase::Ended, position, 1, -1});
}

void InputSystem::BeginFrame(double realtime)
{
    // Touches that ended last frame are gone; the others are still unless moved.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const Touch& t) { return IsOver(t.phase); }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }
    std::vector<Queued> later;
    std::vector<Queued> now;
    for (auto& q : queue_) {
        if (q.delayFrames > 0) {
            --q.delayFrames;
            later.push_back(q);
        } else {
            now.push_back(q);
        }
    }
    // queue_ is replaced before any touch event fires, so what a TouchChanged handler queues waits
    // for the next frame.
    queue_ = std::move(later);
    // Mouse and keys come before the touchscreen test, so they work without a screen, and touch
    // handlers see their state for this frame.
    ApplyMouse(realtime);
    ApplyKeys();
    if (!touchscreen_->added_) return;  // a removed screen reports nothing
    for (auto& q : now) {
        // A stamp from the device (before this frame), else the frame's time.
        const double stamp = q.time >= 0 && q.time <= realtime ? q.time : realtime;
        // The finger's touch that is still down. One that ended in this
        // frame stays listed till the next, and a new press of the same slot
        // in this frame is a touch of its own behind it.
        Touch* touch = nullptr;
        for (auto& t : touches_)
            if (t.fingerId == q.fingerId && !IsOver(t.phase)) touch = &t;
        if (q.phase == TouchPhase::Began) {
            if (touch) continue;  // that finger is already down
            touches_.push_back(Touch{q.fingerId, TouchPhase::Began, q.position, q.position, {}, stamp, stamp, {}});
            // Taken only after push_back, which may move the elements and leave older pointers
            // dangling.
            touch = &touches_.back();
        } else {
            if (!touch) continue;
            // The delta needs the old position, so it is set first: x going from 10 to 14 gives 4.
            touch->delta = q.position - touch->position;
            touch->position = q.position;
            touch->phase = q.phase;
            touch->time = stamp;
        }
        // The newest record goes in front, so the cut below drops the oldest.
        touch->history.insert(touch->history.begin(), TouchRecord{touch->phase, touch->position, touch->time});
        if (touch->history.size() > kTouchHistoryDepth) touch->history.resize(kTouchHistoryDepth);
        TouchChanged.Invoke(*touch);
    }
}

void InputSystem::ApplyMouse(double realtime)
{
    for (bool& d : mouseDownThisFrame_) d = false;
    // The queue is emptied before the mouse test, so events that arrive while the mouse is removed
    // are dropped, not replayed later.
    auto queued = std::move(mouseQueue_);
    mouseQueue_.clear();
    if (!mouse_->added_) return;
    for (auto& q : queued) {
        if (q.button < 0) {
            mousePosition_ = q.position;
            continue;
        }
        // A repeat of the current state is no change and leaves no record. A press and release in
        // one frame leave the button up but the down flag set, so the click is still seen.
        if (mouseButtons_[q.button] == q.pressed) continue;
        mouseButtons_[q.button] = q.pressed;
        if (q.pressed) mouseDownThisFrame_[q.button] = true;
        for (auto* h : histories_)
            if (h->button_ == q.button) h->Append(q.pressed, realtime);
    }
}

void InputSystem::QueueKey(Key key, bool pressed)
{
    // ApplyKeys indexes its arrays by key without a range test, so Count is turned away here.
    if (key != Key::Count) keyQueue_.emplace_back(key, pressed);
}

void InputSystem::ApplyKeys()
{
    for (int k = 0; k < kKeys; ++k) keysDown_[k] = keysUp_[k] = false;
    auto queued = std::move(keyQueue_);
    keyQueue_.clear();
    if (!keyboard_->added_) return;
    for (auto [key, pressed] : queued) {
        int k = static_cast<int>(key);
        if (keys_[k] == pressed) continue;
        keys_[k] = pressed;
        (pressed ? keysDown_ : keysUp_)[k] = true;
    }
}

bool InputSystem::IsKeyPressed(Key key) const
{
    int k = static_cast<int>(key);
    return k >= 0 && k < kKeys && keyboard_->added_ && keys_[k];
}

bool InputSystem::WasKeyPressedThisFrame(Key key) const
{
    int k = static_cast<int>(key);
    return k >= 0 && k < kKeys && keyboard_->added_ && keysDown_[k];
}

bool InputSystem::WasKeyReleasedThisFrame(Key key) const
{
    int k = static_cast<int>(key);
    return k >= 0 && k < kKeys && keyboard_->added_ && keysUp_[k];
}

bool InputSystem::IsMouseButtonPressed(int button) const
{
    return button >= 0 && button < kMouseButtons && mouse_->added_ && mouseButtons_[button];
}

bool InputSystem::WasMouseButtonPressedThisFrame(int button) const
{
    return button >= 0 && button < kMouseButtons && mouse_->added_ && mouseDownThisFrame_[button];
}

void InputSystem::SetApplicationFocus(bool focus)
{
    if (focus_ == focus) return;
    focus_ = focus;
    FocusChanged.Invoke(focus);
}

void InputSystem::QueueMouseMove(Vec2 position) { mouseQueue_.push_back({-1, false, position}); }

void InputSystem::QueueMouseButton(int button, bool pressed)
{
    // ApplyMouse indexes by button without a range test and reads a negative one as a move, so bad
    // numbers must stop here.
    if (button < 0 || button >= kMouseButtons) return;
    mouseQueue_.push_back({button, pressed, {}});
}

ControlStateHistory::ControlStateHistory(InputSystem* input, int button, size_t depth)
    : input_(input), button_(button), depth_(depth < 1 ? 1 : depth)
{
    // The system keeps the raw address, so this object must stay where it is until Dispose.
    if (input_) input_->histories_.push_back(this);
}

ControlStateHistory::~ControlStateHistory() { Dispose(); }

void ControlStateHistory::Dispose()
{
    // Calling this again is harmless: the second call, like one after the system is gone, finds
    // input_ null and returns.
    recording_ = false;
    if (!input_) return;
    auto& list = input_->histories_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    input_ = nullptr;
}

void ControlStateHistory::Append(bool pressed, double time)
{
    if (!recording_) return;
    records_.push_back({pressed, time});
    // One record is added at a time, so erasing one keeps the limit: with a depth of 2 the third
    // record pushes out the first.
    if (records_.size() > depth_) records_.erase(records_.begin());
}

}  // namespace engine::input
