/*
 * Projects the corners of the sprite to screen pixels, measures the gap left at each screen edge
 * and sizes the four bars to it in canvas units. It does nothing without a sprite or a camera, and
 * skips a bar that is absent.
 */
#include "ui/BgCoverUI.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

using engine::Vec2;
using engine::Vec3;

void BgCoverUI::Adjust()
{
    auto* renderer = sprite.Get();
    auto* camera = targetCamera.Get();
    if (!renderer || !camera) return;
    if (!scaler && Owner())
        scaler = engine::Ref<engine::ui::CanvasScaler>(Owner()->GetComponentInParent<engine::ui::CanvasScaler>());

    auto bounds = renderer->LocalBounds();
    Vec3 min = bounds.Min(), max = bounds.Max();
    auto toScreen = [&](Vec3 local) { return camera->WorldToScreenPoint(renderer->Owner()->LocalToWorld(local)); };
    Vec3 topLeft = toScreen({min.x, max.y, max.z});
    Vec3 bottomLeft = toScreen({min.x, min.y, max.z});
    Vec3 bottomRight = toScreen({max.x, min.y, max.z});

    float w = static_cast<float>(engine::ui::Screen::Width());
    float h = static_cast<float>(engine::ui::Screen::Height());
    Vec2 s{1, 1};  // canvas units per screen pixel
    if (auto* canvasScaler = scaler.Get()) {
        Vec2 reference = canvasScaler->ReferenceResolution();
        if (w >= 1 && h >= 1 && reference.x > 0 && reference.y > 0) {
            // The axis on which the screen is relatively shorter sets the scale. For a reference
            // of 1080 x 1920, a 1080 x 2400 screen gives 1080 / 1080 = 1 and a 1536 x 2048 screen
            // gives 1920 / 2048 = 0.9375.
            float perPixel = h / w > reference.y / reference.x ? reference.x / w : reference.y / h;
            s = {perPixel, perPixel};
        }
    }
    // Screen y grows upwards, so the top gap is h - topLeft.y; a sprite reaching past the edge
    // gives a negative gap, clamped to 0.
    if (auto* bar = top.Get()) bar->SetSizeDelta({0, std::max(0.0f, s.y * (h - topLeft.y))});
    if (auto* bar = bottom.Get()) bar->SetSizeDelta({0, std::max(0.0f, bottomLeft.y) * s.y});
    if (auto* bar = left.Get()) bar->SetSizeDelta({std::max(0.0f, topLeft.x) * s.x, 0});
    if (auto* bar = right.Get()) bar->SetSizeDelta({std::max(0.0f, w - bottomRight.x) * s.x, 0});
}
