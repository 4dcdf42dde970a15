#pragma once
// The account dialogs: the choice between a new account and a takeover, the
// takeover entry (user ID and password), the takeover-password dialog of the
// settings, and the new-player registration form with its confirmation.
//
//   auto* window = instance->GetComponent<TakeoverWindow>();
//   auto choice = co_await layer.PushWithWaitResult(*window, …);
//   if (choice == TakeoverWindow::DialogResult::Ok) Send(window->UserId(), window->Password());
//
// Every one is a ButtonWindow: it only collects a choice or an entry; the
// flow that shows it checks and sends. The windows with an animation open and
// close with it (the normal mode); the two registration windows have none and
// wait 100 ms of game time instead.

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "frame/ButtonWindow.h"

class CreateNewUserData;

enum class RegistrationTakeoverSelectionWindowResult { None = 0, Registration = 1, Takeover = 2, Cancel = 3 };

class RegistrationTakeoverSelectionWindow : public ButtonWindow<RegistrationTakeoverSelectionWindowResult> {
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
    std::vector<WindowButton> Buttons() override
    {
        return {{registrationButton.Get(), RegistrationButtonResult, Sound::Yes},
                {takeoverButton.Get(), TakeoverButtonResult, Sound::Yes},
                {cancelButton.Get(), CancelButtonResult, Sound::No}};
    }
};

enum class TakeoverWindowResult { None = 0, Cancel = 1, Ok = 2 };

class TakeoverWindow : public ButtonWindow<TakeoverWindowResult> {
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
    std::vector<WindowButton> Buttons() override
    {
        return {{cancelButton.Get(), CancelButtonResult, Sound::No}, {okButton.Get(), OkButtonResult, Sound::Yes}};
    }
};

enum class PasswordSettingWindowResult { None = 0, Ok = 1, Cancel = 2 };

// Its object also carries the password panel of the settings.
class PasswordSettingWindow : public ButtonWindow<PasswordSettingWindowResult> {
public:
    using DialogResult = PasswordSettingWindowResult;

    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Button> cancelButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    DialogResult CancelButtonResult = DialogResult::Cancel;

    engine::ui::Button* OkButton() const { return okButton.Get(); }
    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }

protected:
    std::vector<WindowButton> Buttons() override
    {
        return {{okButton.Get(), OkButtonResult, Sound::Yes}, {cancelButton.Get(), CancelButtonResult, Sound::No}};
    }
};

enum class UserRegistrationWindowResult { None = 0, Ok = 1, Cancel = 2 };

// The new-player form; no flow of this client opens it.
class UserRegistrationWindow : public ButtonWindow<UserRegistrationWindowResult> {
public:
    UserRegistrationWindow() { openWaitMs = closeWaitMs = kStillWaitMs; }

    using DialogResult = UserRegistrationWindowResult;

    engine::Ref<engine::ui::Button> okButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    engine::Ref<::CreateNewUserData> createNewUserData;  // the form panel

    engine::ui::Button* OkButton() const { return okButton.Get(); }

protected:
    std::vector<WindowButton> Buttons() override { return {{okButton.Get(), OkButtonResult, std::nullopt}}; }
};

enum class UserRegistrationConfirmationWindowResult { None = 0, Ok = 1, OnceAgain = 2, Cancel = 3 };

class UserRegistrationConfirmationWindow : public ButtonWindow<UserRegistrationConfirmationWindowResult> {
public:
    UserRegistrationConfirmationWindow() { openWaitMs = closeWaitMs = kStillWaitMs; }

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
    std::vector<WindowButton> Buttons() override
    {
        return {{okButton.Get(), OkButtonResult, std::nullopt}, {onceAgainButton.Get(), OnceAgainButtonResult, std::nullopt}};
    }
};
