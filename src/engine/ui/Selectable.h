#pragma once
// Controls that take touches: the Selectable base, Button and Toggle.
//
// A control is interactable when its own flag is set and no CanvasGroup above
// it says otherwise. A control that is not interactable still lies where it
// is drawn: its image keeps swallowing taps, it only does not react.
//
// A control whose own flag is off shows it: with its transition ColorTint (the
// default) the renderer draws its target graphic and everything beneath the
// control (its caption, its icons) multiplied by the disabled colour. A
// control without a target graphic (a gauge that only shows a value) keeps its
// look, and so does one set to Transition::None (a selected tab, whose look
// components say that it is selected).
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
    enum class Transition {
        None,       // the control's graphics keep their colours
        ColorTint,  // drawn in the disabled colour while the flag is off
    };
    // Unity's grey at half alpha: dimmed and see-through, its caption still legible.
    static constexpr Color kDisabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Its flag, its canvas groups, and active and enabled.
    bool IsInteractable() const;
    // True between a press on it and the release.
    bool IsPressed() const { return pressed_; }
    // The graphic that shows the control (its image); may be empty.
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    /* LOOK */
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition transition) { transition_ = transition; }
    // Multiplies the colours of the control's graphics while it is not interactable.
    Color DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(Color color) { disabledColor_ = color; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void OnDisable() override { pressed_ = false; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> targetGraphic_;
    Transition transition_ = Transition::ColorTint;
    Color disabledColor_ = kDisabledColor;
};

// What the renderer multiplies the colour of a graphic on `object` by: the
// disabled colour of a control at or above the object that is switched off
// (its own flag; enabled, with a target graphic and ColorTint), white when
// none is. Two such controls multiply.
Color DisabledTint(const SceneObject* object);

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
