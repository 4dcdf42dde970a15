/*
 * Finds the rectangle and the scaler on first need and keeps them, and runs a deferred layout from
 * Update.
 */
#include "ui/RectLayoutBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"

engine::ui::RectTransform* RectLayoutBehaviour::Rect()
{
    if (!rect) rect = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    return rect.Get();
}

engine::ui::CanvasScaler* RectLayoutBehaviour::Scaler()
{
    if (!scaler && Owner())
        scaler = engine::Ref<engine::ui::CanvasScaler>(Owner()->GetComponentInParent<engine::ui::CanvasScaler>());
    return scaler.Get();
}

void RectLayoutBehaviour::Update()
{
    if (!delayedSetDirty) return;
    // Cleared before the layout runs, so a request made during it holds for the next frame.
    delayedSetDirty = false;
    SetDirty();
}
