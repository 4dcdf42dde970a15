#pragma once
// The two small windows of the title's support menu and the takeover:
// TitleSelectionWindow, a yes-or-no question, and TitleCompletionWindow, a
// one-button notice that an action is done. SetMode writes the texts and the
// object name of the mode and makes only a button end the window.
//
//   auto* window = instance->GetComponent<TitleSelectionWindow>();
//   window->SetMode(TitleSelectionWindow::WindowMode::DeleteCache);
//   auto answer = co_await layer.PushWithWaitResult(window, 200, 200);

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/DialogBase.h"
#include "frame/DialogServices.h"

enum class TitleSelectionWindowResult { None = 0, Cancel = 1, Ok = 2 };

class TitleSelectionWindow : public CommonDialogBase<TitleSelectionWindowResult> {
public:
    using DialogResult = TitleSelectionWindowResult;
    enum class WindowMode { DeleteCache = 0, ContactUs = 1 };

    engine::Ref<CommonWindowAnimation> windowAnimation;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> explanationText;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> cancelButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    DialogResult CancelButtonResult = DialogResult::Cancel;

    int Index() const { return index_; }
    void SetIndex(int value) { index_ = value; }

    engine::Task<void> OpenAsync() override;
    engine::Task<void> CloseAsync() override;
    void Cancel() override { SetResult(DialogResult::Cancel); }
    void ResetState() override;
    engine::Task<DialogResult> WaitResult() override { return WaitUntilResult(); }

    // Another value changes nothing.
    void SetMode(WindowMode mode);

    // A click on button `index` (0 OK, 1 cancel).
    void Press(int index, DialogServices::ButtonSound sound);

protected:
    void Awake() override;

private:
    int index_ = -1;
};

enum class TitleCompletionWindowResult { None = 0, Cancel = 1, Ok = 2 };

class TitleCompletionWindow : public CommonDialogBase<TitleCompletionWindowResult> {
public:
    using DialogResult = TitleCompletionWindowResult;
    enum class WindowMode { DeleteCache = 0, Takeover = 1 };

    engine::Ref<CommonWindowAnimation> windowAnimation;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> explanationText;
    engine::Ref<engine::ui::Button> okButton;
    DialogResult OkButtonResult = DialogResult::Ok;

    int Index() const { return index_; }
    void SetIndex(int value) { index_ = value; }

    // Waits 100 ms of game time before the opening animation.
    engine::Task<void> OpenAsync() override;
    engine::Task<void> CloseAsync() override;
    void Cancel() override { SetResult(DialogResult::Cancel); }
    void ResetState() override;
    engine::Task<DialogResult> WaitResult() override { return WaitUntilResult(); }

    // Another value changes nothing.
    void SetMode(WindowMode mode);

    // A click on button `index` (0 OK, 1 cancel).
    void Press(int index, DialogServices::ButtonSound sound);

protected:
    void Awake() override;

private:
    int index_ = -1;
};
