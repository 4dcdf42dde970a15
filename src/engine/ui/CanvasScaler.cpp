/*
 * Works out the pixels per canvas unit afresh on each call, falling back to 1 where no usable
 * factor results.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/ui/Screen.h"

namespace engine::ui {

float CanvasScaler::ScaleFactor() const
{
    if (scaleMode_ == ScaleMode::ConstantPixelSize)
        return constantScaleFactor_ > 0 && std::isfinite(constantScaleFactor_) ? constantScaleFactor_ : 1.0f;
    Vec2 screen = Screen::Size();
    Vec2 ref = referenceResolution_;
    // Written as a negation so that NaN is turned away too.
    if (!(ref.x > 0) || !(ref.y > 0)) return 1;
    float byWidth = screen.x / ref.x;
    float byHeight = screen.y / ref.y;
    float factor = 1;
    switch (matchMode_) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        // Blending logarithms makes doubling and halving cancel out: ratios 4 and 1 with a match
        // of 0.5 give 2, not 2.5.
        float logWidth = std::log2(byWidth);
        float logHeight = std::log2(byHeight);
        factor = std::exp2(logWidth + (logHeight - logWidth) * match_);
        break;
    }
    case ScreenMatchMode::Expand: factor = std::min(byWidth, byHeight); break;
    case ScreenMatchMode::Shrink: factor = std::max(byWidth, byHeight); break;
    }
    // A screen of size 0 arrives here as 0 or NaN.
    return factor > 0 && std::isfinite(factor) ? factor : 1.0f;
}

}  // namespace engine::ui
