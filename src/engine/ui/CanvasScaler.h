#pragma once
// CanvasScaler: how many screen pixels one unit of a root canvas is.
//
// On the object of a root canvas, it makes the canvas's rectangle
// Screen::Size() / ScaleFactor() units large and scales everything under it
// by the factor, so a layout made for the reference resolution keeps its
// proportions on other screens. Without a scaler, one unit is one pixel.
//
//   auto* scaler = canvas->Owner()->AddComponent<engine::ui::CanvasScaler>();
//   scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
//   scaler->SetReferenceResolution({1080, 1920});
//   scaler->SetScreenMatchMode(engine::ui::CanvasScaler::ScreenMatchMode::Expand);

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class CanvasScaler : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,    // the fixed ScaleFactor
        ScaleWithScreenSize,  // from the reference resolution and the screen
    };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // between width (0) and height (1) by MatchWidthOrHeight
        Expand,              // the canvas is at least the reference size in both directions
        Shrink,              // the canvas is at most the reference size in both directions
    };

    ScaleMode UiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    // Used by ConstantPixelSize (default 1; values of 0 or less count as 1).
    float ConstantScaleFactor() const { return constantScaleFactor_; }
    void SetConstantScaleFactor(float factor) { constantScaleFactor_ = factor; }
    // Default 800 × 600, as the canvas UI's editor gives it.
    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    // 0 matches the width, 1 the height (clamped to 0..1).
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = Clamp01(match); }

    // Screen pixels per canvas unit for the current screen; always positive
    // and finite (a reference dimension of 0 or less gives 1).
    float ScaleFactor() const;

private:
    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    float constantScaleFactor_ = 1;
    Vec2 referenceResolution_{800, 600};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
};

}  // namespace engine::ui
