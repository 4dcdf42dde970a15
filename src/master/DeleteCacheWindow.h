#pragma once
// DeleteCacheWindow: an OK / Cancel window whose result says whether the
// player confirmed the deletion of cached data.

#include "engine/core/Object.h"
#include "frame/ButtonWindow.h"

enum class DeleteCacheWindowDialogResult { None = 0, Cancel = 1, Ok = 2 };

// It has no animation: it waits 100 ms of game time to open and to close.
class DeleteCacheWindow : public ButtonWindow<DeleteCacheWindowDialogResult> {
public:
    using DialogResult = DeleteCacheWindowDialogResult;

    DeleteCacheWindow() { openWaitMs = closeWaitMs = kStillWaitMs; }

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Button> okButton;
    DialogResult CancelButtonResult = DialogResult::Cancel;
    DialogResult OkButtonResult = DialogResult::Ok;

    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }
    engine::ui::Button* OkButton() const { return okButton.Get(); }

protected:
    // Index 0 Cancel, 1 OK.
    std::vector<WindowButton> Buttons() override
    {
        return {{cancelButton.Get(), CancelButtonResult, std::nullopt}, {okButton.Get(), OkButtonResult, std::nullopt}};
    }
};
