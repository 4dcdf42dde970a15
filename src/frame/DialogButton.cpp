/*
 * Looks up a dialog button's control when first needed, keeps the reference, and removes the
 * control's click listeners when the component is destroyed.
 */
#include "frame/DialogButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"

engine::ui::Button* DialogButtonBase::ButtonUI()
{
    if (!button) button = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
    return button.Get();
}

void DialogButtonBase::SetButtonUI(engine::ui::Button* control) { button = engine::Ref<engine::ui::Button>(control); }

void DialogButtonBase::OnDestroy()
{
    if (auto* control = button.Get()) control->OnClick().Clear();
}
