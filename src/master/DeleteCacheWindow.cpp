/*
 * Connects the two buttons on waking, so that a press stores the button's index and sets the
 * window's result.
 */
#include "master/DeleteCacheWindow.h"

#include "engine/ui/Selectable.h"

void DeleteCacheWindow::Awake()
{
    ResetState();
    // The handlers hold this reference, not a bare pointer, so a click after the window is gone
    // does nothing.
    engine::Ref<DeleteCacheWindow> self(this);
    if (auto* b = cancelButton.Get())
        b->OnClick().Add([self] {
            if (auto* w = self.Get()) {
                // Stored first, so the index already matches when the result is set.
                w->index_ = 0;
                w->SetResult(w->CancelButtonResult);
            }
        });
    if (auto* b = okButton.Get())
        b->OnClick().Add([self] {
            if (auto* w = self.Get()) {
                w->index_ = 1;
                w->SetResult(w->OkButtonResult);
            }
        });
}

void DeleteCacheWindow::OnDestroy()
{
    if (auto* b = cancelButton.Get()) b->OnClick().Clear();
    if (auto* b = okButton.Get()) b->OnClick().Clear();
}

engine::Task<void> DeleteCacheWindow::OpenAsync()
{
    ResetState();
    co_await engine::Delay(100);
}

engine::Task<void> DeleteCacheWindow::CloseAsync() { co_await engine::Delay(100); }
