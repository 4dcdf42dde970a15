#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine::input {

InputAction* InputActionMap::AddAction(std::string name)
{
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
    return !actions_.empty() && std::all_of(actions_.begin(), actions_.end(), [](auto& a) { return a->IsEnabled(); });
}

InputSystem::InputSystem()
    : touchscreen_(std::make_unique<InputDevice>("Touchscreen", DeviceKind::Touchscreen)),
      mouse_(std::make_unique<InputDevice>("Mouse", DeviceKind::Mouse))
{
    touchscreen_->added_ = true;
    mouse_->added_ = true;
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
    if (device->Kind() == DeviceKind::Touchscreen) touches_.clear();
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

const Touch* InputSystem::FindTouch(int fingerId) const
{
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputSystem::QueueTouchDown(int fingerId, Vec2 position) { queue_.push_back({fingerId, TouchPhase::Began, position, 0}); }
void InputSystem::QueueTouchMove(int fingerId, Vec2 position) { queue_.push_back({fingerId, TouchPhase::Moved, position, 0}); }
void InputSystem::QueueTouchUp(int fingerId, Vec2 position) { queue_.push_back({fingerId, TouchPhase::Ended, position, 0}); }

void InputSystem::QueueTap(Vec2 position, int fingerId)
{
    queue_.push_back({fingerId, TouchPhase::Began, position, 0});
    queue_.push_back({fingerId, TouchPhase::Ended, position, 1});
}

void InputSystem::BeginFrame(double realtime)
{
    // Touches that ended last frame are gone; the others are still unless moved.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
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
    queue_ = std::move(later);
    if (!touchscreen_->added_) return;  // a removed screen reports nothing
    for (auto& q : now) {
        Touch* touch = nullptr;
        for (auto& t : touches_)
            if (t.fingerId == q.fingerId) touch = &t;
        if (q.phase == TouchPhase::Began) {
            if (touch) continue;  // that finger is already down
            touches_.push_back(Touch{q.fingerId, TouchPhase::Began, q.position, q.position, {}, realtime, realtime});
            touch = &touches_.back();
        } else {
            if (!touch) continue;
            touch->delta = q.position - touch->position;
            touch->position = q.position;
            touch->phase = q.phase;
            touch->time = realtime;
        }
        TouchChanged.Invoke(*touch);
    }
}

}  // namespace engine::input
