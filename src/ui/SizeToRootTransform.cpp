/*
 * Sizes the rectangle one axis at a time from the root's rectangle and marks the properties it has
 * set in the tracker. The tracker is cleared before the enabled check, so a disabled component
 * leaves none marked.
 */
#include "ui/SizeToRootTransform.h"

#include "engine/core/SceneObject.h"

using engine::ui::DrivenTransformProperties;
using engine::ui::RectTransform;

void SizeToRootTransform::UpdateRect()
{
    m_Tracker.Clear();
    if (!IsActiveAndEnabled()) return;
    auto* r = Rect();
    if (!r) return;
    auto* root = r->RootRect();
    if (!root) return;
    auto rootRect = root->GetRect();
    if (horizontal) {
        r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rootRect.width);
        m_Tracker.Add(this, r, DrivenTransformProperties::SizeDeltaX);
    }
    if (vertical) {
        r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rootRect.height);
        // Measured after the height is set, since resizing can move the centre. A centre at 30
        // with a position of 10 gives -20, which brings the centre to 0.
        auto bounds = engine::ui::CalculateRelativeRectTransformBounds(root, r);
        auto position = r->AnchoredPosition();
        r->SetAnchoredPosition({position.x, position.y - bounds.center.y});
        m_Tracker.Add(this, r, DrivenTransformProperties::SizeDeltaY | DrivenTransformProperties::AnchoredPositionY);
    }
    RememberRectSize();
}
