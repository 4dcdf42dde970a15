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

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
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
#include "profile/SupportDialogs.h"
#include "savedata/UserData.h"
#include "server/AccountDialogs.h"
#include "server/LoginFlow.h"
#include "support/game/DialogScript.h"
#include "ui/MenuRoot.h"
#include "ui/NativePicker.h"
#include "ui/NativePickerView.h"
#include "ui/TopScreenLayer.h"
#include "ServerFixture.h"

namespace {

using Json = nlohmann::json;
using TN::Network::SceneResultCode;

class ProfileRoadTest : public tn_test::ServerTest {
protected:
    ProfileRoadTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
    {
        MasterTables::ResetAll();
        Common::InitializeData();
        // The introduction story's screen, where the story scene is not in this build's groups.
        if (!Loader().ContainsGroup("Adv")) {
            AddScene("AdvStandIn");
            AddGroup("Adv", {"AdvStandIn"});
        }
    }
    ~ProfileRoadTest() override { MasterTables::ResetAll(); }

    template <typename T>
    T* Find()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }
    bool Reached(const std::string& group, int maxFrames = 3000)
    {
        return RunUntil([&] { return Loader().CurrentGroupName() == group && !Hub().LoadingSceneGroup(); }, maxFrames);
    }
    // The screen has faded in and takes touches.
    bool Settled()
    {
        return RunUntil([&] {
            return !Hub().IsEnableTouchBlock() && !TopScreenLayer::ScreenIsFading() &&
                   !Hub().MenuLayerRoot()->ModalLayer()->PeekContent();
        }, 1200);
    }

    // The list picker as the player sees it: scrolls to `entry` and presses its OK.
    static void Pick(const std::string& entry)
    {
        auto dialog = NativePicker::CurrentDialog();
        ASSERT_TRUE(dialog && dialog->IsShowing());
        const auto& values = dialog->DisplayedValues();
        auto at = std::find(values.begin(), values.end(), entry);
        ASSERT_NE(at, values.end()) << entry;
        dialog->SetValue(static_cast<int>(at - values.begin()));
    }
    void PressPickerOk()
    {
        auto* view = Find<NativePickerView>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->view->IsActiveSelf());
        view->okButton->Click();
    }

    // The title's road of a new player up to the registration screen.
    EditProfile* ReachRegistration()
    {
        Common::LoadScene("Logo", false, false);
        EXPECT_TRUE(Reached("Title"));
        auto* title = Find<Title>();
        EXPECT_TRUE(title && RunUntil([&] { return title->homeButton->Owner()->IsActiveSelf(); }, 1200));
        if (!title) return nullptr;
        tn_test::DialogScript script(Eng());
        script.Then<TermsOfServiceWindow>([](auto& w) { w.agreeButton->Click(); })
            .Then<PrivacyPolicyConfirmationWindow>([](auto& w) { w.agreeButton->Click(); })
            .Then<RegistrationTakeoverSelectionWindow>([](auto& w) { w.registrationButton->Click(); });
        title->homeButton->Click();
        EXPECT_TRUE(script.Run([&] { return Loader().CurrentGroupName() == "UserRegist"; }));
        EXPECT_TRUE(Settled());
        return Find<EditProfile>();
    }

    // Fills the three rows as a player does: types the name, picks the rest.
    void FillProfile(EditProfile& screen, const std::string& name, const std::string& city, const std::string& year,
                     const std::string& month)
    {
        tn_test::DialogScript script(Eng());
        script.Then<NicknameWindow>([&](NicknameWindow& w) {
                  auto* field = w.NicknameInputField();
                  field->SetText("");
                  field->ActivateInputField();
                  field->Type(name);
                  field->DeactivateInputField();
                  Shot("NicknameWindow");
                  w.OkButton()->Click();
              })
            .Then<PrefecturesWindow>([&](PrefecturesWindow& w) {
                w.PrefecturesSelectButton()->Click();
                Pick(city);
            })
            .Then<PrefecturesWindow>([&](PrefecturesWindow&) {
                Shot("Picker");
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
                Shot("BirthdayWindow");
                w.OkButton()->Click();
            });
        auto idle = [&] { return !screen.editProfileWindow->Busy(); };
        screen.nicknameItems.button->Click();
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
        if (!renderer_) renderer_ = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
        ASSERT_TRUE(renderer_) << error;
        renderer_->Draw();
        EXPECT_TRUE(renderer_->SavePng(dir / (name + ".png"), &error)) << error;
    }
    std::unique_ptr<engine::render::Renderer> renderer_;

    Json Account(const std::string& loginId)
    {
        for (auto& a : Json::parse(server.State()))
            if (a["loginId"] == loginId) return a;
        return {};
    }
};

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
    Frames(1);
    ASSERT_TRUE(screen->userRegistrationButton->Interactable());
    Shot("UserRegistFilled");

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
    EXPECT_EQ(paths[1], "login");
    EXPECT_NE(std::find(paths.begin(), paths.end(), "room/placement"), paths.end());  // the post-login loading
    EXPECT_TRUE(windows.shown.empty());

    auto account = Account(userId);
    ASSERT_FALSE(account.is_null());
    EXPECT_EQ(account["profile"][0], "たまこ");
    EXPECT_EQ(account["profile"][1], 13);
    EXPECT_EQ(account["profile"][2], 2001);
    EXPECT_EQ(account["profile"][3], 4);
}

}  // namespace
