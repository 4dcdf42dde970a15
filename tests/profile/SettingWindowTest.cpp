// The settings screen's account pieces against tn-devserver: the takeover
// password's flow through the server's answers, the completion window's
// modes, and the copy of the player ID.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/assets/ObjectTemplates.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "profile/ProfileScenes.h"
#include "profile/SettingWindow.h"
#include "profile/Settings.h"
#include "savedata/UserData.h"
#include "server/AccountDialogs.h"
#include "server/UserRegistration.h"
#include "support/game/DialogScript.h"
#include "support/game/ScreenPlayer.h"
#include "support/game/ScreenPlayer.h"
#include "support/game/Screenshots.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"
#include "ServerFixture.h"

namespace {

// Runs the takeover password flow and the player ID copy on the real settings screen, signed in as
// a player newly made for the test. SetUp stores that player's login ID both here and in the user
// data, so a test can compare what the screen shows with what the server holds. A test calls
// Open(), lines up its answers to the windows in a DialogScript or taps through a ScreenPlayer,
// and starts the flow with a button. It then waits with Done() until the windows are gone, and
// checks the server's calls and account state.
class SettingWindowTest : public tn_test::ServerTest {
protected:
    void SetUp() override
    {
        // The clipboard is reached through static calls and outlives a test, so it is reset here
        // and again in TearDown; otherwise an ID copied by one test could satisfy or spoil the
        // next.
        engine::platform::Clipboard::Reset();
        Common::InitializeData();
        auto player = NewPlayer();
        // The ID has to be read here, because player is moved into the hub two lines below and
        // must not be used after that.
        userId_ = player->loginData.loginId;
        Hub().UserData()->Info.playerID = userId_;
        Hub().SetNetwork(std::move(player));
    }
    void TearDown() override { engine::platform::Clipboard::Reset(); }

    Settings& Open()
    {
        Common::LoadScene("Settings", false, false);
        // Three waits in order: the group becomes current, two frames pass, then the touch block
        // and the fade both end. A click or tap sent before the last one could land on a screen
        // that is not yet taking input.
        EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Settings"; }));
        Frames(2);
        EXPECT_TRUE(RunUntil([&] { return !Hub().IsEnableTouchBlock() && !TopScreenLayer::ScreenIsFading(); }, 1200));
        return *Find<Settings>();
    }
    // Goes through the loaded scenes in order and returns the first match, or nullptr when no
    // scene has one.
    template <typename T>
    T* Find()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }
    // Adds up the matches of every loaded scene. The tests expect 0 from it to show that a window
    // has really gone, not just left the modal stack.
    template <typename T>
    int Count()
    {
        int n = 0;
        for (auto* scene : Eng().GetSceneManager().LoadedScenes()) n += static_cast<int>(scene->FindComponents<T>(true).size());
        return n;
    }
    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }
    // An empty stack is not enough: the touch block must be lifted as well, so that the screen is
    // usable again. Gives false if that does not happen within the limit.
    bool Done()
    {
        return RunUntil([&] { return !Stack().PeekContent() && !Hub().IsEnableTouchBlock(); }, 3000);
    }
    // Compares whole paths and counts repeats, so three attempts at the same call read as 3.
    int Requests(const std::string& path)
    {
        auto paths = CallPaths();
        return static_cast<int>(std::count(paths.begin(), paths.end(), path));
    }
    // Asks the server, not the client: finds this player's entry by login ID and reads its
    // password flag. It shows that a password is set, not which one; an account that is not listed
    // also gives false.
    bool PasswordSet()
    {
        for (auto& a : nlohmann::json::parse(server.State()))
            if (a["loginId"] == userId_) return a["password"].get<bool>();
        return false;
    }
    // Types the password twice, as a player does, and presses OK.
    static void Enter(PasswordSettingWindow& w, const std::string& password)
    {
        // The input fields belong to a TakeoverSetting on the same object as the window. This
        // helper fills both of them and stops there; the callers click OK in a later script step.
        auto* panel = w.Owner()->GetComponent<TakeoverSetting>();
        for (auto* field : {panel->passwordInputField.Get(), panel->reEnterPasswordInputField.Get()}) {
            field->ActivateInputField();
            field->Type(password);
            field->DeactivateInputField();
        }
    }

    std::string userId_;
    tn_test::Screenshots shots{tn_test::Screenshots::FolderFrom("TN_PROFILE_SCREENSHOTS")};
};

TEST_F(SettingWindowTest, CancellingThePasswordWindowSendsNothing)
{
    auto& settings = Open();
    server.Clear();
    tn_test::DialogScript script(Eng());
    // The answer is lined up before the button is clicked, so it is ready when the window opens.
    script.Then<PasswordSettingWindow>([](PasswordSettingWindow& w) { w.CancelButton()->Click(); });
    settings.passwordSettingButton->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Done());
    EXPECT_EQ(Requests("link/setting"), 0);
    EXPECT_EQ(Count<PasswordSettingWindow>(), 0);
}

TEST_F(SettingWindowTest, TwoPasswordsThatDifferSaySoBesideTheGreyOk)
{
    Open();
    tn_test::ScreenPlayer player(Eng());
    ASSERT_TRUE(player.Tap("引き継ぎパスワード設定")) << player.Describe();
    ASSERT_TRUE(player.Tap("PasswordInputField")) << player.Describe();
    ASSERT_TRUE(player.Type("nekoneko22"));
    ASSERT_TRUE(player.Tap("ReEnterPasswordInputField")) << player.Describe();
    ASSERT_TRUE(player.Type("nekon"));
    Frames(2);
    EXPECT_FALSE(player.Shows("パスワードが一致しません")) << "still typing: too short to compare";
    // The second field now holds "nekon" + "eko23" = "nekoneko23", as long as "nekoneko22" and
    // different in the last character. With the 5 characters typed before, the message still had
    // to stay away.
    ASSERT_TRUE(player.Type("eko23"));
    Frames(2);
    shots.Shot("PasswordMismatch");
    EXPECT_TRUE(player.Shows("パスワードが一致しません")) << player.Describe();
    EXPECT_FALSE(player.Find("OK")->reachable);

    // Removes the 3 and types a 2, which gives "nekoneko22" in both fields; the message must go
    // and OK must come alive without the window being reopened.
    ASSERT_TRUE(player.Backspace());
    ASSERT_TRUE(player.Type("2"));
    Frames(2);
    EXPECT_FALSE(player.Shows("パスワードが一致しません")) << player.Describe();
    EXPECT_TRUE(player.WaitUntilTappable("OK", 10)) << player.Describe();
}

TEST_F(SettingWindowTest, AfterTwoFailuresTheThirdAttemptSetsThePasswordAndEveryWindowGoes)
{
    auto& settings = Open();
    server.Clear();
    // With a count of 2 the first two link/setting requests get code 400 and the third reaches the
    // normal handling, so the script below needs three presses of OK.
    server.Fault(R"({"path":"link/setting","kind":"code","code":400,"message":"だめです","count":2})");
    // Builds the script step for either outcome. The title is the same for both, so the
    // explanation and the object's name are what tell success from failure.
    auto completion = [](bool set) {
        return [set](SettingsCompletionWindow& w) {
            EXPECT_EQ(w.Title(), "引き継ぎ設定");
            EXPECT_EQ(w.Explanation(), set ? "パスワードを設定しました。" : "パスワード設定に失敗しました。");
            EXPECT_EQ(w.Owner()->Name(), set ? "PasswordSettingWindow" : "PasswordSettingErrorWindow");
            w.OkButton()->Click();
        };
    };
    tn_test::DialogScript script(Eng());
    script
        .Then<PasswordSettingWindow>([](PasswordSettingWindow& w) {
            EXPECT_FALSE(w.OkButton()->Interactable());  // nothing entered
            // Entering and pressing are separate steps on the same window: OK starts out not
            // interactable and has to be enabled by the entry first.
            Enter(w, "password12");
        })
        .Then<PasswordSettingWindow>([](PasswordSettingWindow& w) { w.OkButton()->Click(); })
        .Then<SettingsCompletionWindow>(completion(false))
        .Then<PasswordSettingWindow>([](PasswordSettingWindow& w) {
            // Back in the window, with what was entered.
            EXPECT_EQ(w.Owner()->GetComponent<TakeoverSetting>()->Password(), "password12");
            w.OkButton()->Click();
        })
        .Then<SettingsCompletionWindow>(completion(false))
        .Then<PasswordSettingWindow>([](PasswordSettingWindow& w) { w.OkButton()->Click(); })
        .Then<SettingsCompletionWindow>(completion(true));
    settings.passwordSettingButton->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Done());
    // One request for each press of OK: two that failed and the one that set the password.
    EXPECT_EQ(Requests("link/setting"), 3);
    EXPECT_EQ(windows.shown.size(), 2u);  // the server client told each failure first
    EXPECT_TRUE(PasswordSet());
    // Gives the windows closed last two more frames to leave the scenes before they are counted.
    Frames(2);
    EXPECT_EQ(Count<PasswordSettingWindow>(), 0);
    EXPECT_EQ(Count<SettingsCompletionWindow>(), 0);
}

TEST_F(SettingWindowTest, AnAnswerWithoutABodyIsAFailureThePlayerCanTryAgainAfter)
{
    auto& settings = Open();
    server.Clear();
    // No count is given here, and the fault is used up by one request: the first OK fails and the
    // second goes through.
    server.Fault(R"({"path":"link/setting","kind":"empty"})");
    // Taps at the buttons' centres, taken by the coming frames (the script answers inside a frame).
    tn_test::ScreenPlayer player(Eng());
    // Queues a tap at the middle of the control's rectangle instead of calling Click(), so the
    // press goes through the screen's touch handling. The control needs a RectTransform on its own
    // object.
    auto tap = [&](engine::ui::Selectable* control) {
        player.QueueTap(control->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
    };
    // Collects the explanations in the order they appear; the comparison at the end therefore
    // checks failure first, then success, and no third window.
    std::vector<std::string> told;
    tn_test::DialogScript script(Eng());
    script.Then<PasswordSettingWindow>([](PasswordSettingWindow& w) { Enter(w, "password12"); })
        .Then<PasswordSettingWindow>([&](PasswordSettingWindow& w) { tap(w.OkButton()); })
        .Then<SettingsCompletionWindow>([&](SettingsCompletionWindow& w) {
            told.push_back(w.Explanation());
            tap(w.OkButton());
        })
        .Then<PasswordSettingWindow>([&](PasswordSettingWindow& w) {
            EXPECT_EQ(w.Owner()->GetComponent<TakeoverSetting>()->Password(), "password12") << "back, with what was entered";
            tap(w.OkButton());
        })
        .Then<SettingsCompletionWindow>([&](SettingsCompletionWindow& w) {
            told.push_back(w.Explanation());
            tap(w.OkButton());
        });
    tap(settings.passwordSettingButton.Get());
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Done());
    EXPECT_EQ(told, (std::vector<std::string>{"パスワード設定に失敗しました。", "パスワードを設定しました。"}));
    EXPECT_EQ(Requests("link/setting"), 2);
    EXPECT_TRUE(PasswordSet()) << "the second attempt set it";
}

TEST_F(SettingWindowTest, AReturnToTitleAnswerEndsTheFlowAtTheLogo)
{
    auto& settings = Open();
    server.Fault(R"({"path":"link/setting","kind":"code","code":10000000,"message":"メンテナンス中"})");
    tn_test::DialogScript script(Eng());
    // The script ends with OK, since no completion window is expected after this answer. For the
    // same reason the test waits for the Logo group and not for Done().
    script.Then<PasswordSettingWindow>([](PasswordSettingWindow& w) { Enter(w, "password12"); })
        .Then<PasswordSettingWindow>([](PasswordSettingWindow& w) { w.OkButton()->Click(); });
    settings.passwordSettingButton->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }, 3000));
    EXPECT_FALSE(PasswordSet());
    EXPECT_EQ(Count<SettingsCompletionWindow>(), 0);
}

TEST_F(SettingWindowTest, TheCompletionWindowsModes)
{
    // Made straight from its template in the test scene, so the modes are checked without the
    // settings screen or a server answer.
    auto* made = engine::assets::ObjectTemplates::Shared().Instantiate(ProfileScenes::kSettingsCompletionWindow, TestScene());
    ASSERT_NE(made, nullptr);
    auto* w = made->GetComponent<SettingsCompletionWindow>();
    using Mode = SettingsCompletionWindow::WindowMode;
    struct Case {
        Mode mode;
        const char* title;
        const char* explanation;
        const char* name;
    } cases[] = {
        {Mode::UserIdCopy, "コピー", "プレイヤーIDを\nクリップボードに\nコピーしました。", "UserIdCopyCompletionWindow"},
        {Mode::PasswordSetting, "引き継ぎ設定", "パスワードを設定しました。", "PasswordSettingWindow"},
        {Mode::PasswordSettingError, "引き継ぎ設定", "パスワード設定に失敗しました。", "PasswordSettingErrorWindow"},
        {static_cast<Mode>(7), "引き継ぎ設定", "パスワード設定に失敗しました。", "PasswordSettingErrorWindow"},  // unchanged
    };
    // One window goes through the rows in order, and the order matters: the mode with value 7 has
    // to keep the title, text and name left by the row before it, so it must follow the error row.
    for (const auto& c : cases) {
        w->SetMode(c.mode);
        EXPECT_EQ(w->Title(), c.title);
        EXPECT_EQ(w->Explanation(), c.explanation);
        EXPECT_EQ(made->Name(), c.name);
    }
}

TEST_F(SettingWindowTest, TheCopyPutsExactlyThePlayerIdOnTheClipboardAndSaysSo)
{
    Open();
    auto* copy = Find<PlayerIdCopy>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->playerIdText->GetText(), userId_);
    tn_test::DialogScript script(Eng());
    script.Then<SettingsCompletionWindow>([](SettingsCompletionWindow& w) {
        // The copy uses the same window class as the password flow; the object's name shows which
        // mode it was opened in.
        EXPECT_EQ(w.Owner()->Name(), "UserIdCopyCompletionWindow");
        EXPECT_EQ(w.Explanation(), "プレイヤーIDを\nクリップボードに\nコピーしました。");
        w.OkButton()->Click();
    });
    copy->playerIdCopyButton->Click();
    ASSERT_TRUE(script.Play());
    ASSERT_TRUE(Done());
    // Compared with the login ID from SetUp, so a label, space or line break copied along with the
    // ID would fail here.
    EXPECT_EQ(engine::platform::Clipboard::GetText(), userId_);
}

TEST_F(SettingWindowTest, WithoutAPlayerIdThereIsNothingToCopy)
{
    // SetUp has already filled in the ID, so it is cleared here, before Open(), for the screen to
    // come up without one.
    Hub().UserData()->Info.playerID.clear();
    Open();
    auto* copy = Find<PlayerIdCopy>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->playerIdText->GetText(), "");
    EXPECT_FALSE(copy->playerIdCopyButton->Interactable());
    // Clicked although it is not interactable, to show that the press itself has no effect.
    copy->playerIdCopyButton->Click();
    // A window may take some frames to appear; without this wait the empty stack below would prove
    // little.
    Frames(60);
    EXPECT_EQ(Stack().PeekContent(), nullptr);
    EXPECT_EQ(engine::platform::Clipboard::GetText(), "");
}

}  // namespace
