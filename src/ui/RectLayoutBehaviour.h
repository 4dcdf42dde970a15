#pragma once
// RectLayoutBehaviour: the base of the components that lay out their own
// rectangle from the screen or the hierarchy above it (SafeAreaRect,
// SafeAreaContentRect, SafeAreaLayout, SizeToRootTransform).
//
// It lays out (SetDirty) when it starts, when it is enabled and when the
// size of its rectangle changes; SetDirtyNextFrame defers a layout to the
// component's next frame update. The layout records the values it controls
// in m_Tracker; disabling the component gives them back (the values stay).

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {
class CanvasScaler;
}

class RectLayoutBehaviour : public engine::ui::UIBehaviour {
public:
    // Lays out now.
    void SetDirty() { Layout(); }

protected:
    // The component's layout.
    virtual void Layout() = 0;
    // Asks for a layout at the next frame update.
    void SetDirtyNextFrame() { delayedSetDirty = true; }

    // The object's own rectangle and the canvas scaler above it, each looked
    // up once (the scaler again after ForgetScaler); nullptr when missing.
    engine::ui::RectTransform* Rect();
    engine::ui::CanvasScaler* Scaler();
    void ForgetScaler() { scaler.Reset(); }

    void OnEnable() override { SetDirty(); }
    void Start() override { SetDirty(); }
    void Update() override;
    void OnDisable() override { m_Tracker.Clear(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

    engine::ui::DrivenRectTransformTracker m_Tracker;

private:
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<engine::ui::CanvasScaler> scaler;
    bool delayedSetDirty = false;
};
