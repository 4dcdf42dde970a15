#pragma once
// The dialog interface and the two abstract bases every window of the app
// stands on.
//
//   IDialog            what a dialog stack works with: whether a background
//                      touch cancels, open, close, cancel, reset
//   DialogBase         the component that a ModalLayer stacks
//   CommonDialogBase   a window that reports its outcome as a value of its own
//                      result enumeration T (first member None = no result)
//
// A CommonDialogBase window is created by the code that shows it, pushed on a
// stack (ResetState, then OpenAsync), waited on (WaitResult), popped
// (CloseAsync) and destroyed by its creator. ResetState alone makes it ready
// to be waited on again; the stack resets it on every push and whenever it
// becomes the top again.

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Scheduler.h"
#include "engine/tasks/Task.h"

class IDialog {
public:
    virtual ~IDialog() = default;
    // Whether a touch on the stack's background cancels this dialog.
    virtual bool CancelOnTouchBackground() const = 0;
    // Plays the opening; finishes when the dialog is fully shown.
    virtual engine::Task<void> OpenAsync() = 0;
    // Plays the closing; finishes when the dialog is fully closed.
    virtual engine::Task<void> CloseAsync() = 0;
    // Gives the dialog its cancel outcome.
    virtual void Cancel() = 0;
    // Clears the outcome so that the dialog can be waited on afresh.
    virtual void ResetState() = 0;
};

class DialogBase : public engine::Component, public IDialog {
public:
    bool CancelOnTouchBackground() const final { return cancelOnTouchBackground; }
    void SetCancelOnTouchBackground(bool value) { cancelOnTouchBackground = value; }

protected:
    bool cancelOnTouchBackground = false;  // editor value
};

template <typename T>
concept DialogResultEnum = std::is_enum_v<T> && requires { T::None; };

template <DialogResultEnum T>
class CommonDialogBase : public DialogBase {
public:
    using ResultType = T;

    // None until a button or Cancel decides.
    T Result() const { return result_; }
    // Finishes with the result once it is not None (tested once per frame).
    virtual engine::Task<T> WaitResult() = 0;

protected:
    void SetResult(T result) { result_ = result; }

    // The wait of every window of ours: tests now and then once per frame, in
    // the update step, until Result is not None, and returns it. Ends with
    // OperationCanceled when the window is destroyed while waited on.
    engine::Task<T> WaitUntilResult()
    {
        engine::Ref<CommonDialogBase> self(this);
        // A named awaiter: GCC 12 mishandles lambdas made inside a co_await expression.
        auto decided = engine::WaitUntil([self] {
            auto* d = self.Get();
            return !d || d->IsDestroying() || d->Result() != T::None;
        });
        co_await decided;
        auto* d = self.Get();
        if (!d || d->IsDestroying()) throw engine::OperationCanceled();
        co_return d->Result();
    }

private:
    T result_ = T::None;
};
