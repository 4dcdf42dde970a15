#pragma once
// The settings screen's account pieces:
//
//   SettingWindow             the takeover password: the password window
//                             (PasswordSettingWindow with its TakeoverSetting
//                             panel) sends "link/setting" on OK; a completion
//                             window tells the outcome, and after a failure the
//                             player is back in the password window with the
//                             entry kept
//   SettingsCompletionWindow  the one-button notice of the screen (ID copied,
//                             password set, password setting failed)
//   PlayerIdCopy              shows the player's user ID and copies it to the
//                             system clipboard
//
// Only the user ID (the server's loginId) is shown or copied, never the
// device identity or the access token; the password lives only in the
// window's entry fields and in the request, and is never logged.

#include <string>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "frame/ButtonWindow.h"

namespace engine::ui {
class Text;
}

enum class SettingsCompletionWindowDialogResult {
    None = 0,
    Cancel = 1,
    Ok = 2,
};

class SettingsCompletionWindow : public ButtonWindow<SettingsCompletionWindowDialogResult> {
public:
    using DialogResult = SettingsCompletionWindowDialogResult;
    enum class WindowMode {
        UserIdCopy = 0,            // the player ID was copied
        PasswordSetting = 1,       // the takeover password was set
        PasswordSettingError = 2,  // setting it failed
    };

    SettingsCompletionWindow() { openWaitMs = kStillWaitMs; }

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Text> titleText, explanationText;
    engine::Ref<engine::ui::Button> okButton;
    DialogResult OkButtonResult = DialogResult::Ok;

    std::string Title() const;
    void SetTitle(const std::string& text);
    std::string Explanation() const;
    void SetExplanation(const std::string& text);
    engine::ui::Button* OkButton() const { return okButton.Get(); }

    // The title, the message and the object's name of the mode; another value changes nothing.
    void SetMode(WindowMode mode);

protected:
    std::vector<WindowButton> Buttons() override { return {{okButton.Get(), OkButtonResult, Sound::Yes}}; }
};

class SettingWindow : public engine::Component {
public:
    static constexpr int kInterval = 200;  // ms before and after every stack step

    /* EDITOR VALUES */
    engine::assets::TemplateReference passwordSettingWindowTemplate;
    engine::assets::TemplateReference settingsCompletionWindowTemplate;

    // The password button's flow; one at a time (a press while it runs does nothing).
    engine::Task<void> OpenPasswordSetting();

private:
    bool running_ = false;
};

class PlayerIdCopy : public engine::Component {
public:
    /* EDITOR VALUES */
    engine::assets::TemplateReference settingsCompletionWindowTemplate;
    engine::Ref<engine::ui::Button> playerIdCopyButton;
    engine::Ref<engine::ui::Text> playerIdText;

    // The copy button's handler: the ID to the clipboard, then the notice.
    engine::Task<void> OnClickPlayerIdCopy();
    engine::Task<void> OpenCompletionWindow();

protected:
    // Shows the ID; without one there is nothing to copy and the button is off.
    void Awake() override;

private:
    std::string playerId_;
    bool running_ = false;
};
