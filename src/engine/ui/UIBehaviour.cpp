#include "engine/ui/UIBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void UIBehaviour::LateUpdate()
{
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    Vec2 size = rect->Size();
    if (!seenSize_) {
        seenSize_ = size;
        return;
    }
    if (*seenSize_ == size) return;
    seenSize_ = size;
    OnRectTransformDimensionsChange();
    RememberRectSize();  // a layout in the handler is not a change of its own
}

void UIBehaviour::RememberRectSize()
{
    if (auto* rect = GetComponent<RectTransform>()) seenSize_ = rect->Size();
}

}  // namespace engine::ui
