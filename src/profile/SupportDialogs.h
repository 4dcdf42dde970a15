#pragma once
// The support and legal dialogs of the title screen and the registration:
// the support menu, the terms of service (first-time or read-only), the
// privacy-policy confirmation, and the contact mail.
//
// The three windows share one shape: a window animation, one button per
// choice, the result each button reports (set by the template), and `Index`,
// the number of the button last pressed (-1 when none).

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "frame/CommonWindowAnimation.h"
#include "frame/DialogBase.h"
#include "frame/DialogServices.h"

namespace SupportDialogs {

// The shared shape over a window's own result enumeration.
template <typename T>
class ButtonWindow : public CommonDialogBase<T> {
public:
    engine::Ref<CommonWindowAnimation> windowAnimation;

    int Index() const { return index_; }

    engine::Task<void> OpenAsync() override
    {
        ResetState();
        engine::Ref<CommonWindowAnimation> animation = windowAnimation;
        if (animation) co_await animation->Open();
    }
    engine::Task<void> CloseAsync() override
    {
        engine::Ref<CommonWindowAnimation> animation = windowAnimation;
        if (animation) co_await animation->Close();
    }
    void ResetState() override
    {
        this->SetResult(T::None);
        index_ = -1;
    }
    engine::Task<T> WaitResult() override { return this->WaitUntilResult(); }

protected:
    struct Binding {
        engine::Ref<engine::ui::Button> button;
        T* result;  // the window's result field of that button
        DialogServices::ButtonSound sound;
    };
    // Button number = position in the list.
    virtual std::vector<Binding> Bindings() = 0;

    void Awake() override
    {
        ResetState();
        auto bindings = Bindings();
        engine::Ref<ButtonWindow> self(this);
        for (size_t i = 0; i < bindings.size(); ++i) {
            auto* button = bindings[i].button.Get();
            if (!button) continue;
            T* result = bindings[i].result;
            auto sound = bindings[i].sound;
            int number = static_cast<int>(i);
            button->OnClick().Add([self, result, sound, number] {
                auto* w = self.Get();
                if (!w) return;
                w->index_ = number;
                w->SetResult(*result);
                DialogServices::PlayButtonSound(sound);
            });
        }
    }

private:
    int index_ = -1;
};

}  // namespace SupportDialogs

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

class SupportWindow : public SupportDialogs::ButtonWindow<SupportWindowDialogResult> {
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

    void Cancel() override { SetResult(DialogResult::Cancel); }

protected:
    std::vector<Binding> Bindings() override;
};

enum class TermsOfServiceWindowDialogResult {
    None = 0,
    Cancel = 1,
    Disagree = 2,
    Agree = 3,
};

class TermsOfServiceWindow : public SupportDialogs::ButtonWindow<TermsOfServiceWindowDialogResult> {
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
    void Cancel() override { SetResult(DialogResult::Cancel); }

protected:
    std::vector<Binding> Bindings() override;
};

enum class PrivacyPolicyConfirmationWindowDialogResult {
    None = 0,
    PrivacyPolicy = 1,
    Agree = 2,
    Cancel = 3,
};

class PrivacyPolicyConfirmationWindow
    : public SupportDialogs::ButtonWindow<PrivacyPolicyConfirmationWindowDialogResult> {
public:
    using DialogResult = PrivacyPolicyConfirmationWindowDialogResult;

    engine::Ref<engine::ui::Button> privacyPolicyButton, agreeButton, disagreeButton;
    DialogResult PrivacyPolicyButtonResult = DialogResult::PrivacyPolicy;
    DialogResult AgreeButtonResult = DialogResult::Agree;
    DialogResult DisagreeButtonResult = DialogResult::Cancel;

    void Cancel() override { SetResult(DialogResult::Cancel); }

protected:
    std::vector<Binding> Bindings() override;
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
