/*
 * Fits a rectangle to the screen's safe area through its anchors, or to the safe height and the
 * reference aspect's width. CalcAnchors and AspectFit are pure calculations, which SafeAreaLayout
 * and SafeAreaContentRect use as well; Adjust chooses between the two fits and applies the result.
 */
#include "ui/SafeAreaRect.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

using engine::Vec2;
using engine::ui::DrivenTransformProperties;

// Written as a negated comparison so that NaN counts as zero and callers reject it too.
bool LayoutApproximatelyZero(float value) { return !(std::fabs(value) >= 1e-5f); }

void SafeAreaRect::CalcAnchors(Vec2& anchorMin, Vec2& anchorMax)
{
    float w = static_cast<float>(engine::ui::Screen::Width());
    float h = static_cast<float>(engine::ui::Screen::Height());
    // Before the screen has a size the whole of it counts as safe, which also avoids dividing by
    // zero.
    if (w < 1 || h < 1) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        return;
    }
    auto area = engine::ui::Screen::SafeArea();
    // On a screen 2000 high, a safe area from y 100 with height 1800 gives 0.05 and 0.95.
    anchorMin = {area.x / w, area.y / h};
    anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}

bool SafeAreaRect::AspectFit(const engine::ui::CanvasScaler* scaler, const engine::ui::RectTransform& rect,
                             float& left, float& right)
{
    if (!scaler) return false;
    Vec2 reference = scaler->ReferenceResolution();
    if (!(reference.x > 0)) return false;
    float a = reference.y / reference.x;
    if (LayoutApproximatelyZero(a) || !std::isfinite(a)) return false;
    auto* root = rect.RootRect();
    if (!root) return false;
    auto size = root->GetRect();
    if (LayoutApproximatelyZero(size.width) || LayoutApproximatelyZero(size.height)) return false;
    // The share of the root's width that a full-height column of the reference aspect takes. For
    // 1080 × 1920 in a root of 1440 × 1920 it is 1080 / 1440 = 0.75, so the anchors become 0.125
    // and 0.875.
    float r = size.height / a / size.width;
    // In a root narrower than the reference the share exceeds 1, and the limits keep the full
    // width: 1080 × 2400 gives 1.25, so -0.125 becomes 0.
    left = std::max((1 - r) * 0.5f, 0.0f);
    right = std::min(1 - (1 - r) * 0.5f, 1.0f);
    return true;
}

bool SafeAreaRect::ScaleToCanvasScalerAspect(const engine::ui::CanvasScaler* canvasScaler,
                                             engine::ui::RectTransform* rectTransform, const engine::Object* driver,
                                             engine::ui::DrivenRectTransformTracker& tracker)
{
    if (!rectTransform) return false;
    float left = 0, right = 1;
    if (!AspectFit(canvasScaler, *rectTransform, left, right)) return false;
    Vec2 safeMin, safeMax;
    CalcAnchors(safeMin, safeMax);
    // The sides follow the aspect alone; the safe area's left and right play no part here.
    rectTransform->SetAnchors({left, safeMin.y}, {right, safeMax.y});
    tracker.Add(driver, rectTransform, DrivenTransformProperties::Anchors);
    return true;
}

void SafeAreaRect::Adjust()
{
    m_Tracker.Clear();
    if (!IsActiveAndEnabled()) return;
    auto* r = Rect();
    if (!r) return;
    if (fitCanvasScalerAspect && Scaler()) {
        ScaleToCanvasScalerAspect(Scaler(), r, this, m_Tracker);
    } else {
        Vec2 min, max;
        CalcAnchors(min, max);
        r->SetAnchors(min, max);
        // With no size offset the rectangle matches its anchors exactly.
        r->SetSizeDelta({0, 0});
        m_Tracker.Add(this, r,
                      DrivenTransformProperties::Anchors | DrivenTransformProperties::SizeDelta |
                          DrivenTransformProperties::Pivot);
    }
    RememberRectSize();
}

void SafeAreaRect::OnRectTransformDimensionsChange()
{
    // Makes the layout search the parents again instead of using a scaler found earlier.
    ForgetScaler();
    SetDirty();
}
