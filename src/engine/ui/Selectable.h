#pragma once
// Controls that take touches: the Selectable base, Button and Toggle.
//
// A control is interactable when its own flag is set and no CanvasGroup above
// it says otherwise. A control that is not interactable still lies where it
// is drawn: its image keeps swallowing taps, it only does not react.
//
//   button->OnClick().Add([] { ... });           // a listener
//   co_await button->WaitForClick(token);        // the next click
//
// Clicks come from taps through the EventSystem (a release over the control
// it was pressed on). Click() is the programmatic press, for code that must
// act as if the control had been tapped.

#include <vector>

#include "engine/core/Event.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Its flag, its canvas groups, and active and enabled.
    bool IsInteractable() const;
    // True between a press on it and the release.
    bool IsPressed() const { return pressed_; }
    // The graphic that shows the control (its image); may be empty.
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void OnDisable() override { pressed_ = false; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    // Listeners run in the order they were added (Clear removes them all).
    Event<>& OnClick() { return onClick_; }
    // Raises OnClick when the button is interactable.
    void Click();
    // Finishes at the next click. A cancelled token ends it with
    // OperationCanceled, and so does the button's destruction.
    Task<void> WaitForClick(CancellationToken token = {});

    void OnPointerClick(const PointerEventData& data) override;

private:
    Event<> onClick_;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // In a group, turning this toggle on turns the group's others off.
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    bool IsOn() const { return isOn_; }
    // Raises OnValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Event<bool>& OnValueChanged() { return onValueChanged_; }
    // The check mark, shown while the toggle is on; may be empty.
    Graphic* CheckGraphic() const { return check_.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& data) override;

private:
    void Apply(bool value, bool notify);

    bool isOn_ = false;
    Event<bool> onValueChanged_;
    Ref<Graphic> check_;
    Ref<ToggleGroup> group_;
};

// At most one of its toggles is on. With allowSwitchOff off, the last toggle
// on cannot be turned off: a tap on it (or SetIsOn(false)) leaves it on and
// reports the value on again.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }
    bool AnyTogglesOn() const;

private:
    friend class Toggle;
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    void TurnOthersOff(Toggle* on);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
