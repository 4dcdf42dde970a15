#pragma once
// UserRegistration: the first-start dialogs of a new player at the title
// screen, one at a time on the ordinary dialog stack: the terms of service
// (agree or disagree), the privacy-policy confirmation (its policy button
// opens the page and asks again), the choice between a new account and a
// takeover, and the takeover entry, which sends "link/processing" once per
// OK and, on success, saves the new login identity and shows the completion
// notice.
//
//   if (!co_await registration->OpenTermsOfServiceWindow()) co_return;
//   auto choice = co_await registration->OpenSelectionWindow();
//
// Each call makes its dialog from the template, pushes, waits and pops it,
// then destroys it; every push, pop and close-all waits 200 ms before and
// after. A template that gives no dialog is logged and counts as a refusal
// (or Cancel, or Error for the takeover).

#include <optional>
#include <string>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/text/Guid.h"
#include "server/bodies/AccountBodies.h"
#include "server/bodies/SharedRecords.h"

class ModalLayer;
class ChangeButtonStates;
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

class UserRegistration : public engine::Component {
public:
    enum class SelectionResult { Registration = 0, Takeover = 1, Cancel = 2 };

    engine::assets::TemplateReference termsOfServiceWindowTemplate;
    engine::assets::TemplateReference privacyPolicyConfirmationTemplate;
    engine::assets::TemplateReference registrationTakeoverSelectionTemplate;
    engine::assets::TemplateReference takeoverWindowTemplate;
    engine::assets::TemplateReference titleCompletionWindowTemplate;

    // True when the player agreed.
    engine::Task<bool> OpenTermsOfServiceWindow();
    engine::Task<bool> OpenPrivacyPolicyConfirmationWindow();
    engine::Task<SelectionResult> OpenSelectionWindow();
    // The takeover's result; Error when the player closed the dialog without
    // sending.
    engine::Task<TN::Network::SceneResultCode> OpenTakeoverWindow();

    // The privacy-policy page opened in the system browser (a setting).
    static const std::string& PrivacyPolicyUrl();
    static void SetPrivacyPolicyUrl(std::string url);
    static constexpr const char* kDefaultPrivacyPolicyUrl = "https://tonarra.example.test/privacy";

private:
    static engine::Task<std::optional<TN::Network::LinkProcessingResponseBody>> LinkProcessingRequestAsync(
        engine::Guid guid, std::string loginId, std::string password);
};

// TakeoverSetting: the password panel of the takeover-password dialog. Each
// frame it counts the two entries ("<color=#FF0000>5</color>/16" below the
// minimum, green from it, "0/16" when empty) and enables the OK button only
// while both entries have an allowed length and are equal. Two entries of an
// allowed length that differ show the mismatch text (when the panel has one),
// since both counters are green then.
class TakeoverSetting : public engine::Component {
public:
    engine::Ref<engine::ui::InputField> passwordInputField;
    engine::Ref<engine::ui::InputField> reEnterPasswordInputField;
    engine::Ref<ChangeButtonStates> changeButtonStates;  // looked up on the OK button at start
    engine::Ref<engine::ui::Text> passwordCountText;
    engine::Ref<engine::ui::Text> reEnterPasswordCountText;
    engine::Ref<engine::ui::Text> mismatchText;  // may be empty
    std::string password;
    std::string reEnterPassword;
    engine::Ref<engine::ui::Button> okButton;
    int passwordMinLength = 8;
    int passwordMaxLength = 16;

    // The first entry's current text.
    std::string Password() const;
    // The counter text of an entry of `length` characters.
    std::string CountText(int length) const;

protected:
    void Start() override;
    void Update() override;

private:
    void SwitchOk(bool enabled);
};
