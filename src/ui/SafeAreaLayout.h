#pragma once
// SafeAreaLayout: a bar at the top or bottom edge of the screen that covers
// the unsafe strip there plus a content strip of fixed height (the menu
// header and footer are such bars). The content strip sits at the inner
// side of the bar: at the bar's bottom for a top bar, at its top for a
// bottom bar. Edges other than top and bottom are left alone.
//
// It lays out when it starts, when it is enabled, when SetDirty is called,
// when its content size changes and when the size of its rectangle changes.

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/RectLayoutBehaviour.h"

namespace engine::ui {
class Canvas;
}

class SafeAreaLayout : public RectLayoutBehaviour {
public:
    using Edge = engine::ui::RectTransform::Edge;

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::RectTransform> contentRect;
    Edge layoutEdge = Edge::Top;

    // The height of the content strip in canvas units (default 100); a
    // different value lays out at once.
    float ContentSize() const { return contentSize; }
    void SetContentSize(float value);

    /* LAYOUT */
    void UpdateRect();

protected:
    void Layout() override { UpdateRect(); }

private:
    float contentSize = 100;
    engine::Ref<engine::ui::Canvas> screenCanvas;
    engine::Ref<engine::ui::RectTransform> canvasRect;
};
