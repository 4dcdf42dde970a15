#pragma once
// ModalLayer: a stack of open dialogs on a canvas of its own, above the
// current screen.
//
// The top dialog lies directly above a full-screen background button, so
// nothing beneath can be touched; a tap on the background cancels the top
// dialog when the dialog allows it (the button is interactable exactly
// then). After every push and pop the content root's children are: the
// covered dialogs, the background, the top dialog.
//
// Every push and pop waits its intervals (milliseconds of scaled game time,
// 200 by default; an interval below 1 is not waited) before and after the
// dialog's own animation, and holds the touch block for all of it. For that
// time the layer's own dialogs let touches through to the touch block, so a
// half-shown window is not pressed even on a stack drawn above the block (the
// error stack, MenuRoot.h).
//
//   co_await layer->Push(dialog);                          // opened, stays
//   auto r = co_await layer->PushWithWaitResult(window);   // opened, decided, stays
//   co_await layer->Pop(*window);                          // that very window closed and taken off
//   auto r = co_await layer->PushWithWaitClose(window);    // opened, decided, closed
//
// The stack never creates or destroys dialogs: their creator does. It holds
// them weakly, so a dialog destroyed while stacked is dropped (at the latest
// after the frame), and the layer switches off when nothing is left.

#include <string>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "frame/DialogBase.h"
#include "frame/DialogServices.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Canvas;
class RectTransform;
}  // namespace ui
}  // namespace engine

class ModalLayer : public engine::Component {
public:
    static constexpr int defaultInterval = 200;  // milliseconds of scaled time

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Canvas> rootCanvas;
    engine::Ref<engine::ui::Button> backgroundButton;
    engine::Ref<engine::ui::RectTransform> contentRootTransform;
    engine::assets::TemplateReference systemWindowTemplate;

    engine::ui::Button* BackgroundButton() const;
    // The system window's template, for the server client; the layer never uses it.
    const engine::assets::TemplateReference& SystemWindowTemplate() const { return systemWindowTemplate; }

    /* OPERATIONS */
    // Shows the dialog on top: before-wait, layer on, stacked, opened, after-wait.
    engine::Task<void> Push(DialogBase* dialog, int beforeInterval = defaultInterval,
                            int afterInterval = defaultInterval);
    // Closes and takes off whatever dialog is the top once the before-wait has passed.
    engine::Task<void> Pop(int beforeInterval = defaultInterval, int afterInterval = defaultInterval);
    // Closes and takes off this very dialog, wherever it lies in the stack
    // (logged when it is not the top); does nothing but wait when it is not stacked.
    engine::Task<void> Pop(DialogBase& dialog, int beforeInterval = defaultInterval,
                           int afterInterval = defaultInterval);
    // Push, then the dialog's result; the dialog stays on the stack.
    template <typename T>
    engine::Task<T> PushWithWaitResult(CommonDialogBase<T>* dialog, int beforeInterval = defaultInterval,
                                       int afterInterval = defaultInterval);
    // Push, the dialog's result, then the pop of that dialog; returns the
    // result read after the pop.
    template <typename T>
    engine::Task<T> PushWithWaitClose(CommonDialogBase<T>* dialog, int beforePushInterval = defaultInterval,
                                      int afterPushInterval = defaultInterval,
                                      int beforePopInterval = defaultInterval,
                                      int afterPopInterval = defaultInterval);
    // Closes every stacked dialog at once (top down, animations together),
    // then empties the stack and switches the layer off.
    engine::Task<void> CloseAllAsync(int beforeInterval = defaultInterval, int afterInterval = defaultInterval);
    // Empties the stack without animation and switches the layer off.
    void CloseAll();
    // A dialog is stacked, or a touch block is open anywhere.
    bool IsAnyShowDialog();

    /* THE STACK ITSELF */
    DialogBase* PeekContent();
    void PushContent(DialogBase* dialog);
    DialogBase* PopContent();
    bool Contains(const DialogBase* dialog);
    // Stacked dialogs, bottom first.
    std::vector<DialogBase*> Dialogs();

    /* BUILDING */
    // A layer with its canvas (sorting on its own), content root and
    // full-screen background under `parent`, wired and switched off.
    static ModalLayer* Create(engine::SceneObject& parent, std::string name, int sortingOrder);

protected:
    void Start() override;
    void LateUpdate() override { Prune(); }
    void OnDestroy() override;

private:
    void Open();
    void Close();
    void OnBackgroundButtonClick();
    // Drops destroyed dialogs; uncovers a new top; switches off when empty.
    void Prune();
    // The top has changed after a removal: remember, reset and re-order it.
    void Uncover();
    // Takes the dialog off the stack and out of the layer; false when it was not stacked.
    bool RemoveContent(DialogBase& dialog);
    void Detach(DialogBase& dialog);
    // Held by each push and pop for its whole time: while any is
    // held, touches pass the layer's content.
    class Moving {
    public:
        explicit Moving(ModalLayer& layer);
        ~Moving();
        Moving(const Moving&) = delete;
        Moving& operator=(const Moving&) = delete;

    private:
        engine::Ref<ModalLayer> layer_;
    };
    void UpdateContentTouches();

    std::vector<engine::Ref<DialogBase>> dialogStack;
    int moving_ = 0;
    engine::Ref<DialogBase> cacheWindow;
    int backgroundListener_ = 0;
};

template <typename T>
engine::Task<T> ModalLayer::PushWithWaitResult(CommonDialogBase<T>* dialog, int beforeInterval, int afterInterval)
{
    engine::Ref<CommonDialogBase<T>> window(dialog);
    {
        auto block = DialogServices::OpenTouchBlock();
        co_await Push(dialog, beforeInterval, afterInterval);
    }
    if (!window) throw engine::OperationCanceled();
    T waited = co_await window->WaitResult();
    co_return window ? window->Result() : waited;
}

template <typename T>
engine::Task<T> ModalLayer::PushWithWaitClose(CommonDialogBase<T>* dialog, int beforePushInterval,
                                              int afterPushInterval, int beforePopInterval, int afterPopInterval)
{
    engine::Ref<ModalLayer> self(this);
    engine::Ref<CommonDialogBase<T>> window(dialog);
    {
        auto block = DialogServices::OpenTouchBlock();
        co_await Push(dialog, beforePushInterval, afterPushInterval);
    }
    if (!window) throw engine::OperationCanceled();
    T waited = co_await window->WaitResult();
    if (self && window) {
        auto block = DialogServices::OpenTouchBlock();
        co_await self->Pop(*window, beforePopInterval, afterPopInterval);
    }
    co_return window ? window->Result() : waited;
}
