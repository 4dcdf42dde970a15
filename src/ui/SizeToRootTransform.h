#pragma once
// SizeToRootTransform: sizes a rectangle to the root rectangle of its
// hierarchy, in width, in height or both; sized in height, it is also
// centred vertically on the root's origin.
//
// It lays out when it starts, when it is enabled, when SetDirty is called and
// when the size of its rectangle changes.

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/RectLayoutBehaviour.h"

class SizeToRootTransform : public RectLayoutBehaviour {
public:
    /* SET BY THE SCENE */
    bool horizontal = false;
    bool vertical = false;

    void UpdateRect();

protected:
    void Layout() override { UpdateRect(); }
};
