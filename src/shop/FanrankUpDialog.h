#pragma once
// FanrankUpDialog: the home screen's window that announces the new fan rank.
// It is filled each time it opens, with the rank in the player data then.

#include "engine/core/Object.h"
#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"

class FanrankUpDialogButton : public DialogButton<CommonOKDialogResult> {};

class FanrankUpDialog : public InteriorWindowBase<FanrankUpDialogButton> {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Text> fanrankNumText;

    // The rank text from the player's current fan rank.
    void Initialize();
    engine::Task<void> OpenAsync() override;
};
