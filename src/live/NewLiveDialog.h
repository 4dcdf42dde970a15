#pragma once
// NewLiveDialog: the home screen's window that announces a song the player
// can now play: its name and part name, and its jacket.
//
//   if (co_await dialog->Initialize(liveId)) dialog->Open();
//
// Initialize holds a touch block while the jacket loads and ends when the
// load has succeeded or failed (a failed jacket leaves the picture as it
// was). An id without a row in the songs table changes nothing and gives
// false (logged), so no empty window is shown.

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "frame/DialogButton.h"
#include "frame/InteriorWindowBase.h"

namespace engine::ui {
class Image;
}

class NewLiveDialogButton : public DialogButton<CommonOKDialogResult> {};

class NewLiveDialog : public InteriorWindowBase<NewLiveDialogButton> {
public:
    static constexpr double kJacketWaitSeconds = 30;

    engine::Ref<engine::ui::Image> jacketImage;

    engine::Task<bool> Initialize(int liveId);
};
