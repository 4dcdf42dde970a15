/*
 * Each window supplies a table that ties a button to the result it reports and the sound it plays,
 * and the terms window also switches between a choice and a read-only layout. The contact mail is
 * built in stages: LoadSettings stores the address in one process-wide string, MailBody gathers
 * the text, MailLink escapes it into a link and OpenMailer hands that to the system. The address
 * has to be stored before OpenMailer is called, or no mail opens.
 */
#include "profile/SupportDialogs.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"

std::vector<SupportWindow::WindowButton> SupportWindow::Buttons()
{
    // The results are read from the members when the table is built, so values set by the template
    // must be in place by then.
    return {{deleteCacheButton.Get(), DeleteCacheButtonResult, Sound::Push},
            {takeOverButton.Get(), TakeOverButtonResult, Sound::Push},
            {contactUsButton.Get(), ContactUsButtonResult, Sound::Push},
            {termsOfServiceButton.Get(), TermsOfServiceButtonResult, Sound::Push},
            {privacyPolicyButton.Get(), PrivacyPolicyButtonResult, Sound::Push},
            {licenseButton.Get(), LicenseButtonResult, Sound::Push},
            {cancelButton.Get(), CancelButtonResult, Sound::No}};
}

std::vector<TermsOfServiceWindow::WindowButton> TermsOfServiceWindow::Buttons()
{
    // All three buttons are listed whatever the mode; SetMode decides which of them are active.
    return {{agreeButton.Get(), AgreeButtonResult, Sound::Yes},
            {disagreeButton.Get(), DisagreeButtonResult, Sound::No},
            {closeButton.Get(), CloseButtonResult, Sound::No}};
}

void TermsOfServiceWindow::SetMode(WindowMode mode)
{
    // A value cast from an integer can lie outside the two modes; it leaves the buttons and the
    // background as they were.
    if (mode != WindowMode::FirstTime && mode != WindowMode::Normal) return;
    bool firstTime = mode == WindowMode::FirstTime;
    if (auto* b = agreeButton.Get()) b->Owner()->SetActive(firstTime);
    if (auto* b = disagreeButton.Get()) b->Owner()->SetActive(firstTime);
    if (auto* b = closeButton.Get()) b->Owner()->SetActive(!firstTime);
    SetCancelOnTouchBackground(!firstTime);
    Owner()->SetName("TermsOfServiceWindow");
}

std::vector<PrivacyPolicyConfirmationWindow::WindowButton> PrivacyPolicyConfirmationWindow::Buttons()
{
    return {{privacyPolicyButton.Get(), PrivacyPolicyButtonResult, Sound::Push},
            {agreeButton.Get(), AgreeButtonResult, Sound::Yes},
            {disagreeButton.Get(), DisagreeButtonResult, Sound::No}};
}

namespace {
std::string& MailAddressSetting()
{
    // Created on first use and shared by the getter and the setter, which both work on this one
    // string through the returned reference.
    static std::string address;
    return address;
}
}  // namespace

const std::string& InquiryEmail::MAIL_ADDRESS() { return MailAddressSetting(); }
void InquiryEmail::SetMailAddress(std::string address) { MailAddressSetting() = std::move(address); }

bool InquiryEmail::LoadSettings(const std::filesystem::path& settingsFile)
{
    std::string text;
    try {
        text = engine::files::ReadWholeFile(settingsFile);
    } catch (const std::exception& e) {
        engine::Log::Error("サポートの設定を読み込めません: {}", e.what());
        return false;
    }
    // With exceptions turned off, malformed JSON gives a discarded value, which is not an object
    // and so takes the same error path as a missing key.
    auto settings = nlohmann::json::parse(text, nullptr, false);
    auto it = settings.is_object() ? settings.find("contactMailAddress") : settings.end();
    // The order matters: the iterator may be dereferenced only after the end check, and
    // get<std::string> needs the type check first.
    if (it == settings.end() || !it->is_string() || it->get<std::string>().empty()) {
        engine::Log::Error("サポートの設定に問い合わせ先のアドレスがありません: {}", settingsFile.filename().string());
        return false;
    }
    SetMailAddress(it->get<std::string>());
    return true;
}

std::string InquiryEmail::Escape(std::string_view text)
{
    std::string out;
    // Bytes from 0x80 up would be negative in a signed char and format wrongly. As unsigned, a
    // space becomes %20 and the three bytes E3 81 82 become %E3%81%82.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) out += static_cast<char>(c);
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string InquiryEmail::MailBody(const std::string& playerId)
{
    using engine::Application;
    // The first line break ends the heading and INPUT_SPACE adds five empty lines for the player's
    // text above the caution line.
    std::string body = std::string(CONTENT_START) + NEW_LINE + INPUT_SPACE + CAUTION_STATEMENT + NEW_LINE;
    body += "Version  : " + Application::Version() + "\n";
    body += "PlayerID : " + playerId + "\n";
    body += "Device   : " + Application::DeviceModel() + "\n";
    body += "OS       : " + Application::OperatingSystem() + "\n";
    body += "Language : " + Application::SystemLanguage() + "\n";
    return body;
}

std::string InquiryEmail::MailLink(const std::string& playerId)
{
    // Subject and body are escaped separately, so an & or = inside them becomes %26 or %3D and
    // cannot split the query, and line breaks travel as %0A.
    return "mailto:" + MAIL_ADDRESS() + "?subject=" + Escape(SUBJECT) + "&body=" + Escape(MailBody(playerId));
}

void InquiryEmail::OpenMailer(const std::string& playerId)
{
    if (MAIL_ADDRESS().empty()) {
        engine::Log::Error("問い合わせ先のアドレスが設定されていません");
        return;
    }
    engine::UrlOpener::Open(MailLink(playerId));
}
