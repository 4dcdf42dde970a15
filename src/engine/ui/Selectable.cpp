/*
 * Implements the press state, buttons, toggles and toggle groups. Pointer handlers check
 * IsInteractable before they press, click or switch, while the toggle setters act regardless. A
 * toggle and its group call each other: Apply asks the group whether the toggle may go off and has
 * the others switched off when it comes on, which re-enters Apply on those toggles.
 */
#include "engine/ui/Selectable.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/* SELECTABLE */

bool Selectable::IsInteractable() const
{
    return interactable_ && IsActiveAndEnabled() && GroupsAllowInteraction(Owner());
}

void Selectable::SetTargetGraphic(Graphic* graphic) { targetGraphic_ = Ref<Graphic>(graphic); }

Color DisabledTint(const SceneObject* object)
{
    Color tint = Color::White();
    for (auto* o = object; o; o = o->Parent())
        for (auto* control : o->GetComponents<Selectable>()) {
            // Controls that are skipped leave the tint unchanged; the others multiply, so two
            // nested ones with alpha 0.5 give 0.25.
            if (!control->IsEnabled() || control->Interactable() || !control->TargetGraphic() ||
                control->GetTransition() != Selectable::Transition::ColorTint)
                continue;
            Color c = control->DisabledColor();
            tint = {tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a};
        }
    return tint;
}

void Selectable::OnPointerDown(const PointerEventData&)
{
    if (IsInteractable()) pressed_ = true;
}

// Clears without asking IsInteractable, so a control disabled while held does not stay pressed.
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

/* BUTTON */

void Button::Click()
{
    if (!IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

Task<void> Button::WaitForClick(CancellationToken token)
{
    struct State {
        bool clicked = false;
    };
    // Shared with the listener and the wait condition, so neither depends on the button still
    // existing.
    auto state = std::make_shared<State>();
    Ref<Button> self(this);
    auto id = onClick_.AddOnce([state] { state->clicked = true; });
    // Removes the listener however the coroutine ends, by click, cancellation or exception; the
    // Ref covers a button that is gone by then.
    struct Unhook {
        Ref<Button> button;
        Event<>::Id id;
        ~Unhook()
        {
            if (auto* b = button.Get()) b->onClick_.Remove(id);
        }
    } unhook{self, id};
    // The awaiter is a named local: a lambda made inside a co_await expression is
    // destroyed twice by GCC 12 when the coroutine suspends there.
    auto clicked = WaitUntil([state, self] { return state->clicked || !self; }, token);
    co_await clicked;
    // The wait also ends when the button disappears; without a click that counts as cancellation.
    if (!state->clicked) throw OperationCanceled();
}

/* TOGGLE */

void Toggle::SetCheckGraphic(Graphic* graphic)
{
    check_ = Ref<Graphic>(graphic);
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group)
{
    if (auto* old = group_.Get()) old->Remove(this);
    group_ = Ref<ToggleGroup>(group);
    if (group) {
        group->Add(this);
        if (isOn_) group->TurnOthersOff(this);
    }
}

void Toggle::SetIsOn(bool value) { Apply(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Apply(value, false); }

void Toggle::Apply(bool value, bool notify)
{
    if (auto* check = check_.Get()) check->SetEnabled(value);
    if (value == isOn_) return;
    // Stored before the group is consulted: toggles switched off by TurnOthersOff ask
    // AnyTogglesOn, and must find this one on, or they would turn themselves back on.
    isOn_ = value;
    if (auto* group = group_.Get()) {
        // A group that may not be left without a toggle on keeps this one
        // on when it is the last; the change is still reported (as on).
        if (!isOn_ && !group->allowSwitchOff && !group->AnyTogglesOn()) isOn_ = true;
        if (isOn_) group->TurnOthersOff(this);
    }
    // Repeated because the group may have kept the toggle on after the graphic was hidden above.
    if (auto* check = check_.Get()) check->SetEnabled(isOn_);
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable()) SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const
{
    for (auto& t : toggles_)
        if (t && t->IsOn()) return true;
    return false;
}

void ToggleGroup::Add(Toggle* toggle)
{
    for (auto& t : toggles_)
        if (t.Get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle)
{
    // Also drops references whose toggle no longer exists.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::TurnOthersOff(Toggle* on)
{
    // Iterates over a copy, because listeners run by SetIsOn may add or remove toggles of this
    // group.
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (auto* other = t.Get(); other && other != on && other->IsOn()) other->SetIsOn(false);
}

}  // namespace engine::ui
