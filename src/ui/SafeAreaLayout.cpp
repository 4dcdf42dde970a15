/*
 * Gives a bar the height of the unsafe strip at its edge plus that of its content strip. The safe
 * area comes as shares of the screen and is turned into canvas units by the canvas height. The
 * content strip is anchored inside the bar first, then the bar is pinned to its edge.
 */
#include "ui/SafeAreaLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "ui/SafeAreaRect.h"

using engine::ui::DrivenTransformProperties;
using engine::ui::RectTransform;

void SafeAreaLayout::SetContentSize(float value)
{
    if (contentSize == value) return;
    contentSize = value;
    SetDirty();
}

void SafeAreaLayout::UpdateRect()
{
    if (!IsActiveAndEnabled()) return;
    auto* r = Rect();
    // Searched for again at each layout until a canvas is found, then kept.
    if (!screenCanvas && Owner()) {
        screenCanvas = engine::Ref<engine::ui::Canvas>(Owner()->GetComponentInParent<engine::ui::Canvas>());
        if (auto* canvas = screenCanvas.Get()) canvasRect = engine::Ref<RectTransform>(canvas->GetComponent<RectTransform>());
    }
    auto* canvas = canvasRect.Get();
    if (!r || !screenCanvas || !canvas) return;

    // Cleared after the checks, so an early return leaves the previous record in place.
    m_Tracker.Clear();
    engine::Vec2 safeMin, safeMax;
    SafeAreaRect::CalcAnchors(safeMin, safeMax);
    float canvasHeight = canvas->GetRect().height;
    auto* content = contentRect.Get();
    // Without a content rectangle the bar covers the unsafe strip alone.
    float contentHeight = content ? contentSize : 0.0f;
    auto controlled = DrivenTransformProperties::Anchors | DrivenTransformProperties::SizeDelta;
    if (layoutEdge == Edge::Top) {
        if (content) {
            content->SetSizeDelta({content->SizeDelta().x, contentSize});
            content->SetAnchors({0, 0}, {1, 0});
            m_Tracker.Add(this, content, controlled);
        }
        r->SetAnchors({0, 1}, {1, 1});
        // With a canvas 1920 high, safeMax.y 0.95 and content 100, the bar is 96 + 100 = 196 high.
        r->SetInsetAndSizeFromParentEdge(Edge::Top, 0, canvasHeight * (1 - safeMax.y) + contentHeight);
    } else if (layoutEdge == Edge::Bottom) {
        if (content) {
            // The strip's width offset follows the bar's own, as the layout always did.
            content->SetSizeDelta({r->SizeDelta().x, contentSize});
            content->SetAnchors({0, 1}, {1, 1});
            m_Tracker.Add(this, content, controlled);
        }
        r->SetAnchors({0, 0}, {1, 0});
        r->SetInsetAndSizeFromParentEdge(Edge::Bottom, 0, canvasHeight * safeMin.y + contentHeight);
    } else {
        return;
    }
    // The bar's width offset is not set here, so just the vertical size is recorded as controlled.
    m_Tracker.Add(this, r, DrivenTransformProperties::Anchors | DrivenTransformProperties::SizeDeltaY);
    RememberRectSize();
}
