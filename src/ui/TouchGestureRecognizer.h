#pragma once
// TouchGestureRecognizer: per-finger Pressed, LongPress, Dragged and Released
// from the touch screen, or from the three mouse buttons on a machine that is
// not a handheld (the button number stands in for the finger index).
//
// The press that starts an input sequence (nothing held before it) is tested
// against the canvas UI; when it lands on a UI element, every event stays
// silent until all fingers and buttons are up again. Presses during a running
// sequence are not tested. LongPress is raised every frame while a finger is
// held, once for each Began or Moved record in its touch history.

#include <array>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine::input {
class ControlStateHistory;
class InputDevice;
enum class DeviceChange;
}  // namespace engine::input

namespace engine::ui {
class Text;
}

// (finger index, time in seconds since start, screen position in pixels with z 0)
using GestureEvent = engine::Event<int, double, engine::Vec3>;

class TouchGestureRecognizer : public engine::Component {
public:
    static constexpr int maxmMouseType = 3;

    TouchGestureRecognizer();
    ~TouchGestureRecognizer() override;

    GestureEvent Pressed;
    GestureEvent LongPress;
    GestureEvent Dragged;
    GestureEvent Released;

    bool UseMouse() const { return useMouse; }
    void SetUseMouse(bool value) { useMouse = value; }
    bool UseTouch() const { return useTouch; }
    void SetUseTouch(bool value) { useTouch = value; }

    // True when a UI raycast target lies at the screen point.
    bool UIJudgment(float x, float y);
    // Frees every finger slot and ends the sequence.
    void ResetData();
    // Released for every finger whose slot is taken, at (0, 0, 0) and the
    // real-time clock; the slots stay taken until ResetData.
    void ForcedInputRelease();
    // The device-change handler: a removal releases and resets.
    void ForcedInputRelease(engine::input::InputDevice* device, engine::input::DeviceChange change);

    /* SETTINGS (set by the scene's builder before the object wakes) */
    int numberOfFingers = 10;
    bool useUIJudgement = true;

    /* STATE (read by tests and the debug panel) */
    bool InputFlag() const { return inputFlag; }
    bool UiJudgmentFlag() const { return uiJudgmentFlag; }
    const std::vector<int>& TouchId() const { return touchId; }
    int TouchIdCount() const { return touchIdCount; }
    bool HasMouseRecords() const { return mouseRecords[0] != nullptr; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void MouseStep();
    void MouseButtonStep(int b);
    void TouchStep();
    void OnFocus(bool focus);
    bool Muted() const { return uiJudgmentFlag; }
    static double Now();

    std::array<std::unique_ptr<engine::input::ControlStateHistory>, maxmMouseType> mouseRecords;
    bool useMouse = false;
    bool useTouch = true;
    bool inputFlag = false;
    bool uiJudgmentFlag = false;
    std::vector<engine::ui::RaycastResult> raycastResults;
    std::array<bool, maxmMouseType> mouseInputFlag{};
    std::vector<int> touchId;
    int touchIdCount = 0;
    engine::Vec2 draggedMousePos;
    std::vector<engine::Vec2> draggedTouchPos;
    int deviceHandler_ = 0;
    int focusHandler_ = 0;
};

// A debug panel: the last event of each finger, in three lines.
class InputControl : public engine::Component {
public:
    engine::Ref<TouchGestureRecognizer> inputManager;
    bool usePressed = true;
    bool useLongPress = true;
    bool useDragged = true;
    bool useOnReleased = true;
    engine::Ref<engine::SceneObject> debugTexts;
    std::vector<engine::Ref<engine::ui::Text>> text = std::vector<engine::Ref<engine::ui::Text>>(10);

    // "FingerIndex = i\nTime = t\nPos = (x, y, z)"
    static std::string Format(int finger, double time, engine::Vec3 pos);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(int finger, double time, engine::Vec3 pos);
    std::vector<std::pair<GestureEvent*, int>> handlers_;
};
