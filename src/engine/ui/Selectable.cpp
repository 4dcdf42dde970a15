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

void Selectable::OnPointerDown(const PointerEventData&)
{
    if (IsInteractable()) pressed_ = true;
}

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
    auto state = std::make_shared<State>();
    Ref<Button> self(this);
    auto id = onClick_.AddOnce([state] { state->clicked = true; });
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
    if (!state->clicked) throw OperationCanceled();
}

/* TOGGLE */

void Toggle::SetCheckGraphic(Graphic* graphic)
{
    check_ = Ref<Graphic>(graphic);
    if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool value) { Apply(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Apply(value, false); }

void Toggle::Apply(bool value, bool notify)
{
    if (auto* check = check_.Get()) check->SetEnabled(value);
    if (value == isOn_) return;
    isOn_ = value;
    if (notify) onValueChanged_.Invoke(value);
}

void Toggle::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine::ui
