// The profile and settings screens as a player reaches them, against
// tn-devserver: a new player from a fresh data folder registers through the
// title's road and the profile screen and is handed to the introduction
// story; a registered player edits the profile; a takeover password set on
// the settings screen lets a second client with another data folder take the
// account over.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetStore.h"
#include "engine/input/InputSystem.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/vn/AdvEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "frame/title/Title.h"
#include "master/MasterTables.h"
#include "profile/BirthdayWindow.h"
#include "profile/EditProfileWindow.h"
#include "profile/NicknameWindow.h"
#include "profile/PrefecturesWindow.h"
#include "profile/Profile.h"
#include "profile/SettingWindow.h"
#include "profile/Settings.h"
#include "profile/SupportDialogs.h"
#include "savedata/SaveDataLoaders.h"
#include "savedata/UserData.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"
#include "server/AccountDialogs.h"
#include "server/LoginFlow.h"
#include "server/PostLoginFlow.h"
#include "server/RegistFlow.h"
#include "server/Server.h"
#include "server/UserRegistration.h"
#include "story/AdvSceneController.h"
#include "support/game/DialogScript.h"
#include "ui/MenuRoot.h"
#include "ui/NativePicker.h"
#include "ui/NativePickerView.h"
#include "ui/TopScreenLayer.h"
#include "frame/title/TitleWindows.h"
#include "support/TempDir.h"
#include "ServerFixture.h"

namespace {

using Json = nlohmann::json;
using TN::Network::SceneResultCode;

// Drives the real screens from scene loading through dialogs to the requests a running server
// receives. The helpers build on one another: ReachTitle leads to ReachRegistration, FillProfile
// answers the three rows' dialogs, and Registered joins these up to the completion button, while
// RegisteredHere and OpenProfileOfKnownPlayer take the shorter way of a player whose identity is
// already saved. Progress is read from the scene loader, the hub's touch block and the modal
// stack. A check therefore waits for a state within a frame limit and then looks at the widgets,
// the hub's user data, the saved identity and the server's own record.
class ProfileRoadTest : public tn_test::ServerTest {
protected:
    ProfileRoadTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
    {
        // The master tables and Common's data are static and outlive a fixture, so they are put
        // back to a known state before the test body loads a scene.
        MasterTables::ResetAll();
        Common::InitializeData();
    }

    // The client quits and starts again on the same server, with the data
    // folder given (its own by default): nothing of the run stays but the files.
    void Restart(const std::filesystem::path& dataFolder = {})
    {
        // The old engine is destroyed before anything else. Assigning the new one directly would
        // construct it while the old one and its scenes were still alive, and the static state
        // below would be reset under them.
        engine_.reset();
        Common::Init();
        TN::Network::Server::Init();
        LoginSaveDataLoader::Init();
        MasterTables::ResetAll();
        engine::assets::AssetStore::Shared().Reset();
        // An empty path leaves the current data folder in place, so the next run finds the
        // identity the last one saved. Another folder has to be set before the new engine boots.
        if (!dataFolder.empty()) engine::Application::SetDataPath(dataFolder);
        engine_ = std::make_unique<engine::Engine>();
        Boot(false);
        // The cipher table, the two string hooks and the base URL are static settings, given again
        // after Server::Init. The server itself is not restarted, so the accounts made before are
        // still there to log in to.
        LookupTable::Install(LookupTable::LoadFromFolder(tn_test::DevServer::KeysDir()));
        TN::Network::Server::EncFunction = [](const std::string& t) { return Encryptor::EncryptServerString(t); };
        TN::Network::Server::DecFunction = [](const std::string& t) { return Encryptor::DecryptServerString(t); };
        TN::Network::Server::SetBaseURL(server.BaseUrl());
        engine::net::HttpSettings settings;
        settings.pollWaitMs = 5;
        // The HTTP settings belong to the engine's own client, so the new engine needs them again.
        Eng().GetHttp().SetSettings(settings);
    }
    // From the logo to the title, whose start button then takes a tap.
    Title* ReachTitle()
    {
        Common::LoadScene("Logo", false, false);
        // This helper returns a value, so it can only use EXPECT: a fatal gtest assertion needs a
        // void function. A failure is recorded and the callers check the returned pointer.
        EXPECT_TRUE(Reached("Title"));
        auto* title = Find<Title>();
        // Reaching the scene is not enough, since the start button's object is switched on later.
        // Without this wait a click could come before the title offers its button.
        EXPECT_TRUE(title && RunUntil([&] { return title->homeButton->Owner()->IsActiveSelf(); }, 1200));
        return title;
    }
    // A known player's login and loading as the title runs them, then the
    // profile screen as its button leads there.
    EditProfile* OpenProfileOfKnownPlayer()
    {
        // The identity is read from the data folder, so RegisteredHere or an earlier run must have
        // saved one there before this is called.
        auto identity = LoginFlow::LoadData();
        EXPECT_TRUE(identity.IsValid());
        // The hub takes ownership of the client and both flows borrow it from there, so it is set
        // before either is constructed. The login comes before the post-login loading, as on the
        // title's road.
        Hub().SetNetwork(std::make_unique<Network>(identity));
        Hub().UserData()->Info.playerID = identity.loginId;
        LoginFlow login(Hub().Network());
        EXPECT_EQ(Await(login.Execute()), SceneResultCode::Success);
        PostLoginFlow loading(Hub().Network());
        EXPECT_EQ(Await(loading.Execute()), SceneResultCode::Success);
        Common::LoadScene("Profile", false, false);
        EXPECT_TRUE(Reached("Profile"));
        // Settled is also true before a fade or touch block has begun, so two frames let the
        // screen's start sequence run first.
        Frames(2);
        EXPECT_TRUE(Settled());
        return Find<EditProfile>();
    }
    // Tables filled during this test would otherwise still be there for the next fixture in the
    // same process.
    ~ProfileRoadTest() override { MasterTables::ResetAll(); }

    // A player registered on the server whose identity is saved in this data folder.
    std::string RegisteredHere()
    {
        // A fresh guid makes a separate account on each call. The server answers with the login
        // id, and the pair of guid and login id is what gets saved and what a later
        // LoginFlow::LoadData gives back.
        auto guid = engine::Guid::NewGuid();
        auto regist = Await(Network::RegistRequestAsync(TN::Network::RegistRequestBody(guid, "たまこ", 13, {2001, 4})));
        EXPECT_TRUE(regist && regist->sceneCode == SceneResultCode::Success);
        RegistFlow::SaveLoginData(TN::Data::LoginSaveData(TN::Network::LoginData(guid, regist->param.loginId)));
        return regist->param.loginId;
    }

    // Takes the first match in the order of the loaded scenes and includes objects that are
    // switched off. A result therefore doesn't prove that the player can see it, and null means
    // that no loaded scene has one.
    template <typename T>
    T* Find()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }
    bool Reached(const std::string& group, int maxFrames = 3000)
    {
        // Both conditions are needed: the group's name tells where the loader stands, and the
        // hub's flag tells that no group is still loading. The loop gives up after maxFrames and
        // returns false.
        return RunUntil([&] { return Loader().CurrentGroupName() == group && !Hub().LoadingSceneGroup(); }, maxFrames);
    }
    // The screen has faded in and takes touches.
    bool Settled()
    {
        // An open dialog also counts as unsettled, so this can't be used to wait for a window to
        // appear. Confirmation does that.
        return RunUntil([&] {
            return !Hub().IsEnableTouchBlock() && !TopScreenLayer::ScreenIsFading() &&
                   !Hub().MenuLayerRoot()->ModalLayer()->PeekContent();
        }, 1200);
    }

    // The list picker as the player sees it: scrolls to `entry` and presses its OK.
    static void Pick(const std::string& entry)
    {
        // The entry is looked up by its text and passed on as its position in the list. This only
        // moves the selection; the value is taken over when PressPickerOk is called in a later
        // step.
        auto dialog = NativePicker::CurrentDialog();
        ASSERT_TRUE(dialog && dialog->IsShowing());
        const auto& values = dialog->DisplayedValues();
        auto at = std::find(values.begin(), values.end(), entry);
        ASSERT_NE(at, values.end()) << entry;
        dialog->SetValue(static_cast<int>(at - values.begin()));
    }
    void PressPickerOk()
    {
        // Presses the button in the visible view, not the dialog's own method, so the view's
        // wiring is covered too.
        auto* view = Find<NativePickerView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->view->IsActiveSelf());
        view->okButton->Click();
    }

    // The title's road of a new player up to the registration screen.
    EditProfile* ReachRegistration()
    {
        auto* title = ReachTitle();
        if (!title) return nullptr;
        tn_test::DialogScript script(Eng());
        // The three answers are queued before the click that opens the first window and are used
        // in this order. The last one chooses between a new registration and a takeover, which is
        // where the takeover test turns off.
        script.Then<TermsOfServiceWindow>([](auto& w) { w.agreeButton->Click(); })
            .Then<PrivacyPolicyConfirmationWindow>([](auto& w) { w.agreeButton->Click(); })
            .Then<RegistrationTakeoverSelectionWindow>([](auto& w) { w.registrationButton->Click(); });
        title->homeButton->Click();
        EXPECT_TRUE(script.Run([&] { return Loader().CurrentGroupName() == "UserRegist"; }));
        Frames(2);
        EXPECT_TRUE(Settled());
        return Find<EditProfile>();
    }

    // Fills the three rows as a player does: types the name, picks the rest.
    void FillProfile(EditProfile& screen, const std::string& name, const std::string& city, const std::string& year,
                     const std::string& month, bool shots = true)
    {
        // Nine steps are queued for three rows: one for the nickname, three for the prefecture and
        // five for the birthday. One window type appears several times because each step does one
        // thing to it: choose in the picker, confirm the picker, then confirm the window.
        tn_test::DialogScript script(Eng());
        script.Then<NicknameWindow>([&](NicknameWindow& w) {
                  auto* field = w.NicknameInputField();
                  // An edited profile opens the dialog with the current name in the field. Without
                  // clearing it, typing みけ would add to たまこ instead of replacing it.
                  field->SetText("");
                  field->ActivateInputField();
                  field->Type(name);
                  // Editing is ended before OK is pressed, so the typed text is the field's
                  // finished value.
                  field->DeactivateInputField();
                  if (shots) Shot("NicknameWindow");
                  w.OkButton()->Click();
              })
            .Then<PrefecturesWindow>([&](PrefecturesWindow& w) {
                w.PrefecturesSelectButton()->Click();
                Pick(city);
            })
            .Then<PrefecturesWindow>([&](PrefecturesWindow&) {
                if (shots) Shot("Picker");
                PressPickerOk();
            })
            .Then<PrefecturesWindow>([](PrefecturesWindow& w) { w.OkButton()->Click(); })
            .Then<BirthdayWindow>([&](BirthdayWindow& w) {
                w.YearSelectButton()->Click();
                Pick(year);
            })
            .Then<BirthdayWindow>([&](BirthdayWindow&) { PressPickerOk(); })
            .Then<BirthdayWindow>([&](BirthdayWindow& w) {
                w.MonthSelectButton()->Click();
                Pick(month);
            })
            .Then<BirthdayWindow>([&](BirthdayWindow&) { PressPickerOk(); })
            .Then<BirthdayWindow>([&](BirthdayWindow& w) {
                if (shots) Shot("BirthdayWindow");
                w.OkButton()->Click();
            });
        // A used-up step only says that the window was answered. The row's process may still be
        // closing it, and the next row must not be pressed until that is over.
        auto idle = [&] { return !screen.editProfileWindow->Busy(); };
        screen.nicknameItems.button->Click();
        // The limits follow from the nine queued steps: 8 are left after the nickname, 5 after the
        // prefecture's three, and none after the birthday. A step added above changes these
        // numbers.
        ASSERT_TRUE(script.Run([&] { return script.Left() == 8 && idle(); }));
        screen.prefecturesItems.button->Click();
        ASSERT_TRUE(script.Run([&] { return script.Left() == 5 && idle(); }));
        screen.birthdayItems.button->Click();
        ASSERT_TRUE(script.Run([&] { return script.Done() && idle(); }));
    }

    // A picture of the screen as it is now, in the build's test-output/profile.
    void Shot(const std::string& name)
    {
        const auto dir = std::filesystem::path(TN_BINARY_DIR) / "test-output" / "profile";
        std::filesystem::create_directories(dir);
        std::string error;
        // The renderer is made by the first picture and kept for later ones, so tests that take
        // none don't need an offscreen renderer.
        if (!renderer_) renderer_ = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
        // A fatal assertion leaves only this helper. The test is marked as failed but goes on
        // without the picture.
        ASSERT_TRUE(renderer_) << error;
        renderer_->Draw();
        EXPECT_TRUE(renderer_->SavePng(dir / (name + ".png"), &error)) << error;
    }
    // Null until the first picture. As a member of the derived fixture it is destroyed before the
    // members of the base, the engine among them.
    std::unique_ptr<engine::render::Renderer> renderer_;

    // Registration as far as the completion button, without pictures.
    EditProfile* Registered()
    {
        // On return the account exists and the completion button is showing, but it has not been
        // pressed, so neither the login nor the loading has been started by it.
        auto* screen = ReachRegistration();
        if (!screen) return nullptr;
        FillProfile(*screen, "たまこ", "東京都", "2001", "4", false);
        tn_test::DialogScript confirm(Eng());
        confirm.Then<EditConfirmationWindow>([](EditConfirmationWindow& w) { w.OkButton()->Click(); });
        screen->userRegistrationButton->Click();
        EXPECT_TRUE(confirm.Run([&] { return screen->userRegistrationCompleteButton->Owner()->IsActiveSelf(); }));
        EXPECT_TRUE(Settled());
        return screen;
    }

    // A finger's tap on the control, at its centre, through the input system
    // once the hit test there reaches it; `fingers` taps in the same frame.
    bool TapOn(engine::ui::Selectable* control, int fingers = 1)
    {
        // The topmost object at the centre may be a label or image inside the control, so its
        // parents are searched for the control itself. Anything lying over the control leads up
        // another chain and counts as not reached, as does a missing, hidden or disabled control.
        auto reaches = [&] {
            if (!control || !control->Owner()->IsActiveInHierarchy() || !control->IsInteractable()) return false;
            auto center = control->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
            for (auto* hit = engine::ui::RaycastTop(center); hit; hit = hit->Parent())
                if (hit == control->Owner()) return true;
            return false;
        };
        if (!RunUntil(reaches, 1200)) return false;
        // The centre is read again after the wait, because a window that was still moving would
        // have left the earlier point outdated.
        auto center = control->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
        // The taps carry different finger numbers and are queued before any frame runs, so the
        // input system gets them together. The two frames that follow let them be handled.
        for (int finger = 0; finger < fingers; ++finger) Eng().GetInput().QueueTap(center, finger);
        Frames(2);
        return true;
    }
    // The windows of that type shown in the loaded scenes.
    template <typename T>
    int Shown()
    {
        // The search includes hidden windows, so only those active along with their parents are
        // counted.
        int n = 0;
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            for (auto* w : scene->FindComponents<T>(true)) n += w->Owner()->IsActiveInHierarchy() ? 1 : 0;
        return n;
    }
    // The confirmation, once it rests on the stack.
    EditConfirmationWindow* Confirmation()
    {
        // While the stack is empty or another window is on top, the pointer stays null and the
        // wait goes on. The touch block must be lifted as well, or a tap on the window's buttons
        // would be lost.
        EditConfirmationWindow* window = nullptr;
        RunUntil([&] {
            auto* top = Hub().MenuLayerRoot()->ModalLayer()->PeekContent();
            window = top ? top->Owner()->GetComponent<EditConfirmationWindow>() : nullptr;
            return window && !Hub().IsEnableTouchBlock();
        }, 1200);
        return window;
    }

    // The server reports its state as a list of accounts. The match is returned as a copy that
    // outlives the parsed document, and an unknown login id gives a null value, which callers can
    // test with is_null.
    Json Account(const std::string& loginId)
    {
        for (auto& a : Json::parse(server.State()))
            if (a["loginId"] == loginId) return a;
        return {};
    }
};

// Follows one new player from the title to the running story and compares the same data in four
// places: the rows, the confirmation, the client's state and the server's account.
TEST_F(ProfileRoadTest, ANewPlayerRegistersOnTheProfileScreenAndIsHandedToTheIntroductionStory)
{
    auto* screen = ReachRegistration();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->bandText->GetText(), "あなたのプロフィールを入力してください");
    EXPECT_FALSE(screen->userRegistrationButton->Interactable());  // nothing entered yet
    Shot("UserRegist");

    FillProfile(*screen, "たまこ", "東京都", "2001", "4");
    EXPECT_EQ(screen->nicknameItems.text->GetText(), "たまこ");
    EXPECT_EQ(screen->prefecturesItems.text->GetText(), "東京都");
    EXPECT_EQ(screen->birthdayItems.text->GetText(), "2001年 4月");
    // The button follows the rows' texts with the next frame, so its state is read only after one
    // has run.
    Frames(1);
    ASSERT_TRUE(screen->userRegistrationButton->Interactable());
    Shot("UserRegistFilled");

    // Drops the calls recorded up to here, so the list below starts with the registration.
    server.Clear();
    tn_test::DialogScript confirm(Eng());
    confirm.Then<EditConfirmationWindow>([&](EditConfirmationWindow& w) {
        EXPECT_EQ(w.NicknameText(), "たまこ");
        EXPECT_EQ(w.PrefecturesText(), "東京都");
        EXPECT_EQ(w.BirthdayText(), "2001年 4月");
        Shot("EditConfirmationWindow");
        w.OkButton()->Click();
    });
    screen->userRegistrationButton->Click();
    // The completion button takes the place of the registration button only after a successful
    // reply, so its appearance is the sign that the request is over.
    ASSERT_TRUE(confirm.Run([&] { return screen->userRegistrationCompleteButton->Owner()->IsActiveSelf(); }));
    EXPECT_EQ(CallPaths(), std::vector<std::string>{"regist"});
    ASSERT_NE(Hub().Network(), nullptr);
    const std::string userId = Hub().Network()->loginData.loginId;
    EXPECT_EQ(Hub().UserData()->Info.playerID, userId);
    EXPECT_EQ(LoginFlow::LoadData().loginId, userId);  // saved for the next start

    ASSERT_TRUE(Settled());
    Shot("UserRegistComplete");
    screen->userRegistrationCompleteButton->Click();
    ASSERT_TRUE(Reached("Adv", 6000));
    auto paths = CallPaths();
    ASSERT_GE(paths.size(), 2u);
    // The list was not cleared after the registration, so regist is still at index 0 and the login
    // has to be the very next call.
    EXPECT_EQ(paths[1], "login");
    EXPECT_NE(std::find(paths.begin(), paths.end(), "room/placement"), paths.end());  // the post-login loading
    // The introduction story plays.
    auto* story = Find<AdvSceneController>();
    ASSERT_NE(story, nullptr);
    // The scene can be loaded before its story engine is set, so the pointer is tested on each
    // pass before it is asked whether it plays.
    ASSERT_TRUE(RunUntil([&] { return story->advEngine && story->advEngine->IsPlaying(); }, 1200));
    EXPECT_EQ(story->ScenarioName(), AdvSceneController::tutorialScenarioName);
    // The network windows shown are collected over the whole test, so an empty list means that no
    // request on this road led to one.
    EXPECT_TRUE(windows.shown.empty());

    auto account = Account(userId);
    ASSERT_FALSE(account.is_null());
    EXPECT_EQ(account["profile"][0], "たまこ");
    // The account keeps name, city id, birth year and birth month in this order. The player picked
    // 東京都 by its text, and what arrives is its id, 13.
    EXPECT_EQ(account["profile"][1], 13);
    EXPECT_EQ(account["profile"][2], 2001);
    EXPECT_EQ(account["profile"][3], 4);
}

// Checks an edit on three levels: the one request that is sent, the membership held in memory, and
// the profile that a restarted client gets back.
TEST_F(ProfileRoadTest, AnEditIsSentAsUserEditAndIsShownAfterARestart)
{
    const std::string userId = RegisteredHere();
    auto* screen = OpenProfileOfKnownPlayer();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->nicknameItems.text->GetText(), "たまこ");
    // Copied before the edit, because the membership in the user data is changed by it. The card
    // number is not part of the edit and must come out the same.
    const int cardNo = Hub().UserData()->Info.membership.cardNo;
    Shot("Profile");
    // The rows' buttons don't react in view mode, so edit mode has to be entered before
    // FillProfile presses them.
    screen->editButton->Click();
    FillProfile(*screen, "みけ", "大阪府", "1995", "12", false);
    server.Clear();
    tn_test::DialogScript confirm(Eng());
    confirm.Then<EditConfirmationWindow>([](EditConfirmationWindow& w) { w.OkButton()->Click(); });
    screen->okButton->Click();
    ASSERT_TRUE(confirm.Run([&] { return confirm.Done() && !screen->editProfileWindow->Busy(); }));
    ASSERT_TRUE(Settled());

    auto calls = Calls();
    // Exactly one call: the edit updates the client by itself, without a second request to read
    // the profile again.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].path, "user/edit");
    auto body = Json::parse(calls[0].body);
    EXPECT_EQ(body["userName"], "みけ");
    EXPECT_EQ(body["cityId"], 27);
    EXPECT_EQ(body["birth"]["year"], 1995);
    EXPECT_EQ(body["birth"]["month"], 12);
    // No row of this screen offers a cat, yet the request still carries the field.
    EXPECT_EQ(body["favoriteCatId"], -1);
    const auto& membership = Hub().UserData()->Info.membership;
    EXPECT_EQ(membership.name, "みけ");
    EXPECT_EQ(membership.cityId, 27);
    EXPECT_EQ(membership.cardNo, cardNo);
    EXPECT_TRUE(screen->editButton->Owner()->IsActiveSelf());  // back in view mode

    Restart();
    // The earlier screen pointer died with the old engine, so the screen is looked up anew. Its
    // texts can't be left over from memory and show that the edit lasted.
    screen = OpenProfileOfKnownPlayer();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->nicknameItems.text->GetText(), "みけ");
    EXPECT_EQ(screen->prefecturesItems.text->GetText(), "大阪府");
    EXPECT_EQ(screen->birthdayItems.text->GetText(), "1995年 12月");
    EXPECT_EQ(Hub().Network()->loginData.loginId, userId);
}

// Runs two clients one after the other against one server. The login id stays the same through the
// takeover, and the uuid on the server tells which device holds the account.
TEST_F(ProfileRoadTest, ATakeoverPasswordSetInTheSettingsLetsAnotherDeviceTakeTheAccountOver)
{
    const std::string userId = RegisteredHere();
    const std::string firstDevice = Account(userId)["uuid"];
    // Only the login and the loading are wanted here; the profile screen is left at once for the
    // settings.
    OpenProfileOfKnownPlayer();
    Common::LoadScene("Settings", false, false);
    ASSERT_TRUE(Reached("Settings"));
    Frames(2);
    ASSERT_TRUE(Settled());
    auto* settings = Find<Settings>();
    ASSERT_NE(settings, nullptr);
    Shot("Settings");
    Hub().MenuLayerRoot()->menuButton->Click();  // the menu, whose entries lead here and to the profile
    Shot("Menu");
    Hub().MenuLayerRoot()->menuButton->Click();
    tn_test::DialogScript script(Eng());
    script
        .Then<PasswordSettingWindow>([&](PasswordSettingWindow& w) {
            // The two fields sit in another component on the window's object. They get the same
            // text, since the second is the repetition of the first.
            auto* panel = w.Owner()->GetComponent<TakeoverSetting>();
            for (auto* field : {panel->passwordInputField.Get(), panel->reEnterPasswordInputField.Get()}) {
                field->ActivateInputField();
                field->Type("nekoneko22");
                field->DeactivateInputField();
            }
        })
        .Then<PasswordSettingWindow>([&](PasswordSettingWindow& w) {
            Shot("PasswordSettingWindow");
            w.OkButton()->Click();
        })
        .Then<SettingsCompletionWindow>([](SettingsCompletionWindow& w) { w.OkButton()->Click(); });
    settings->passwordSettingButton->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Settled());
    // The server's state gives this entry as true or false, so it shows that a password is set but
    // not which one.
    EXPECT_TRUE(Account(userId)["password"].get<bool>());

    // A second device: another data folder, a new player to it.
    tn_test::TempDir otherDevice;
    Restart(otherDevice.Path());
    // The new folder holds no saved identity, which is why the title leads through the terms to
    // the choice between registration and takeover again.
    EXPECT_FALSE(LoginFlow::LoadData().IsValid());
    auto* title = ReachTitle();
    ASSERT_NE(title, nullptr);
    tn_test::DialogScript takeover(Eng());
    takeover.Then<TermsOfServiceWindow>([](auto& w) { w.agreeButton->Click(); })
        .Then<PrivacyPolicyConfirmationWindow>([](auto& w) { w.agreeButton->Click(); })
        .Then<RegistrationTakeoverSelectionWindow>([](auto& w) { w.takeoverButton->Click(); })
        .Then<TakeoverWindow>([&](TakeoverWindow& w) {
            // The id and password are the ones from the first device. Nothing else is carried over
            // to this client.
            w.userIdField->ActivateInputField();
            w.userIdField->Type(userId);
            w.userIdField->DeactivateInputField();
            w.passwordField->ActivateInputField();
            w.passwordField->Type("nekoneko22");
            w.passwordField->DeactivateInputField();
            w.OkButton()->Click();
        })
        .Then<TitleCompletionWindow>([](auto& w) { w.okButton->Click(); });
    title->homeButton->Click();
    // The current group is still the title while the takeover runs, so waiting for the title alone
    // would succeed at once. Seeing the logo being loaded first proves that the client really
    // starts over.
    ASSERT_TRUE(takeover.Run([&] { return takeover.Done() && Loader().LoadingName() == "Logo"; }, 6000));
    ASSERT_TRUE(Reached("Title"));

    // The account is this device's now, and its login works here.
    auto identity = LoginFlow::LoadData();
    EXPECT_EQ(identity.loginId, userId);
    const std::string secondDevice = Account(userId)["uuid"];
    EXPECT_NE(secondDevice, firstDevice);
    // The client is built from the identity that the takeover saved, so a successful login shows
    // that the server accepts the new uuid.
    Hub().SetNetwork(std::make_unique<Network>(identity));
    LoginFlow login(Hub().Network());
    EXPECT_EQ(Await(login.Execute()), SceneResultCode::Success);
    EXPECT_EQ(Hub().UserData()->Info.membership.name, "たまこ");
}

// The same button is pressed twice with a different request failing each time. After a failed
// loading the player stays and can repeat; after a failed login the way leads back to the title.
TEST_F(ProfileRoadTest, AFailedLoadingAfterTheRegistrationLetsThePlayerTryAgainAndAFailedLoginGoesToTheTitle)
{
    auto* screen = Registered();
    ASSERT_NE(screen, nullptr);
    server.Fault(R"({"path":"room/placement","kind":"code","code":400,"message":"だめです"})");
    screen->userRegistrationCompleteButton->Click();
    // One window shown and none open means that the message has appeared and has been closed
    // again.
    ASSERT_TRUE(RunUntil([&] { return windows.shown.size() == 1 && windows.OpenCount() == 0 && Settled(); }, 3000));
    // A scene change that started late would show up in these extra frames, so the check below
    // doesn't pass just because it came too early.
    Frames(30);
    EXPECT_EQ(Loader().CurrentGroupName(), "UserRegist");  // the screen stays
    ASSERT_TRUE(screen->userRegistrationCompleteButton->Owner()->IsActiveSelf());

    server.Fault(R"({"path":"login","kind":"code","code":400,"message":"だめです"})");
    screen->userRegistrationCompleteButton->Click();
    ASSERT_TRUE(Reached("Title", 3000));  // through the logo
    // The count covers the whole test: one window for the loading and one for the login.
    EXPECT_EQ(windows.shown.size(), 2u);
}

// Covers two ends of the same step: a reply that must not be taken as a registration, and a
// registration that must push out a client already installed in the hub.
TEST_F(ProfileRoadTest, ARegistrationWithoutAUsableIdentityFailsAndANewOneReplacesAnEarlierClient)
{
    auto* screen = ReachRegistration();
    ASSERT_NE(screen, nullptr);
    FillProfile(*screen, "たまこ", "東京都", "2001", "4", false);
    // A success that names no account: no registration.
    server.Fault(R"({"path":"regist","kind":"reply","reply":"{\"error\":{\"code\":200,\"message\":\"\"},\"param\":{\"loginId\":\"\"}}"})");
    // Taps go through the hit test here, so the retry also proves that no leftover window or touch
    // block covers the button.
    ASSERT_TRUE(TapOn(screen->userRegistrationButton.Get()));
    auto* confirmation = Confirmation();
    ASSERT_NE(confirmation, nullptr);
    ASSERT_TRUE(TapOn(confirmation->OkButton()));
    ASSERT_TRUE(RunUntil([&] { return windows.shown.size() == 1 && windows.OpenCount() == 0; }, 3000));
    EXPECT_EQ(windows.shown[0].buttons, Network::WindowButtons::Ok) << "said as an error";
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(screen->userRegistrationCompleteButton->Owner()->IsActiveSelf()) << "nothing to start with";
    EXPECT_TRUE(screen->userRegistrationButton->Owner()->IsActiveSelf()) << "the player may try again";
    // The hub had no client before, and the failed registration must not have installed one.
    EXPECT_EQ(Hub().Network(), nullptr);

    // A client of an earlier identity: the new registration replaces it.
    Hub().SetNetwork(std::make_unique<Network>(TN::Network::LoginData(engine::Guid::NewGuid(), "earlier")));
    server.Clear();
    ASSERT_TRUE(TapOn(screen->userRegistrationButton.Get()));
    confirmation = Confirmation();
    ASSERT_NE(confirmation, nullptr);
    ASSERT_TRUE(TapOn(confirmation->OkButton()));
    ASSERT_TRUE(RunUntil([&] { return screen->userRegistrationCompleteButton->Owner()->IsActiveSelf(); }, 3000));
    ASSERT_NE(Hub().Network(), nullptr);
    const std::string userId = Hub().Network()->loginData.loginId;
    EXPECT_NE(userId, "earlier");
    EXPECT_FALSE(Account(userId).is_null()) << "the account the server made";
    EXPECT_EQ(Hub().UserData()->Info.playerID, userId);
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(TapOn(screen->userRegistrationCompleteButton.Get()));
    ASSERT_TRUE(Reached("Adv", 6000));
    auto calls = Calls();
    // The calls were cleared before the second registration, so the first login found belongs to
    // the new account. A leftover client would have sent the id "earlier" in its header.
    auto login = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.path == "login"; });
    ASSERT_NE(login, calls.end());
    EXPECT_EQ(login->headers["X-LOGIN-ID"], userId) << "the login runs under the new identity";
}

// Two fingers hit one button within a single frame, before the first tap's effect can block the
// second. This is tried on a row, on the registration button and on the completion button.
TEST_F(ProfileRoadTest, TwoTapsInOneFrameStartOneDialogOneConfirmationAndOneLogin)
{
    auto* screen = ReachRegistration();
    ASSERT_NE(screen, nullptr);
    // A row: one dialog, and none behind it once it is answered.
    ASSERT_TRUE(TapOn(screen->nicknameItems.button.Get(), 2));
    NicknameWindow* nickname = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        auto* top = Hub().MenuLayerRoot()->ModalLayer()->PeekContent();
        nickname = top ? top->Owner()->GetComponent<NicknameWindow>() : nullptr;
        return nickname && !Hub().IsEnableTouchBlock();
    }, 1200));
    ASSERT_TRUE(TapOn(nickname->CancelButton()));
    ASSERT_TRUE(Settled());
    // A second dialog waiting behind the first would open only after it closes, so it gets 60
    // frames to appear.
    Frames(60);
    EXPECT_EQ(Hub().MenuLayerRoot()->ModalLayer()->PeekContent(), nullptr) << "no second dialog";
    EXPECT_EQ(Shown<NicknameWindow>(), 0);
    FillProfile(*screen, "たまこ", "東京都", "2001", "4", false);
    server.Clear();
    ASSERT_TRUE(TapOn(screen->userRegistrationButton.Get(), 2));
    auto* confirmation = Confirmation();
    ASSERT_NE(confirmation, nullptr);
    Frames(10);
    EXPECT_EQ(Shown<EditConfirmationWindow>(), 1) << "one confirmation";
    ASSERT_TRUE(TapOn(confirmation->OkButton()));
    ASSERT_TRUE(RunUntil([&] { return screen->userRegistrationCompleteButton->Owner()->IsActiveSelf(); }, 3000));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(TapOn(screen->userRegistrationCompleteButton.Get(), 2));
    ASSERT_TRUE(Reached("Adv", 6000));
    auto paths = CallPaths();
    // The calls were cleared before the double tap on the registration button, so these counts
    // cover both that tap and the one on the completion button.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "regist"), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "login"), 1) << "one login process";
}

}  // namespace
