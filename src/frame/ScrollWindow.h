#pragma once
// ScrollWindow: a window of long scrolling content (in its template) with a
// single close button. Shown with ModalLayer::PushWithWaitClose and
// destroyed by the code that created it.

#include "engine/core/Object.h"
#include "frame/ButtonWindow.h"

enum class ScrollWindowDialogResult {
    None = 0,
    Cancel = 1,  // the cancel outcome
};

class ScrollWindow : public ButtonWindow<ScrollWindowDialogResult> {
public:
    using DialogResult = ScrollWindowDialogResult;

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Button> closeButton;
    // What the close button gives; it must be Cancel for the button to end the window.
    DialogResult CloseButtonResult = DialogResult::None;

protected:
    std::vector<WindowButton> Buttons() override { return {{closeButton.Get(), CloseButtonResult, Sound::No}}; }
};
