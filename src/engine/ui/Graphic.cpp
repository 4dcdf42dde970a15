#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::IsDrawn() const
{
    if (!IsActiveAndEnabled()) return false;
    if (!DrawingCanvas(Owner())) return false;
    return GroupAlpha(Owner()) > 0;
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize()
{
    if (!sprite_) return;
    if (auto* r = GetRectTransform()) r->SetSizeDelta(sprite_->Size());
}

}  // namespace engine::ui
