#pragma once
// ButtonWindow<T>: the base of the windows that end with one of their
// buttons. The window opens and closes with its window animation; a press of
// a button sets Index (the button's position in Buttons()) and Result (the
// button's result as it is at the press) and plays the button's sound.
// Cancel() gives T::Cancel; ResetState() gives None and Index -1, and opening
// resets too.
//
//   class OkCancelWindow : public ButtonWindow<OkCancelWindowResult> {
//   public:
//       engine::Ref<engine::ui::Button> okButton, cancelButton;
//       OkCancelWindowResult OkButtonResult = OkCancelWindowResult::Ok;
//       OkCancelWindowResult CancelButtonResult = OkCancelWindowResult::Cancel;
//
//   protected:
//       std::vector<WindowButton> Buttons() override
//       {
//           return {{okButton.Get(), OkButtonResult, Sound::Yes}, {cancelButton.Get(), CancelButtonResult, Sound::No}};
//       }
//   };
//
// It is shown as every CommonDialogBase window is (DialogBase.h): pushed on a
// ModalLayer, waited on, popped. A window that wires more in Awake calls
// ButtonWindow::Awake() from its own; one whose buttons exist only later
// (made from a template) calls WireButtons() once they do.

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Selectable.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/DialogBase.h"
#include "frame/DialogServices.h"

template <DialogResultEnum T>
    requires requires { T::Cancel; }
class ButtonWindow : public CommonDialogBase<T> {
public:
    using Sound = DialogServices::ButtonSound;

    /* EDITOR VALUES */
    engine::Ref<CommonWindowAnimation> windowAnimation;  // may be empty

    // The position of the button pressed last; -1 for none.
    int Index() const { return index_; }
    void SetIndex(int value) { index_ = value; }

    // What a click on button `index` of Buttons() does; another index does nothing.
    void Press(int index);

    engine::Task<void> OpenAsync() override;
    engine::Task<void> CloseAsync() override;
    void Cancel() override { this->SetResult(T::Cancel); }
    void ResetState() override
    {
        this->SetResult(T::None);
        index_ = -1;
    }
    engine::Task<T> WaitResult() override { return this->WaitUntilResult(); }

protected:
    struct WindowButton {
        engine::ui::Button* button;  // may be empty
        T result;
        std::optional<Sound> sound;  // none: silent
    };
    // The buttons in Index order, with their results as they are now.
    virtual std::vector<WindowButton> Buttons() = 0;

    /* TIMING (set by a derived window's constructor) */
    // The usual wait of a window that opens or closes without an animation.
    static constexpr double kStillWaitMs = 100;
    CommonWindowAnimation::WindowMode openMode = CommonWindowAnimation::WindowMode::Normal;
    double openWaitMs = 0;   // game time before the opening animation
    double closeWaitMs = 0;  // game time after the closing animation

    void Awake() override
    {
        ResetState();
        WireButtons();
    }
    void OnDestroy() override;
    // Connects each button of Buttons() to Press.
    void WireButtons();

private:
    int index_ = -1;
    std::vector<std::pair<engine::Ref<engine::ui::Button>, int>> listeners_;
};

/* ---------------------------------------------------------------- definitions */

template <DialogResultEnum T>
    requires requires { T::Cancel; }
void ButtonWindow<T>::Press(int index)
{
    auto buttons = Buttons();
    if (index < 0 || index >= static_cast<int>(buttons.size())) return;
    index_ = index;
    this->SetResult(buttons[index].result);
    if (auto sound = buttons[index].sound) DialogServices::PlayButtonSound(*sound);
}

template <DialogResultEnum T>
    requires requires { T::Cancel; }
void ButtonWindow<T>::WireButtons()
{
    listeners_.clear();  // a copied window starts without its original's
    engine::Ref<ButtonWindow> self(this);
    auto buttons = Buttons();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        auto* button = buttons[i].button;
        if (!button) continue;
        int id = button->OnClick().Add([self, i] {
            if (auto* window = self.Get()) window->Press(i);
        });
        listeners_.emplace_back(engine::Ref<engine::ui::Button>(button), id);
    }
}

template <DialogResultEnum T>
    requires requires { T::Cancel; }
void ButtonWindow<T>::OnDestroy()
{
    for (auto& [button, id] : listeners_)
        if (auto* b = button.Get()) b->OnClick().Remove(id);
    listeners_.clear();
}

template <DialogResultEnum T>
    requires requires { T::Cancel; }
engine::Task<void> ButtonWindow<T>::OpenAsync()
{
    ResetState();
    engine::Ref<CommonWindowAnimation> animation = windowAnimation;
    auto mode = openMode;
    if (openWaitMs > 0) co_await engine::Delay(openWaitMs);
    if (animation) co_await animation->Open(mode);
}

template <DialogResultEnum T>
    requires requires { T::Cancel; }
engine::Task<void> ButtonWindow<T>::CloseAsync()
{
    engine::Ref<CommonWindowAnimation> animation = windowAnimation;
    double wait = closeWaitMs;
    if (animation) co_await animation->Close();
    if (wait > 0) co_await engine::Delay(wait);
}
