#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void HorizontalLayoutGroup::Arrange()
{
    auto* owner = Owner();
    if (!owner) return;
    std::vector<RectTransform*> shown;
    for (auto& child : owner->Children())
        if (child->IsActiveSelf() && !child->IsDestroying())
            if (auto* r = child->GetComponent<RectTransform>()) shown.push_back(r);
    if (shown.empty()) return;
    float total = spacing_ * static_cast<float>(shown.size() - 1);
    for (auto* r : shown) total += r->SizeDelta().x;
    float x = -total / 2;
    for (auto* r : shown) {
        float w = r->SizeDelta().x;
        r->SetAnchors({0.5f, r->AnchorMin().y}, {0.5f, r->AnchorMax().y});
        r->SetPivot({0.5f, r->Pivot().y});
        r->SetAnchoredPosition({x + w / 2, r->AnchoredPosition().y});
        x += w + spacing_;
    }
}

}  // namespace engine::ui
