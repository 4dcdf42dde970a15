#pragma once
// The dialogs of the profile screen.
//
//   EditProfileWindow       opens the input dialog of a value row (nickname,
//                           prefecture, birthday; made from their templates)
//                           and, from the registration button or the edit's OK,
//                           the confirmation; on the confirmation's OK it sends
//                           "user/edit" (profile mode) or registers the new
//                           account and makes the hub's server client
//                           (registration mode)
//   EditConfirmationWindow  the three values to confirm, while one of the five
//                           cats, drawn at random for each copy, speaks
//
// Every push, close-all and pop waits 200 ms before and after. Values reach
// the screen only on OK; on Cancel the rows stay as they were. One flow runs
// at a time: a row or button pressed while one runs does nothing.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "frame/ButtonWindow.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Text;
}
class AssetReferenceInstanceCache;
class EditProfile;
class Profile;

enum class EditConfirmationWindowDialogResult {
    None = 0,
    Cancel = 1,
    Ok = 2,
};

class EditConfirmationWindow : public ButtonWindow<EditConfirmationWindowDialogResult> {
public:
    using DialogResult = EditConfirmationWindowDialogResult;
    static constexpr int CharacterCount = 5;

    // One cat's voice set.
    struct CharacterVoices {
        std::string name;
        SoundInfo windowDisplay;  // spoken once the dialog has opened
        SoundInfo yes;            // on OK
        SoundInfo no;             // on Cancel
    };

    /* EDITOR VALUES */
    engine::Ref<engine::ui::Button> okButton, cancelButton;
    DialogResult OkButtonResult = DialogResult::Ok;
    DialogResult CancelButtonResult = DialogResult::Cancel;
    engine::Ref<engine::ui::Text> nicknameText, prefecturesText, birthdayText;
    std::array<CharacterVoices, CharacterCount> characterVoices;

    engine::ui::Button* OkButton() const { return okButton.Get(); }
    engine::ui::Button* CancelButton() const { return cancelButton.Get(); }
    std::string NicknameText() const;
    void SetNicknameText(const std::string& text);
    std::string PrefecturesText() const;
    void SetPrefecturesText(const std::string& text);
    std::string BirthdayText() const;
    void SetBirthdayText(const std::string& text);

    // The speaking cat: -1 until the dialog wakes, then 0 to 4.
    int CharacterNum() const { return characterNum; }

    engine::Task<void> OpenAsync() override;

    // The draw of the speaking cat (0 to 4); tests put one of their own in
    // its place; nullptr: the uniform draw again.
    static void SetCharacterDraw(std::function<int()> draw);

protected:
    void Awake() override;
    std::vector<WindowButton> Buttons() override;

private:
    void OnOkButtonClicked();
    void OnCancelButtonClicked();
    void PlayVoice(const SoundInfo CharacterVoices::*which);

    int characterNum = -1;
};

class EditProfileWindow : public engine::Component {
public:
    static constexpr int kInterval = 200;  // ms before and after every stack step
    static constexpr const char* NoSelectionSelectText = "ーー選択なしーー";

    /* EDITOR VALUES */
    engine::Ref<Profile> profile;
    engine::Ref<EditProfile> editProfile;
    std::string nicknameWindowTemplate;     // addressable keys of the input dialogs
    std::string prefecturesWindowTemplate;
    std::string birthdayWindowTemplate;
    engine::Ref<engine::SceneObject> editConfirmationWindowTemplate;  // a scene object, copied

    // Hooks the three row buttons of the screen to their dialogs.
    void Initialize();

    // The flows; started by a click or the screen and not awaited.
    engine::Task<void> OpenEditNickname();
    engine::Task<void> OpenEditPrefectures();
    engine::Task<void> OpenEditBirthday();
    engine::Task<void> OpenConfirmationWindow();

    // The instance of a dialog template, made under a touch block.
    static engine::Task<std::unique_ptr<AssetReferenceInstanceCache>> LoadWindow(std::string key);

    // A flow runs now.
    bool Busy() const { return busy_; }

private:
    engine::Task<void> Registration();
    engine::Task<void> SendEdit();

    bool busy_ = false;
    bool wired_ = false;
};
