#pragma once
// SafeAreaContentRect: fills its parent (optionally narrowed to the canvas
// scaler's reference aspect) and fits a content rectangle between a header
// and a footer: the content's anchors run from the footer's height above
// the bottom to the header's height below the top. The safe area itself
// plays no part; the header and footer carry it (SafeAreaLayout).
//
// The menu frame hands it the menu header and footer (MenuContentLayout);
// a new header or footer takes effect at the component's next frame update.

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/RectLayoutBehaviour.h"

class SafeAreaContentRect : public RectLayoutBehaviour {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::RectTransform> headerRectTransform;
    engine::Ref<engine::ui::RectTransform> footerRectTransform;
    engine::Ref<engine::ui::RectTransform> contentRectTransform;
    bool fitCanvasScalerAspect = false;

    // Write-only properties: a different value is stored and laid out at the
    // next frame update. nullptr: none.
    void SetHeaderRectTransform(engine::ui::RectTransform* value);
    void SetFooterRectTransform(engine::ui::RectTransform* value);

    /* LAYOUT */
    void Adjust();

protected:
    void Layout() override { Adjust(); }
};
