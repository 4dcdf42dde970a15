#pragma once
// MenuContentLayout: on a screen's content rectangle, beside its
// SafeAreaContentRect: leaves room for the menu frame's header and footer,
// as the screen asks (useHeader, useFooter). It adjusts every time it is
// enabled.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SafeAreaContentRect;

class MenuContentLayout : public engine::Component {
public:
    /* SET BY THE SCENE */
    bool useHeader = false;
    bool useFooter = false;

    // Hands the menu root's header and footer rectangles to the safe-area
    // rectangle (each only when used); none without a hub or a menu root.
    void Adjust();

protected:
    void Awake() override;
    void OnEnable() override { Adjust(); }

private:
    engine::Ref<SafeAreaContentRect> safeArea;
};
