#pragma once
// The buttons of the present box and the mission window (close and collect
// all): a dialog button whose picture tells whether it can be pressed.

#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/DialogButton.h"

template <typename R>
class CollectAllDialogButton : public DialogButton<R> {
public:
    using DialogResult = R;

    std::vector<std::shared_ptr<const engine::ui::Sprite>> buttonSprites;  // 0 the disabled look, 1 the enabled one

    // The button's state and its look (a missing sprite leaves the picture).
    void SetInteractable(bool interactable)
    {
        auto* control = this->ButtonUI();
        if (!control) return;
        control->SetInteractable(interactable);
        size_t look = interactable ? 1 : 0;
        if (look < buttonSprites.size() && buttonSprites[look])
            if (auto* image = dynamic_cast<engine::ui::Image*>(control->TargetGraphic()))
                image->SetSprite(buttonSprites[look]);
    }
};
