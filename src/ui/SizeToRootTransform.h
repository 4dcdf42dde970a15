#pragma once
// SizeToRootTransform: sizes a rectangle to the root rectangle of its
// hierarchy, in width, in height or both; sized in height, it is also
// centred vertically on the root's origin.
//
// It lays out when it starts, when it is enabled, when SetDirty is called and
// when the size of its rectangle changes.

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

class SizeToRootTransform : public engine::ui::UIBehaviour {
public:
    /* SET BY THE SCENE */
    bool horizontal = false;
    bool vertical = false;

    void UpdateRect();
    void SetDirty() { UpdateRect(); }

protected:
    void OnEnable() override { SetDirty(); }
    void Start() override { SetDirty(); }
    void Update() override;
    void OnDisable() override { m_Tracker.Clear(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    engine::Ref<engine::ui::RectTransform> rect;
    engine::ui::DrivenRectTransformTracker m_Tracker;
    bool delayedSetDirty = false;
};
