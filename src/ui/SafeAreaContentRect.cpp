/*
 * Sets two pairs of anchors in one pass: the component's own within its parent, then the content's
 * between footer and header, as shares of the parent's height. The setters merely request a pass
 * for the next frame; the base class reaches Adjust through Layout.
 */
#include "ui/SafeAreaContentRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/SafeAreaRect.h"

using engine::ui::DrivenTransformProperties;
using engine::ui::RectTransform;

void SafeAreaContentRect::SetHeaderRectTransform(RectTransform* value)
{
    if (headerRectTransform.Get() == value) return;
    headerRectTransform = engine::Ref<RectTransform>(value);
    SetDirtyNextFrame();
}

void SafeAreaContentRect::SetFooterRectTransform(RectTransform* value)
{
    if (footerRectTransform.Get() == value) return;
    footerRectTransform = engine::Ref<RectTransform>(value);
    SetDirtyNextFrame();
}

void SafeAreaContentRect::Adjust()
{
    // Cleared before the active check, so an inactive component holds no controlled values.
    m_Tracker.Clear();
    if (!IsActiveAndEnabled()) return;
    auto* r = Rect();
    if (!r) return;
    if (fitCanvasScalerAspect) {
        float left = 0, right = 1;
        // When no fit can be computed, the anchors stay as they are.
        if (SafeAreaRect::AspectFit(Scaler(), *r, left, right)) r->SetAnchors({left, 0}, {right, 1});
    } else {
        r->SetAnchors({0, 0}, {1, 1});
    }
    m_Tracker.Add(this, r, DrivenTransformProperties::Anchors);

    auto* parent = r->ParentRect();
    if (!parent) return;
    auto parentRect = parent->GetRect();
    // The height divides below, so a parent without size leaves the content's anchors untouched.
    if (LayoutApproximatelyZero(parentRect.width) || LayoutApproximatelyZero(parentRect.height)) return;
    auto* header = headerRectTransform.Get();
    auto* footer = footerRectTransform.Get();
    // In a parent 1920 high, a footer of 192 gives bottom 0.1 and a header of 240 gives top 0.875.
    float bottom = footer ? footer->GetRect().height / parentRect.height : 0.0f;
    float top = header ? 1 - header->GetRect().height / parentRect.height : 1.0f;
    auto* content = contentRectTransform.Get();
    // If the content were this same rectangle, its anchors would overwrite those set above.
    if (content && content != r) {
        content->SetAnchors({0, bottom}, {1, top});
        m_Tracker.Add(this, content, DrivenTransformProperties::Anchors);
    }
    RememberRectSize();
}
