#pragma once
// ScrollWindow: a window of long scrolling content (in its template) with a
// single close button. Shown with ModalLayer::PushWithWaitClose and
// destroyed by the code that created it.

#include "engine/core/Object.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/DialogBase.h"

namespace engine::ui {
class Button;
}

enum class ScrollWindowDialogResult {
    None = 0,
    Cancel = 1,  // the cancel outcome
};

class ScrollWindow : public CommonDialogBase<ScrollWindowDialogResult> {
public:
    using DialogResult = ScrollWindowDialogResult;

    /* EDITOR VALUES */
    engine::Ref<CommonWindowAnimation> windowAnimation;
    engine::Ref<engine::ui::Button> closeButton;
    // What the close button gives; it must be Cancel for the button to end the window.
    DialogResult CloseButtonResult = DialogResult::None;

    // 0 after the close button, -1 after a reset.
    int Index() const { return index_; }

    engine::Task<void> OpenAsync() override;
    engine::Task<void> CloseAsync() override;
    void Cancel() override { SetResult(DialogResult::Cancel); }
    void ResetState() override;
    engine::Task<DialogResult> WaitResult() override { return WaitUntilResult(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClose();

    int index_ = -1;
    int closeListener_ = 0;
};
