#pragma once
// The support and legal dialogs of the title screen and the registration:
// the support menu, the terms of service (first-time or read-only), the
// privacy-policy confirmation, and the contact mail.
//
// The three windows are ButtonWindows: one button per choice, with the result
// each button reports set by the template.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "frame/ButtonWindow.h"

enum class SupportWindowDialogResult {
    None = 0,
    DeleteCache = 1,
    TakeOver = 2,
    ContactUs = 3,
    TermsOfService = 4,
    PrivacyPolicy = 5,
    License = 6,
    Cancel = 7,
};

class SupportWindow : public ButtonWindow<SupportWindowDialogResult> {
public:
    using DialogResult = SupportWindowDialogResult;

    engine::Ref<engine::ui::Button> deleteCacheButton, takeOverButton, contactUsButton, termsOfServiceButton,
        privacyPolicyButton, licenseButton, cancelButton;
    DialogResult DeleteCacheButtonResult = DialogResult::DeleteCache;
    DialogResult TakeOverButtonResult = DialogResult::TakeOver;
    DialogResult ContactUsButtonResult = DialogResult::ContactUs;
    DialogResult TermsOfServiceButtonResult = DialogResult::TermsOfService;
    DialogResult PrivacyPolicyButtonResult = DialogResult::PrivacyPolicy;
    DialogResult LicenseButtonResult = DialogResult::License;
    DialogResult CancelButtonResult = DialogResult::Cancel;

    engine::ui::Button* DeleteCacheButton() const { return deleteCacheButton.Get(); }
    engine::ui::Button* TakeOverButton() const { return takeOverButton.Get(); }
    engine::ui::Button* ContactUsButton() const { return contactUsButton.Get(); }
    engine::ui::Button* TermsOfServiceButton() const { return termsOfServiceButton.Get(); }
    engine::ui::Button* PrivacyPolicyButton() const { return privacyPolicyButton.Get(); }
    engine::ui::Button* LicenseButton() const { return licenseButton.Get(); }
    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }


protected:
    std::vector<WindowButton> Buttons() override;
};

enum class TermsOfServiceWindowDialogResult {
    None = 0,
    Cancel = 1,
    Disagree = 2,
    Agree = 3,
};

class TermsOfServiceWindow : public ButtonWindow<TermsOfServiceWindowDialogResult> {
public:
    using DialogResult = TermsOfServiceWindowDialogResult;
    enum class WindowMode {
        FirstTime = 0,  // agree or disagree; the background does nothing
        Normal = 1,     // read and close; the background cancels
    };

    engine::Ref<engine::ui::Button> closeButton, agreeButton, disagreeButton;
    DialogResult CloseButtonResult = DialogResult::Cancel;
    DialogResult AgreeButtonResult = DialogResult::Agree;
    DialogResult DisagreeButtonResult = DialogResult::Disagree;

    engine::ui::Button* CloseButton() const { return closeButton.Get(); }
    // Before the window is pushed. Another value changes nothing.
    void SetMode(WindowMode mode);

protected:
    std::vector<WindowButton> Buttons() override;
};

enum class PrivacyPolicyConfirmationWindowDialogResult {
    None = 0,
    PrivacyPolicy = 1,
    Agree = 2,
    Cancel = 3,
};

class PrivacyPolicyConfirmationWindow
    : public ButtonWindow<PrivacyPolicyConfirmationWindowDialogResult> {
public:
    using DialogResult = PrivacyPolicyConfirmationWindowDialogResult;

    engine::Ref<engine::ui::Button> privacyPolicyButton, agreeButton, disagreeButton;
    DialogResult PrivacyPolicyButtonResult = DialogResult::PrivacyPolicy;
    DialogResult AgreeButtonResult = DialogResult::Agree;
    DialogResult DisagreeButtonResult = DialogResult::Cancel;


protected:
    std::vector<WindowButton> Buttons() override;
};

// The contact mail, handed to the system's mail composer by a mail link. The
// support address is a setting of the shipped content
// (settings/support.json, "contactMailAddress"), read when the frame's
// scenes are registered.
class InquiryEmail {
public:
    static constexpr const char* SUBJECT = "【Tonarra OFFICIAL FANCLUB】お問い合わせ";
    static constexpr const char* CONTENT_START = "■お問い合わせ内容：";
    static constexpr const char* NEW_LINE = "\n";
    static constexpr const char* INPUT_SPACE = "\n\n\n\n\n";
    static constexpr const char* CAUTION_STATEMENT = "---（件名と以下の内容は変更せずにお送りください）---";

    // The support address; empty until set.
    static const std::string& MAIL_ADDRESS();
    static void SetMailAddress(std::string address);
    // Reads the address from the shipped settings file; false, logged, when
    // the file or its address is missing or unreadable (the address is kept).
    static bool LoadSettings(const std::filesystem::path& settingsFile);

    // Opens the composer; returns at once. The player's ID and the device's
    // facts are percent-encoded into the link. Without an address nothing is
    // opened (logged).
    static void OpenMailer(const std::string& playerId);
    static std::string MailBody(const std::string& playerId);
    static std::string MailLink(const std::string& playerId);
    // RFC 3986 percent-encoding of the UTF-8 bytes (unreserved characters stay).
    static std::string Escape(std::string_view text);
};
