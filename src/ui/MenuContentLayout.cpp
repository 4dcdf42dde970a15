/*
 * Caches the sibling safe-area component in Awake; each Adjust then writes both of its rectangles,
 * either from the menu root or as null.
 */
#include "ui/MenuContentLayout.h"

#include "frame/Common.h"
#include "ui/MenuRoot.h"
#include "ui/SafeAreaContentRect.h"

void MenuContentLayout::Awake() { safeArea = engine::Ref<SafeAreaContentRect>(GetComponent<SafeAreaContentRect>()); }

void MenuContentLayout::Adjust()
{
    auto* area = safeArea.Get();
    if (!area) return;
    auto* hub = Common::Instance();
    auto* root = hub ? hub->MenuLayerRoot() : nullptr;
    if (!root) {
        // Nulls are written rather than skipped, so rectangles from an earlier Adjust do not stay
        // behind.
        area->SetHeaderRectTransform(nullptr);
        area->SetFooterRectTransform(nullptr);
        return;
    }
    area->SetHeaderRectTransform(useHeader ? root->HeaderTransform() : nullptr);
    area->SetFooterRectTransform(useFooter ? root->FooterTransform() : nullptr);
}
