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
#include "frame/ButtonWindow.h"

enum class TitleSelectionWindowResult { None = 0, Cancel = 1, Ok = 2 };

class TitleSelectionWindow : public ButtonWindow<TitleSelectionWindowResult> {
public:
    using DialogResult = TitleSelectionWindowResult;
    enum class WindowMode { DeleteCache = 0, ContactUs = 1 };

    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> explanationText;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> cancelButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    DialogResult CancelButtonResult = DialogResult::Cancel;

    // Another value changes nothing.
    void SetMode(WindowMode mode);

protected:
    std::vector<WindowButton> Buttons() override
    {
        return {{okButton.Get(), OkButtonResult, Sound::Yes}, {cancelButton.Get(), CancelButtonResult, Sound::No}};
    }
};

enum class TitleCompletionWindowResult { None = 0, Cancel = 1, Ok = 2 };

// Waits 100 ms of game time before the opening animation.
class TitleCompletionWindow : public ButtonWindow<TitleCompletionWindowResult> {
public:
    using DialogResult = TitleCompletionWindowResult;
    enum class WindowMode { DeleteCache = 0, Takeover = 1 };

    TitleCompletionWindow() { openWaitMs = kStillWaitMs; }

    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> explanationText;
    engine::Ref<engine::ui::Button> okButton;
    DialogResult OkButtonResult = DialogResult::Ok;

    // Another value changes nothing.
    void SetMode(WindowMode mode);

protected:
    std::vector<WindowButton> Buttons() override { return {{okButton.Get(), OkButtonResult, Sound::Yes}}; }
};
