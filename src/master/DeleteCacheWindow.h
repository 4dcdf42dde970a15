#pragma once
// DeleteCacheWindow: an OK / Cancel window whose result says whether the
// player confirmed the deletion of cached data.

#include "engine/core/Object.h"
#include "frame/DialogBase.h"

namespace engine::ui {
class Button;
}

enum class DeleteCacheWindowDialogResult { None = 0, Cancel = 1, Ok = 2 };

class DeleteCacheWindow : public CommonDialogBase<DeleteCacheWindowDialogResult> {
public:
    using DialogResult = DeleteCacheWindowDialogResult;

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Button> okButton;
    DialogResult CancelButtonResult = DialogResult::Cancel;
    DialogResult OkButtonResult = DialogResult::Ok;

    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }
    engine::ui::Button* OkButton() const { return okButton.Get(); }
    // -1 no button, 0 Cancel, 1 OK.
    int Index() const { return index_; }

    engine::Task<void> OpenAsync() override;
    engine::Task<void> CloseAsync() override;
    void Cancel() override { SetResult(DialogResult::Cancel); }
    void ResetState() override
    {
        SetResult(DialogResult::None);
        index_ = -1;
    }
    engine::Task<DialogResult> WaitResult() override { return WaitUntilResult(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int index_ = -1;
};
