#pragma once
// The profile screen, one screen with two modes:
//
//   registration  a player without an account (a new player the hub holds no
//                 server client for) types a nickname and picks a prefecture
//                 and a birth year and month, registers, and is then logged in
//                 and sent to the introduction story
//   profile       a player with an account sees the registered profile and its
//                 member number and can switch to an edit mode that sends the
//                 changed values to the server
//
//   Profile      the scene root: decides the mode and runs the start sequence
//   EditProfile  the screen controller: the three value rows, the buttons, the
//                band with the instruction text and the member number
//
// The row texts are the screen's state (the registration button, the test for
// unchanged values and the confirmation read them); Nickname, PrefecturesId,
// Year and Month carry the values that are sent. The rows' dialogs and the
// confirmation with its server request belong to EditProfileWindow.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace engine {
class SceneObject;
namespace ui {
class Button;
class Canvas;
class Image;
class Sprite;
class Text;
}  // namespace ui
}  // namespace engine
class ChangeButtonStates;
class EditProfile;
class EditProfileWindow;
struct HomeBgms;

class Profile : public engine::Component {
public:
    /* EDITOR VALUES */
    engine::Ref<EditProfile> editProfile;
    engine::Ref<engine::ui::Canvas> canvas;
    std::shared_ptr<const HomeBgms> homeBgms;  // the menu music by time of day

    // Registration mode; fixed when the screen wakes.
    bool NewPlay() const { return newPlay; }
    void SetNewPlay(bool value) { newPlay = value; }

    // The no-button sound; the close button's handler plays it.
    void OnClickCloseSound();

protected:
    // Decides the mode before any start step of the screen reads it.
    void Awake() override;
    void Start() override;

private:
    engine::Task<void> StartSequence();

    bool newPlay = false;
};

class EditProfile : public engine::Component {
public:
    static constexpr int YEAR_NUM_MIN = 1900;
    static constexpr int INITIAL_YEAR = 2010;
    static constexpr int PrefecturesUnselectedId = 0;
    static constexpr const char* NotSelectPrefecture = "選択なし";
    static constexpr const char* YearPlaceholder = "ーーーー";
    static constexpr const char* MonthPlaceholder = "ーー";
    static constexpr const char* RegistrationBandText = "あなたのプロフィールを入力してください";
    static constexpr const char* EditBandText = "変更したいところをタップしてください";
    static int YearNumMin() { return YEAR_NUM_MIN; }

    // One value row.
    struct EditItems {
        engine::Ref<engine::ui::Button> button;     // opens the row's dialog
        engine::Ref<engine::ui::Image> editImage;   // the mark shown while the row is editable
        engine::Ref<engine::ui::Image> lineImage;   // the line under the row
        engine::Ref<engine::ui::Text> text;         // the shown value
    };

    /* EDITOR VALUES */
    engine::Ref<Profile> profile;
    engine::Ref<EditProfileWindow> editProfileWindow;
    engine::Ref<engine::ui::Button> editButton, closeButton, okButton, canselButton;
    engine::Ref<engine::ui::Button> userRegistrationButton, goToTitleButton, userRegistrationCompleteButton;
    EditItems nicknameItems, prefecturesItems, birthdayItems;
    // The line under a row: [0] while it is editable, [1] while it is fixed.
    std::array<std::shared_ptr<const engine::ui::Sprite>, 2> editLineSprite;
    engine::Ref<engine::ui::Image> bandImage;
    engine::Ref<engine::ui::Text> bandText;
    engine::Ref<engine::SceneObject> numberObj;
    engine::Ref<engine::ui::Text> numberText;

    /* THE ROWS */
    EditItems NicknameEditItems() const { return nicknameItems; }
    void SetNicknameEditItems(const EditItems& items) { nicknameItems = items; }
    EditItems PrefecturesEditItems() const { return prefecturesItems; }
    void SetPrefecturesEditItems(const EditItems& items) { prefecturesItems = items; }
    EditItems BirthdayEditItems() const { return birthdayItems; }
    void SetBirthdayEditItems(const EditItems& items) { birthdayItems = items; }

    /* THE VALUES BEING REGISTERED OR EDITED */
    std::string Nickname;
    int PrefecturesId = PrefecturesUnselectedId;  // city id; 0 for none
    int Year = 0;
    int Month = 0;
    // The pickers' entries, built when the screen starts.
    std::vector<std::string> YearData, MonthData;
    // Where the pickers start in registration mode (the placeholders).
    int YearInitialIndex = 0, MonthInitialIndex = 0;

    /* MODES */
    // Registration mode: rows editable, the registration and go-to-title buttons.
    void UserRegistration();
    // Profile mode: the registered profile in view mode with its member number.
    void Initialize();
    // The rows and values from the registered profile (profile mode) or empty.
    void SetPlayerData();
    void SetAppearanceDuringEditing(EditItems& editItems, bool enable);
    // Profile mode: view (false) or edit (true).
    void SetEditEnable(bool enable);
    // After an accepted registration: rows fixed, the completion button.
    void CompletionOfRegistration();

    /* HANDLERS */
    void OnClickEditEnable();
    void OnClickEditCansel();
    void OnClickOkButton();
    // Leaves edit mode without sound or restore.
    void OnClickEndOfEditing();
    // Starts the login process once; a press while it runs does nothing.
    void OnUserRegistrationCompleteButtonClick();
    // Login, post-login loading and the introduction story.
    engine::Task<void> AllLoginProcess();
    void OnClickGoToTitle();

    // The member number as shown: at least seven digits ("D7").
    static std::string CardNumberText(int cardNo);
    // "1990年 4月".
    static std::string BirthdayText(int year, int month);
    // The name of the first city with that id; none when no row has it.
    static std::optional<std::string> CityName(int cityId);

protected:
    void Start() override;
    void Update() override;

private:
    bool NewPlay() const;
    // Adds `handler` to the button's clicks once per button.
    void Bind(engine::ui::Button* button, std::function<void(EditProfile&)> handler);

    engine::Ref<ChangeButtonStates> changeButtonStates;
    std::string originalNickname, originalPrefectures, originalBirthday;
    int originalPrefecturesId = 0, originalYear = 0, originalMonth = 0;
    std::vector<engine::Ref<engine::ui::Button>> bound_;
    bool loginRunning_ = false;
};
