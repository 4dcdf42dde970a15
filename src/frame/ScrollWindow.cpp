/*
 * Turns a click on the close button into the window's result and plays the open and close
 * animations. The result and index_ are cleared in Awake and again at the start of OpenAsync, so a
 * window opened twice does not begin with the answer of its last showing.
 */
#include "frame/ScrollWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "frame/DialogServices.h"

void ScrollWindow::Awake()
{
    ResetState();
    if (auto* button = closeButton.Get()) {
        engine::Ref<ScrollWindow> self(this);
        // The listener checks its Ref on a click and does nothing once that is empty.
        closeListener_ = button->OnClick().Add([self] {
            if (auto* w = self.Get()) w->OnClose();
        });
    }
}

void ScrollWindow::OnDestroy()
{
    if (auto* button = closeButton.Get(); button && closeListener_) button->OnClick().Remove(closeListener_);
}

void ScrollWindow::OnClose()
{
    index_ = 0;
    SetResult(CloseButtonResult);
    DialogServices::PlayButtonSound(DialogServices::ButtonSound::No);
}

void ScrollWindow::ResetState()
{
    SetResult(DialogResult::None);
    index_ = -1;
}

engine::Task<void> ScrollWindow::OpenAsync()
{
    ResetState();
    engine::Ref<CommonWindowAnimation> animation = windowAnimation;
    if (animation) co_await animation->Open(CommonWindowAnimation::WindowMode::Normal);
}

engine::Task<void> ScrollWindow::CloseAsync()
{
    engine::Ref<CommonWindowAnimation> animation = windowAnimation;
    if (animation) co_await animation->Close();
}
