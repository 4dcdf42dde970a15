#pragma once
// The account dialogs: the choice between a new account and a takeover, the
// takeover entry (user ID and password), the takeover-password dialog of the
// settings, and the new-player registration form with its confirmation.
//
//   auto* window = instance->GetComponent<TakeoverWindow>();
//   auto choice = co_await layer.PushWithWaitResult(*window, …);
//   if (choice == TakeoverWindow::DialogResult::Ok) Send(window->UserId(), window->Password());
//
// Every one is a CommonDialogBase window: it only collects a choice or an
// entry; the flow that shows it checks and sends. A click on a button sets
// Index (the button's position in the dialog's order) and Result (the
// button's result field) and plays the button's sound, where it has one;
// Cancel() gives Cancel; ResetState() gives None and Index −1. The windows
// with an animation open and close with it (the normal mode); the two
// registration windows wait 100 ms of game time instead.

#include <string>
#include <vector>

#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/DialogBase.h"
#include "frame/DialogServices.h"

class CreateNewUserData;

// What the five dialogs share.
template <DialogResultEnum T>
class AccountDialog : public CommonDialogBase<T> {
public:
    engine::Ref<CommonWindowAnimation> windowAnimation;  // editor value (the animated windows)

    // The position of the button pressed last; −1 for none.
    int Index() const { return index_; }
    void SetIndex(int value) { index_ = value; }

    engine::Task<void> OpenAsync() override
    {
        ResetState();
        if (!Animated()) {
            co_await engine::Delay(kWaitMs);
            co_return;
        }
        engine::Ref<CommonWindowAnimation> animation = windowAnimation;
        if (animation) co_await animation->Open(CommonWindowAnimation::WindowMode::Normal);
    }
    engine::Task<void> CloseAsync() override
    {
        if (!Animated()) {
            co_await engine::Delay(kWaitMs);
            co_return;
        }
        engine::Ref<CommonWindowAnimation> animation = windowAnimation;
        if (animation) co_await animation->Close();
    }
    void Cancel() override { this->SetResult(T::Cancel); }
    void ResetState() override
    {
        this->SetResult(T::None);
        index_ = -1;
    }
    engine::Task<T> WaitResult() override { return this->WaitUntilResult(); }

protected:
    static constexpr double kWaitMs = 100;  // scaled game time

    enum class Sound { None, Yes, No };
    struct Slot {
        engine::ui::Button* button;
        T result;
        Sound sound;
    };
    // The buttons in Index order, with their result fields and sounds.
    virtual std::vector<Slot> Slots() = 0;
    virtual bool Animated() const { return true; }

    void Awake() override
    {
        ResetState();
        engine::Ref<AccountDialog> self(this);
        auto slots = Slots();
        for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
            if (!slots[i].button) continue;
            slots[i].button->OnClick().Add([self, i] {
                if (auto* dialog = self.Get()) dialog->OnButton(i);
            });
        }
    }

private:
    void OnButton(int i)
    {
        auto slots = Slots();
        if (i >= static_cast<int>(slots.size())) return;
        index_ = i;
        this->SetResult(slots[i].result);
        if (slots[i].sound == Sound::Yes) DialogServices::PlayButtonSound(DialogServices::ButtonSound::Yes);
        if (slots[i].sound == Sound::No) DialogServices::PlayButtonSound(DialogServices::ButtonSound::No);
    }

    int index_ = -1;
};

enum class RegistrationTakeoverSelectionWindowResult { None = 0, Registration = 1, Takeover = 2, Cancel = 3 };

class RegistrationTakeoverSelectionWindow : public AccountDialog<RegistrationTakeoverSelectionWindowResult> {
public:
    using DialogResult = RegistrationTakeoverSelectionWindowResult;

    engine::Ref<engine::ui::Button> registrationButton;
    engine::Ref<engine::ui::Button> takeoverButton;
    engine::Ref<engine::ui::Button> cancelButton;
    DialogResult RegistrationButtonResult = DialogResult::Registration;
    DialogResult TakeoverButtonResult = DialogResult::Takeover;
    DialogResult CancelButtonResult = DialogResult::Cancel;

    engine::ui::Button* RegistrationButton() const { return registrationButton.Get(); }
    engine::ui::Button* TakeoverButton() const { return takeoverButton.Get(); }
    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }

protected:
    std::vector<Slot> Slots() override
    {
        return {{registrationButton.Get(), RegistrationButtonResult, Sound::Yes},
                {takeoverButton.Get(), TakeoverButtonResult, Sound::Yes},
                {cancelButton.Get(), CancelButtonResult, Sound::No}};
    }
};

enum class TakeoverWindowResult { None = 0, Cancel = 1, Ok = 2 };

class TakeoverWindow : public AccountDialog<TakeoverWindowResult> {
public:
    using DialogResult = TakeoverWindowResult;

    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::InputField> userIdField;
    engine::Ref<engine::ui::InputField> passwordField;
    DialogResult CancelButtonResult = DialogResult::Cancel;
    DialogResult OkButtonResult = DialogResult::Ok;

    // The fields' texts as typed.
    std::string UserId() const { return userIdField ? userIdField->GetText() : std::string(); }
    std::string Password() const { return passwordField ? passwordField->GetText() : std::string(); }
    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }
    engine::ui::Button* OkButton() const { return okButton.Get(); }

protected:
    std::vector<Slot> Slots() override
    {
        return {{cancelButton.Get(), CancelButtonResult, Sound::No}, {okButton.Get(), OkButtonResult, Sound::Yes}};
    }
};

enum class PasswordSettingWindowResult { None = 0, Ok = 1, Cancel = 2 };

// Its object also carries the password panel of the settings.
class PasswordSettingWindow : public AccountDialog<PasswordSettingWindowResult> {
public:
    using DialogResult = PasswordSettingWindowResult;

    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> cancelButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    DialogResult CancelButtonResult = DialogResult::Cancel;

    engine::ui::Button* OkButton() const { return okButton.Get(); }
    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }

protected:
    std::vector<Slot> Slots() override
    {
        return {{okButton.Get(), OkButtonResult, Sound::Yes}, {cancelButton.Get(), CancelButtonResult, Sound::No}};
    }
};

enum class UserRegistrationWindowResult { None = 0, Ok = 1, Cancel = 2 };

// The new-player form; no flow of this client opens it.
class UserRegistrationWindow : public AccountDialog<UserRegistrationWindowResult> {
public:
    using DialogResult = UserRegistrationWindowResult;

    engine::Ref<engine::ui::Button> okButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    engine::Ref<::CreateNewUserData> createNewUserData;  // the form panel

    engine::ui::Button* OkButton() const { return okButton.Get(); }

protected:
    std::vector<Slot> Slots() override { return {{okButton.Get(), OkButtonResult, Sound::None}}; }
    bool Animated() const override { return false; }
};

enum class UserRegistrationConfirmationWindowResult { None = 0, Ok = 1, OnceAgain = 2, Cancel = 3 };

class UserRegistrationConfirmationWindow : public AccountDialog<UserRegistrationConfirmationWindowResult> {
public:
    using DialogResult = UserRegistrationConfirmationWindowResult;

    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> onceAgainButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    DialogResult OnceAgainButtonResult = DialogResult::OnceAgain;
    engine::Ref<engine::ui::Text> userNameText;
    engine::Ref<engine::ui::Text> prefecturesText;
    engine::Ref<engine::ui::Text> dateText;

    engine::ui::Button* OkButton() const { return okButton.Get(); }
    engine::ui::Button* OnceAgainButtonButton() const { return onceAgainButton.Get(); }

    // The name, the prefecture and "2001年4月" (no padding).
    void SetUserData(const std::string& name, const std::string& prefectures, int year, int month);

protected:
    std::vector<Slot> Slots() override
    {
        return {{okButton.Get(), OkButtonResult, Sound::None}, {onceAgainButton.Get(), OnceAgainButtonResult, Sound::None}};
    }
    bool Animated() const override { return false; }
};
