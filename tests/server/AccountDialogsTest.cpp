// The account dialogs: which button gives which result, index and sound, the
// open and close waits, the confirmation texts, and the registration form.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiFactory.h"
#include "frame/DialogServices.h"
#include "server/AccountDialogs.h"
#include "server/CreateNewUserData.h"
#include "support/EngineFixture.h"

namespace {

using Sound = DialogServices::ButtonSound;

// Builds the dialogs in code under one root canvas and records, in order, the button sounds they
// ask for. Clicks go through the real buttons, so the wiring between button, result and sound is
// tested together.
class AccountDialogsTest : public tn_test::EngineTest {
protected:
    AccountDialogsTest()
    {
        DialogServices::Hooks hooks;
        // The hook holds a pointer to this fixture, so it must not outlive it. The destructor
        // resets the services before sounds_ is destroyed.
        hooks.playButtonSound = [this](Sound s) { sounds_.push_back(s); };
        DialogServices::Install(hooks);
        canvas_ = engine::ui::CreateRootCanvas(TestScene(), "Screen", 0)->Owner();
    }
    ~AccountDialogsTest() override { DialogServices::Reset(); }

    // A dialog of type D on an inactive object, its buttons wired by wire,
    // then woken as a template's instance is.
    template <typename D>
    D* Make(const std::function<void(D&, engine::SceneObject&)>& wire)
    {
        auto* object = engine::ui::CreateUiObject(*canvas_, "Dialog")->Owner();
        // Inactive first, so that adding the component does not wake the dialog while its button
        // and text fields are still unset. Swapping this with the wiring would wake a dialog
        // without its controls.
        object->SetActive(false);
        auto* dialog = object->template AddComponent<D>();
        wire(*dialog, *object);
        object->SetActive(true);
        return dialog;
    }
    // The button becomes a child of the given parent, so in Make it sits under the dialog's own
    // inactive object and becomes active together with it.
    engine::Ref<engine::ui::Button> Button(engine::SceneObject& parent, const std::string& name)
    {
        return engine::Ref<engine::ui::Button>(engine::ui::CreateButton(parent, name));
    }

    // Borrowed from the test scene; the fixture does not delete it.
    engine::SceneObject* canvas_ = nullptr;
    std::vector<Sound> sounds_;
};

TEST_F(AccountDialogsTest, ButtonsGiveTheirResultIndexAndSound)
{
    auto* selection = Make<RegistrationTakeoverSelectionWindow>([&](auto& d, auto& o) {
        d.registrationButton = Button(o, "Registration");
        d.takeoverButton = Button(o, "Takeover");
        d.cancelButton = Button(o, "Cancel");
    });
    using S = RegistrationTakeoverSelectionWindow::DialogResult;
    // Before any click the result is None and the index -1, which keeps "no choice yet" apart from
    // index 0, the first button.
    EXPECT_EQ(selection->Result(), S::None);
    EXPECT_EQ(selection->Index(), -1);
    struct Case {
        engine::ui::Button* button;
        S result;
        int index;
        Sound sound;
    };
    // The dialog is not reset between the cases, so each click also has to replace the result and
    // index of the one before.
    for (const Case& c : {Case{selection->RegistrationButton(), S::Registration, 0, Sound::Yes},
                          Case{selection->TakeoverButton(), S::Takeover, 1, Sound::Yes},
                          Case{selection->CancelButton(), S::Cancel, 2, Sound::No}}) {
        // Cleared for each case, so the comparison with a one-element list also catches a sound
        // played twice.
        sounds_.clear();
        c.button->Click();
        EXPECT_EQ(selection->Result(), c.result);
        EXPECT_EQ(selection->Index(), c.index);
        EXPECT_EQ(sounds_, std::vector<Sound>{c.sound});
    }

    auto* password = Make<PasswordSettingWindow>([&](auto& d, auto& o) {
        d.okButton = Button(o, "Ok");
        d.cancelButton = Button(o, "Cancel");
    });
    sounds_.clear();
    password->OkButton()->Click();
    EXPECT_EQ(password->Result(), PasswordSettingWindow::DialogResult::Ok);
    EXPECT_EQ(password->Index(), 0);
    password->CancelButton()->Click();  // a later click overwrites
    EXPECT_EQ(password->Result(), PasswordSettingWindow::DialogResult::Cancel);
    EXPECT_EQ(password->Index(), 1);
    // The list was cleared before the first click only, so it holds the sounds of both clicks in
    // order: Yes for Ok, then No for Cancel.
    EXPECT_EQ(sounds_, (std::vector<Sound>{Sound::Yes, Sound::No}));

    auto* confirmation = Make<UserRegistrationConfirmationWindow>([&](auto& d, auto& o) {
        d.okButton = Button(o, "Ok");
        d.onceAgainButton = Button(o, "OnceAgain");
    });
    sounds_.clear();
    confirmation->OnceAgainButtonButton()->Click();
    EXPECT_EQ(confirmation->Result(), UserRegistrationConfirmationWindow::DialogResult::OnceAgain);
    EXPECT_EQ(confirmation->Index(), 1);
    // Unlike the buttons of the two dialogs above, this one asks for no sound through the hook.
    EXPECT_TRUE(sounds_.empty());
    // Called directly, without a button: this dialog was wired with only Ok and OnceAgain, yet
    // Cancel is still one of its results.
    confirmation->Cancel();
    EXPECT_EQ(confirmation->Result(), UserRegistrationConfirmationWindow::DialogResult::Cancel);
    confirmation->ResetState();
    EXPECT_EQ(confirmation->Result(), UserRegistrationConfirmationWindow::DialogResult::None);
    EXPECT_EQ(confirmation->Index(), -1);
}

TEST_F(AccountDialogsTest, TakeoverGivesOkWithTheFieldsAsTyped)
{
    engine::ui::InputField* id = nullptr;
    auto* takeover = Make<TakeoverWindow>([&](auto& d, auto& o) {
        d.cancelButton = Button(o, "Cancel");
        d.okButton = Button(o, "Ok");
        auto* idObject = engine::ui::CreateUiObject(o, "UserId")->Owner();
        id = idObject->template AddComponent<engine::ui::InputField>();
        d.userIdField = engine::Ref<engine::ui::InputField>(id);
        auto* pwObject = engine::ui::CreateUiObject(o, "Password")->Owner();
        d.passwordField = engine::Ref<engine::ui::InputField>(pwObject->template AddComponent<engine::ui::InputField>());
    });
    // The wait starts while the result is None and has to stay open over two idle frames. The
    // click alone is not checked; the wait is given one more frame to notice the result.
    auto wait = takeover->WaitResult();
    Frames(2);
    EXPECT_FALSE(wait.IsDone());
    takeover->OkButton()->Click();
    Frames(1);
    ASSERT_TRUE(wait.IsDone());
    EXPECT_EQ(wait.Result(), TakeoverWindow::DialogResult::Ok);
    // Ok is given although both fields are empty, so checking the input is left to whoever reads
    // the result.
    EXPECT_EQ(takeover->UserId(), "");
    EXPECT_EQ(takeover->Password(), "");
    // The spaces on both sides must survive: the window hands the text on untrimmed.
    id->SetText(" abc ");
    EXPECT_EQ(takeover->UserId(), " abc ");
    // A result already set ends the wait at once.
    auto again = takeover->WaitResult();
    EXPECT_TRUE(again.IsDone());
}

TEST_F(AccountDialogsTest, RegistrationWindowsWaitAHundredMillisecondsInsteadOfAnimating)
{
    auto* window = Make<UserRegistrationWindow>([&](auto& d, auto& o) { d.okButton = Button(o, "Ok"); });
    // Leaves a result from before the opening, so that the None expected right after OpenAsync
    // shows the reset and not merely an unused window. That check runs before any frame, so the
    // reset has to happen within the call itself.
    window->okButton->Click();
    const double start = Eng().GetTime().TimeSinceStart();
    auto open = window->OpenAsync();
    EXPECT_EQ(window->Result(), UserRegistrationWindow::DialogResult::None);  // reset first
    ASSERT_TRUE(RunUntil([&] { return open.IsDone(); }, 60));
    // The wait can only be seen to end on a frame, so the time may miss 0.1 seconds a little. The
    // tolerance of 0.034 is about two frames at 60 a second.
    EXPECT_NEAR(Eng().GetTime().TimeSinceStart() - start, 0.1, 0.034);
}

TEST_F(AccountDialogsTest, ConfirmationShowsTheDateUnpadded)
{
    auto* window = Make<UserRegistrationConfirmationWindow>([&](auto& d, auto& o) {
        d.userNameText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(o, "Name"));
        d.prefecturesText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(o, "Pref"));
        d.dateText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(o, "Date"));
    });
    // April must appear as 4 and not 04, while December shows that two digits pass through
    // unchanged.
    for (auto [year, month, text] : {std::tuple{2001, 4, "2001年4月"}, std::tuple{1999, 12, "1999年12月"}}) {
        window->SetUserData("ねこ", "東京都", year, month);
        EXPECT_EQ(window->dateText->GetText(), text);
    }
    EXPECT_EQ(window->userNameText->GetText(), "ねこ");
    EXPECT_EQ(window->prefecturesText->GetText(), "東京都");
}

TEST_F(AccountDialogsTest, RegistrationFormFollowsItsControls)
{
    engine::ui::InputField* name = nullptr;
    engine::ui::Dropdown* year = nullptr;
    engine::ui::Button* ok = nullptr;
    CreateNewUserData* form = nullptr;
    auto* object = engine::ui::CreateUiObject(*canvas_, "Form")->Owner();
    // Built by hand in the order Make uses: inactive, component added, references set, then woken.
    // All five references are set before SetActive, so the form does not wake half wired.
    object->SetActive(false);
    form = object->AddComponent<CreateNewUserData>();
    name = engine::ui::CreateUiObject(*object, "Name")->Owner()->AddComponent<engine::ui::InputField>();
    auto* pref = engine::ui::CreateUiObject(*object, "Pref")->Owner()->AddComponent<engine::ui::Dropdown>();
    year = engine::ui::CreateUiObject(*object, "Year")->Owner()->AddComponent<engine::ui::Dropdown>();
    auto* month = engine::ui::CreateUiObject(*object, "Month")->Owner()->AddComponent<engine::ui::Dropdown>();
    ok = engine::ui::CreateButton(*object, "Ok");
    pref->AddOptions({"北海道", "東京都"});
    // The last option carries no digits and is there for the check at the end, where the year has
    // to come out as 0.
    year->AddOptions({"2000", "2001", "年"});
    month->AddOptions({"1", "12"});
    pref->SetValue(1);
    // Month and prefecture are moved to their second option while the year stays on its first. The
    // numbers come from the option's text and not its position: index 1 of the months gives 12.
    month->SetValue(1);
    form->userNameInputField = engine::Ref<engine::ui::InputField>(name);
    form->prefecturesDropdown = engine::Ref<engine::ui::Dropdown>(pref);
    form->yearDropdown = engine::Ref<engine::ui::Dropdown>(year);
    form->monthDropdown = engine::Ref<engine::ui::Dropdown>(month);
    form->okButton = engine::Ref<engine::ui::Button>(ok);
    object->SetActive(true);
    Frames(1);

    EXPECT_EQ(form->PrefecturesName(), "東京都");
    EXPECT_EQ(form->YearNum(), 2000);
    EXPECT_EQ(form->MonthNum(), 12);
    EXPECT_FALSE(ok->Interactable());  // empty name

    // Two characters are the minimum, counted as characters and not as bytes: "ね" takes three
    // bytes in UTF-8 and is still too short, while "ab" takes two and is enough. The order
    // switches the button both ways, so one that stayed enabled would fail at "a".
    for (auto [text, enabled] : {std::pair{"ね", false}, std::pair{"ねこ", true}, std::pair{"a", false},
                                 std::pair{"ab", true}}) {
        name->SetText(text);
        // The button is given a frame to follow the text before it is checked.
        Frames(1);
        EXPECT_EQ(form->UserName(), text);
        EXPECT_EQ(ok->Interactable(), enabled) << text;
    }
    year->SetValue(1);
    Frames(1);
    EXPECT_EQ(form->YearNum(), 2001);
    year->SetValue(2);  // no number: 0, and nothing throws
    Frames(1);
    EXPECT_EQ(form->YearNum(), 0);
}

}  // namespace
