#pragma once
// SafeAreaRect: fits a canvas rectangle into the screen's safe area, and
// optionally to the aspect of the canvas scaler's reference resolution.
//
// It lays out when it starts, when it is enabled, when SetDirty is called and
// when the size of its rectangle changes (then it also looks the canvas
// scaler up again). While it is disabled, the rectangle's values are free.
//
// Also home of the two pieces the other safe-area components share:
// CalcAnchors (the safe area as anchors) and the aspect fit.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/RectLayoutBehaviour.h"

namespace engine::ui {
class CanvasScaler;
}

class SafeAreaRect : public RectLayoutBehaviour {
public:
    /* SET BY THE SCENE */
    bool fitCanvasScalerAspect = false;

    /* SHARED LAYOUT */
    // The safe area as anchors of the screen: position / size and
    // (position + size) / size; (0, 0) to (1, 1) on a screen under 1 × 1 pixel.
    static void CalcAnchors(engine::Vec2& anchorMin, engine::Vec2& anchorMax);
    // The horizontal anchors that keep the reference aspect of the scaler on
    // the root rectangle of `rect`'s hierarchy: equal margins on a screen
    // wider than the reference, the full width on a taller one. False (left
    // and right untouched) without a scaler, with a reference aspect of about
    // 0 (or a reference width of 0 or less), or with a missing or degenerate
    // root rectangle.
    static bool AspectFit(const engine::ui::CanvasScaler* scaler, const engine::ui::RectTransform& rect,
                          float& left, float& right);
    // The aspect fit combined with the safe area's vertical anchors, applied
    // to `rectTransform` and recorded as its controlled anchors. False, and
    // nothing changed, when the fit does nothing.
    static bool ScaleToCanvasScalerAspect(const engine::ui::CanvasScaler* canvasScaler,
                                          engine::ui::RectTransform* rectTransform, const engine::Object* driver,
                                          engine::ui::DrivenRectTransformTracker& tracker);

    /* LAYOUT */
    void Adjust();

protected:
    void Layout() override { Adjust(); }
    void OnRectTransformDimensionsChange() override;
};

// True when |value| is below the layout's tolerance.
bool LayoutApproximatelyZero(float value);
