// The first-start dialogs of a new player: the answers each dialog turns
// into, what the stack holds afterwards, and the takeover against
// tn-devserver (one request per OK, the saved identity, the completion notice).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"
#include "savedata/SaveDataLoaders.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "frame/title/TitleScene.h"
#include "frame/title/TitleWindows.h"
#include "profile/SupportDialogs.h"
#include "server/AccountDialogs.h"
#include "server/LoginFlow.h"
#include "server/UserRegistration.h"
#include "server/RegistFlow.h"
#include "frame/title/Title.h"
#include "master/DownloadConfirmDialog.h"
#include "savedata/UserData.h"
#include "master/MasterTables.h"
#include "engine/json/Json.h"
#include "engine/text/Guid.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "ServerFixture.h"
#include "support/EngineFixture.h"
#include "support/game/DialogScript.h"
#include "ui/MenuRoot.h"
#include "ui/TabButtons.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {

using TN::Network::SceneResultCode;
using Json = nlohmann::json;

// Puts a UserRegistration of its own into the hub's scene and drives its dialogs. A test queues
// its answers with Then and starts the dialog with Run, which hands each window to the next
// answer.
class UserRegistrationTest : public tn_test::ServerTest {
protected:
    UserRegistrationTest()
    {
        Common::InitializeData();
        // The list of opened addresses is shared by the process; it is emptied before and after,
        // so that a test sees its own entries alone.
        engine::UrlOpener::Reset();
        auto* object = Hub().Owner()->GetScene()->CreateObject("Registration");
        registration_ = object->AddComponent<UserRegistration>();
        Frame::UseTitleWindowTemplates(*registration_);  // the title scene's, registered by Boot
    }

    ~UserRegistrationTest() override
    {
        engine::UrlOpener::Reset();
        // The address is static and a test may have changed it, so the default is put back for the
        // next one.
        UserRegistration::SetPrivacyPolicyUrl(UserRegistration::kDefaultPrivacyPolicyUrl);
    }

    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }

    template <typename D>
    void Then(std::function<void(D&)> act)
    {
        // This merely queues the answer. It runs during Run, so whatever it captures by reference
        // has to live until then.
        script_.Then<D>(std::move(act));
    }
    // Runs the task, answering the dialogs in order.
    template <typename T>
    T Run(engine::Task<T> task, const std::function<void()>& eachFrame = {})
    {
        // The per-frame action comes before the look at the task, so it can still change something
        // in the frame in which the task would be found done.
        EXPECT_TRUE(script_.Run([&] {
            if (eachFrame) eachFrame();
            return task.IsDone();
        }));
        // The expectation above only records the failure and goes on; the throw keeps the result
        // of an unfinished task from being read.
        if (!task.IsDone()) throw std::runtime_error("the dialog road did not end");
        return task.Result();
    }

    UserRegistration* registration_ = nullptr;
    tn_test::DialogScript script_{Eng()};
};

TEST_F(UserRegistrationTest, TermsAgreeOnlyWithAgreeAndLeaveNothingOnTheStack)
{
    struct Case {
        std::function<void(TermsOfServiceWindow&)> answer;
        bool agreed;
    };
    // Agree, disagree and a cancel from outside: the last two both count as a refusal.
    for (const Case& c : {Case{[](auto& w) { w.agreeButton->Click(); }, true},
                          Case{[](auto& w) { w.disagreeButton->Click(); }, false},
                          Case{[](auto& w) { w.Cancel(); }, false}}) {
        // The case is captured by reference, which is fine because Run ends within the same round
        // of the loop.
        Then<TermsOfServiceWindow>([&](auto& w) {
            EXPECT_FALSE(w.CancelOnTouchBackground());  // first-time mode
            EXPECT_FALSE(w.CloseButton()->Owner()->IsActiveSelf());
            c.answer(w);
        });
        EXPECT_EQ(Run(registration_->OpenTermsOfServiceWindow()), c.agreed);
        // A window left here would lie under the one that the next round opens.
        EXPECT_EQ(Stack().PeekContent(), nullptr);
    }
}

TEST_F(UserRegistrationTest, PrivacyPolicyButtonOpensThePageAndAsksAgain)
{
    // An address of the test's own, so that the opened page can be told from the default one.
    UserRegistration::SetPrivacyPolicyUrl("https://privacy.example.test/policy");
    // Two answers for one call: the page button does not settle the question, so the window comes
    // up a second time.
    Then<PrivacyPolicyConfirmationWindow>([](auto& w) { w.privacyPolicyButton->Click(); });
    Then<PrivacyPolicyConfirmationWindow>([](auto& w) {
        EXPECT_EQ(w.Result(), PrivacyPolicyConfirmationWindow::DialogResult::None);  // asked again
        w.agreeButton->Click();
    });
    EXPECT_TRUE(Run(registration_->OpenPrivacyPolicyConfirmationWindow()));
    // Exactly one entry: asking again does not open the page again.
    EXPECT_EQ(engine::UrlOpener::Opened(), std::vector<std::string>{"https://privacy.example.test/policy"});
    EXPECT_EQ(Stack().PeekContent(), nullptr);

    Then<PrivacyPolicyConfirmationWindow>([](auto& w) { w.disagreeButton->Click(); });
    EXPECT_FALSE(Run(registration_->OpenPrivacyPolicyConfirmationWindow()));
    EXPECT_EQ(Stack().PeekContent(), nullptr);
}

TEST_F(UserRegistrationTest, SelectionGivesTheChosenRoad)
{
    using S = UserRegistration::SelectionResult;
    struct Case {
        std::function<void(RegistrationTakeoverSelectionWindow&)> answer;
        S result;
    };
    // Each button leads to a result of its own; cancelling is a separate value and not a missing
    // answer.
    for (const Case& c : {Case{[](auto& w) { w.RegistrationButton()->Click(); }, S::Registration},
                          Case{[](auto& w) { w.TakeoverButton()->Click(); }, S::Takeover},
                          Case{[](auto& w) { w.CancelButton()->Click(); }, S::Cancel}}) {
        Then<RegistrationTakeoverSelectionWindow>(c.answer);
        EXPECT_EQ(Run(registration_->OpenSelectionWindow()), c.result);
        EXPECT_EQ(Stack().PeekContent(), nullptr);
    }
}

TEST_F(UserRegistrationTest, CancelledTakeoverSendsNothing)
{
    server.Clear();
    Then<TakeoverWindow>([](auto& w) { w.CancelButton()->Click(); });
    // Giving up in the dialog ends as Error, whereas a takeover that the server refused ends as
    // ReturnToTitle.
    EXPECT_EQ(Run(registration_->OpenTakeoverWindow()), SceneResultCode::Error);
    EXPECT_TRUE(CallPaths().empty());
    EXPECT_EQ(Stack().PeekContent(), nullptr);
    // An empty uuid stands for no saved identity.
    EXPECT_TRUE(LoginFlow::LoadData().uuid.empty());
}

TEST_F(UserRegistrationTest, TakeoverSavesTheNewIdentityAndShowsTheCompletion)
{
    auto player = NewPlayer();
    // The account needs a takeover password before it can be moved; the dialog below enters the
    // same one.
    ASSERT_TRUE(Await(player->LinkSettingRequestAsync(std::string("password12"))));
    const std::string userId = player->loginData.loginId;
    // Drops the calls made while the account was set up, so that those counted below come from the
    // dialog.
    server.Clear();
    Then<TakeoverWindow>([&](auto& w) {
        w.userIdField->SetText(userId);
        w.passwordField->SetText("password12");
        w.OkButton()->Click();
    });
    Then<TitleCompletionWindow>([&](auto& w) {
        // The script picks windows by type, so the name is checked as well to tell that this is
        // the notice of a takeover.
        EXPECT_EQ(w.Owner()->Name(), "TakeoverCompletionWindow");
        EXPECT_FALSE(w.CancelOnTouchBackground());
        w.okButton->Click();
    });
    EXPECT_EQ(Run(registration_->OpenTakeoverWindow()), SceneResultCode::Success);
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(Stack().PeekContent(), nullptr);

    // One tap on OK gives one request.
    EXPECT_EQ(std::ranges::count(CallPaths(), std::string("link/processing")), 1);
    auto saved = LoginFlow::LoadData();
    EXPECT_EQ(saved.loginId, userId);
    // A GUID with its hyphens: 32 digits and 4 hyphens make 36 characters.
    ASSERT_EQ(saved.uuid.size(), 36u);
    std::string hyphenless = saved.uuid;
    std::erase(hyphenless, '-');
    // The identity is saved with hyphens but sent without them, so they are removed before the
    // comparison. The server's record holds the masked form, hence Masked on the expected side.
    // The takeover request has to be the last call so far.
    EXPECT_EQ(Json::parse(Calls().back().body)["uuid"], tn_test::DevServer::Masked(hyphenless));

    // The saved identity logs in on the moved account.
    Hub().SetNetwork(std::make_unique<Network>(saved));
    // The login uses nothing but the saved record, which proves that the new uuid and the login id
    // belong together on the server.
    LoginFlow login(Hub().Network());
    EXPECT_EQ(Await(login.Execute()), SceneResultCode::Success);
}

// A takeover whose identity cannot be written: the data folder lies under a
// plain file until the test removes it.
class UnsavableTakeoverTest : public UserRegistrationTest {
protected:
    UnsavableTakeoverTest()
    {
        std::ofstream(blocker_) << "x";
        // A folder cannot be created below a plain file, so each attempt to save fails while the
        // file is there.
        engine::Application::SetDataPath(blocker_ / "data");
        auto player = NewPlayer();
        EXPECT_TRUE(Await(player->LinkSettingRequestAsync(std::string("password12"))));
        userId_ = player->loginData.loginId;
        // The takeover is the same for each test of this class, so its answer is queued here and a
        // test begins with Run.
        Then<TakeoverWindow>([this](auto& w) {
            w.userIdField->SetText(userId_);
            w.passwordField->SetText("password12");
            w.OkButton()->Click();
        });
    }
    // With the file gone its name is free for a folder, and the next attempt to save can succeed.
    void Unblock() { std::filesystem::remove(blocker_); }
    bool CompletionSeen() const
    {
        // The script notes the windows it has seen by their type name, so the search uses typeid
        // as well.
        return std::ranges::count(script_.Seen(), std::string(typeid(TitleCompletionWindow).name())) > 0;
    }

    // Initialised with the members, before the constructor's body writes the file. It lies in the
    // test's data folder, which the base class has set up by then.
    const std::filesystem::path blocker_ = dataDir_.Path() / "blocker";
    std::string userId_;
};

TEST_F(UnsavableTakeoverTest, IsNotCompletedButTellsThePlayerAndKeepsTheIdentityForTheNextStart)
{
    // The first save fails and Retry is pressed; the file is still in the way, so the second fails
    // too and Cancel ends the road.
    windows.script = {tn_test::ErrorWindows::Choice::Retry, tn_test::ErrorWindows::Choice::Cancel};
    EXPECT_EQ(Run(registration_->OpenTakeoverWindow()), SceneResultCode::ReturnToTitle);
    EXPECT_FALSE(CompletionSeen());
    ASSERT_EQ(windows.shown.size(), 2u);  // told, retried, told again
    EXPECT_NE(windows.shown[0].content.find("保存できませんでした"), std::string::npos);
    EXPECT_EQ(windows.shown[0].buttons, Network::WindowButtons::CancelRetry);
    EXPECT_EQ(Stack().PeekContent(), nullptr);

    // The next start finds the identity in memory and writes it once it can.
    EXPECT_EQ(LoginFlow::LoadData().loginId, userId_);
    // The file still blocks the folder, so the identity that LoadData just gave can only have come
    // from memory.
    EXPECT_TRUE(LoginSaveDataLoader::HasUnsavedData());
    Unblock();
    // This call is more than a check: with the way free, loading also writes the waiting identity,
    // and the unsaved mark goes away.
    EXPECT_EQ(LoginFlow::LoadData().loginId, userId_);
    EXPECT_FALSE(LoginSaveDataLoader::HasUnsavedData());
    // Goes through a loader of its own to see the outcome of the read as well as the record.
    auto onDisk = LoginSaveDataLoader().LoadWithOutcome();
    EXPECT_EQ(onDisk.status, Utilities::LoadStatus::Loaded);
    ASSERT_TRUE(onDisk.record);
    EXPECT_EQ(onDisk.record->loginData.loginId, userId_);
}

TEST_F(UnsavableTakeoverTest, ARetryThatSavesCompletesTheTakeover)
{
    // Without this the error window would be answered by itself, perhaps before the file is
    // removed.
    windows.hold = true;
    Then<TitleCompletionWindow>([](auto& w) { w.okButton->Click(); });
    auto result = Run(registration_->OpenTakeoverWindow(), [this] {
        // Press sets the answer, so the condition holds for one frame only and the retry is sent
        // once.
        if (windows.shown.size() == 1 && !windows.shown[0].answer) {
            // Has to come before the retry, which would otherwise fail again and bring up a second
            // window.
            Unblock();
            windows.Press(0, tn_test::ErrorWindows::Choice::Retry);
        }
    });
    EXPECT_EQ(result, SceneResultCode::Success);
    EXPECT_TRUE(CompletionSeen());
    // One window in all: the retry saved, so there was nothing more to tell.
    EXPECT_EQ(windows.shown.size(), 1u);
    EXPECT_FALSE(LoginSaveDataLoader::HasUnsavedData());
    EXPECT_EQ(LoginFlow::LoadData().loginId, userId_);
}

TEST_F(UserRegistrationTest, RefusedTakeoverClosesTheDialogAndWritesNothing)
{
    server.Clear();
    Then<TakeoverWindow>([](auto& w) {
        // No account fits these entries, so the request goes out and the server refuses it.
        w.userIdField->SetText("123");
        w.passwordField->SetText("wrong-password");
        w.OkButton()->Click();
    });
    auto result = Run(registration_->OpenTakeoverWindow());
    EXPECT_EQ(result, SceneResultCode::ReturnToTitle);  // after the "タイトルへ" error window
    // The refusal is final: the same request is not sent a second time.
    EXPECT_EQ(std::ranges::count(CallPaths(), std::string("link/processing")), 1);
    EXPECT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(Stack().PeekContent(), nullptr);
    // The identity made for the request must not be kept, or the next start would take the player
    // for a known one.
    EXPECT_TRUE(LoginFlow::LoadData().uuid.empty());
}

}  // namespace

namespace {

// Tests the password panel alone, without hub or server. The constructor builds two fields, their
// counters and an OK button by hand and connects them to the panel.
class TakeoverSettingTest : public tn_test::EngineTest {
protected:
    TakeoverSettingTest()
    {
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Screen", 0)->Owner();
        auto* object = engine::ui::CreateUiObject(*canvas, "Panel")->Owner();
        auto field = [&](const char* name) {
            return engine::ui::CreateUiObject(*object, name)->Owner()->AddComponent<engine::ui::InputField>();
        };
        first_ = field("Password");
        second_ = field("ReEnter");
        ok_ = engine::ui::CreateButton(*object, "Ok");
        auto* states = ok_->Owner()->AddComponent<ChangeButtonStates>();
        // The state component has to be told its button, just as the panel below is told its
        // parts.
        states->button = engine::Ref<engine::ui::Button>(ok_);
        panel_ = object->AddComponent<TakeoverSetting>();
        panel_->passwordInputField = engine::Ref<engine::ui::InputField>(first_);
        panel_->reEnterPasswordInputField = engine::Ref<engine::ui::InputField>(second_);
        panel_->passwordCountText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(*object, "Count"));
        panel_->reEnterPasswordCountText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(*object, "Count2"));
        panel_->okButton = engine::Ref<engine::ui::Button>(ok_);
        // Gives the new components their first frames before a test types anything.
        Frames(2);
    }

    // Plain pointers: the objects belong to the test scene.
    engine::ui::InputField* first_ = nullptr;
    engine::ui::InputField* second_ = nullptr;
    engine::ui::Button* ok_ = nullptr;
    TakeoverSetting* panel_ = nullptr;
};

TEST_F(TakeoverSettingTest, CountsAndEnablesOkOnlyForEqualEntriesOfAnAllowedLength)
{
    EXPECT_FALSE(ok_->IsInteractable());
    struct Case {
        std::string first, second;
        std::string firstCount;
        bool enabled;
    };
    // OK needs two equal entries of 8 to 16 characters. The colour follows the lower limit alone:
    // 7 is red, 8 is green, and 17 stays green although OK is off. Characters are counted and not
    // bytes: the eight kana take 24 bytes in UTF-8 and still count as 8.
    for (const Case& c : {Case{"abcdefg", "abcdefg", "<color=#FF0000>7</color>/16", false},
                          Case{"abcdefgh", "abcdefgh", "<color=#00FF00>8</color>/16", true},
                          Case{"abcdefgh", "abcdefgX", "<color=#00FF00>8</color>/16", false},
                          Case{"ねこねこねこねこ", "ねこねこねこねこ", "<color=#00FF00>8</color>/16", true},
                          Case{"abcdefghijklmnop", "abcdefghijklmnop", "<color=#00FF00>16</color>/16", true},
                          Case{"abcdefghijklmnopq", "abcdefghijklmnopq", "<color=#00FF00>17</color>/16", false},
                          Case{"a", "", "<color=#FF0000>1</color>/16", false}}) {
        first_->SetText(c.first);
        second_->SetText(c.second);
        // The counters and the button are read after a frame has passed, not right after the text
        // is set.
        Frames(1);
        EXPECT_EQ(panel_->passwordCountText->GetText(), c.firstCount) << c.first;
        EXPECT_EQ(ok_->IsInteractable(), c.enabled) << c.first << " / " << c.second;
        // The password can be read even while OK is off, so a caller cannot take it as proof of a
        // valid entry.
        EXPECT_EQ(panel_->Password(), c.first);
    }
    first_->SetText("");
    Frames(1);
    // A count of zero has no colour tag. The second field is empty already, from the last row of
    // the table.
    EXPECT_EQ(panel_->passwordCountText->GetText(), "0/16");
    EXPECT_EQ(panel_->reEnterPasswordCountText->GetText(), "0/16");
}

}  // namespace

namespace {

// The title screen's known-player road against tn-devserver.
class TitleLoginRoadTest : public tn_test::ServerTest {
protected:
    TitleLoginRoadTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
    {
        // The master tables are shared by the process, so they are emptied before and after each
        // test.
        MasterTables::ResetAll();
        Common::InitializeData();
        for (const char* group : {"Adv", "LoginBonus", "Home"}) {
            AddScene(std::string(group) + "StandIn");
            AddGroup(group, {std::string(group) + "StandIn"});
        }
    }
    ~TitleLoginRoadTest() override { MasterTables::ResetAll(); }

    // A registered, logged-in player whose identity the title will read;
    // `introductionSeen` marks the introduction story done on the server.
    // Gives the access token of that login.
    std::string KnownPlayer(bool introductionSeen)
    {
        // The same GUID registers the player and then logs in, as it does on a device that keeps
        // its identity.
        auto guid = engine::Guid::NewGuid();
        auto regist = Await(Network::RegistRequestAsync(TN::Network::RegistRequestBody(guid, "テスト", 13, {2000, 4})));
        // A call may give no reply at all, so that is checked before its code is read.
        EXPECT_TRUE(regist && regist->sceneCode == SceneResultCode::Success);
        Network player(TN::Network::LoginData(guid, regist->param.loginId));
        auto login = Await(player.LoginRequestAsync());  // today's login bonuses are taken here
        EXPECT_TRUE(login && login->sceneCode == SceneResultCode::Success);
        if (introductionSeen) {
            // The step is reported to the server and not set locally, because the title learns it
            // from the reply to its own login.
            TN::Network::TutorialUpdateRequestBody step;
            step.step = TN::Data::TutorialStepType::IntroductionAdv;
            auto done = Await(player.TutorialUpdateRequestAsync(step));
            EXPECT_TRUE(done && done->sceneCode == SceneResultCode::Success);
        }
        // Saved last, with the login data as the calls above have left it.
        RegistFlow::SaveLoginData(TN::Data::LoginSaveData(player.loginData));
        return login ? login->param.accessToken : std::string();
    }
    // Answers the asset download's size question once it is open.
    void AnswerDownload(bool yes)
    {
        auto* dialog = FindInScenes<DownloadConfirmDialog>();
        // An ASSERT in a helper leaves the helper alone; the test goes on and then fails at its
        // own wait.
        ASSERT_NE(dialog, nullptr);
        // The dialog exists in the scene before it is asked anything, so finding it is not enough:
        // it has to be open and the touch block gone.
        ASSERT_TRUE(RunUntil([&] { return !dialog->IsClosed() && !Hub().IsEnableTouchBlock(); }, 3000))
            << "no download question";
        dialog->Owner()->FindDeep(yes ? "Yes" : "No")->GetComponent<engine::ui::Button>()->Click();
    }
    template <typename T>
    T* FindInScenes()
    {
        // Looks through all loaded scenes and gives the first match, or null.
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }

    Title* OpenTitle()
    {
        Common::LoadScene("Title", false, false);
        EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Title"; }));
        Title* title = nullptr;
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<Title>(true)) title = found;
        // The start button shows once the logo performance is over.
        auto* skip = title ? title->titleStartDirecting->animationSkipButton.Get() : nullptr;
        EXPECT_TRUE(skip && RunUntil([&] { return skip->Owner()->IsActiveSelf(); }, 1200));
        // The home button is active only after the opening performance, so a test may click it
        // once this wait is over.
        EXPECT_TRUE(RunUntil([&] { return title->homeButton->Owner()->IsActiveSelf(); }, 1200));
        return title;
    }
};

TEST_F(TitleLoginRoadTest, DoubleTapLogsInOnceAndAPlayerWithoutTheIntroductionGoesToIt)
{
    // This player has logged in but never reported the introduction, which is what sends the title
    // to the story.
    auto player = NewPlayer();
    RegistFlow::SaveLoginData(TN::Data::LoginSaveData(player->loginData));
    auto* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    // NewPlayer has logged in already; without this its call would be counted below.
    server.Clear();
    title->homeButton->Click();
    // The flag is up as soon as Click returns, with no frame in between. That is what keeps the
    // second click from starting another login.
    EXPECT_TRUE(title->ProcessingFlag());
    title->homeButton->Click();
    bool reached = RunUntil([&] { return Loader().CurrentGroupName() == "Adv"; }, 3000);
    ASSERT_TRUE(reached);
    EXPECT_EQ(std::ranges::count(CallPaths(), std::string("login")), 1);
    EXPECT_TRUE(windows.shown.empty());
}

TEST_F(TitleLoginRoadTest, APlayerWhoSawTheIntroductionDownloadsTheAssetsAndGoesHome)
{
    KnownPlayer(true);
    auto* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    title->homeButton->Click();
    // The question comes after the login for a player who has seen the introduction; until it is
    // answered the road does not go on.
    AnswerDownload(true);
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Home"; }, 6000));
    EXPECT_TRUE(windows.shown.empty());
}

TEST_F(TitleLoginRoadTest, DecliningTheAssetDownloadGoesBackToTheLogo)
{
    KnownPlayer(true);
    auto* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    title->homeButton->Click();
    // Refusing is no error: the group changes to the logo and Home is not reached.
    AnswerDownload(false);
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }, 6000));
}

TEST_F(TitleLoginRoadTest, AWaitingLoginBonusComesBeforeHome)
{
    // The token of the real login is kept for the made-up reply below, so that the server accepts
    // the calls that follow.
    const std::string token = KnownPlayer(true);
    // Today's bonus went to the first login; the title's login is answered as
    // if a bonus waited (the same account and token, so the rest of the road is real).
    TN::Network::LoginResponseBody reply;
    reply.error.code = 200;
    reply.param.accessToken = token;
    // Without this step the title would turn to the introduction before it looks at the bonus.
    reply.param.tutorialStep = TN::Data::TutorialStepType::IntroductionAdv;
    reply.param.loginBonus.normal = TN::Network::LoginResponseBody::LoginBonus::Bonus{
        {{TN::Data::PresentItemType::Coin, 0, 100}}, {}, 2};
    // Set after KnownPlayer, whose own login would otherwise be the one to receive this reply.
    server.Fault(Json{{"path", "login"}, {"kind", "reply"}, {"reply", engine::json::ToJsonText(reply)}}.dump());
    auto* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    title->homeButton->Click();
    AnswerDownload(true);
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "LoginBonus"; }, 6000));
    EXPECT_TRUE(Hub().UserData()->StateInfo.LoginBonusExists);
}

TEST_F(TitleLoginRoadTest, TheSupportMenusTakeoverStaysWhenClosedAndReturnsToTheLogoWhenSent)
{
    // The account to take over, with its takeover password set.
    auto player = NewPlayer();
    ASSERT_TRUE(Await(player->LinkSettingRequestAsync(std::string("password12"))));
    const std::string userId = player->loginData.loginId;
    Common::InitializeData();
    auto* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    auto* support = title->titleSupportWindow.Get();  // as the title scene wires it
    ASSERT_NE(support, nullptr);
    tn_test::DialogScript script(Eng());
    // The first takeover is cancelled and has to lead back to the support menu, where the second
    // one starts. Were the menu closed by the cancel, the third answer would find no window and
    // the script would not finish.
    script.Then<SupportWindow>([](auto& w) { w.takeOverButton->Click(); })
        .Then<TakeoverWindow>([](auto& w) { w.CancelButton()->Click(); })
        .Then<SupportWindow>([](auto& w) { w.takeOverButton->Click(); })  // the menu stayed
        .Then<TakeoverWindow>([&](auto& w) {
            w.userIdField->SetText(userId);
            w.passwordField->SetText("password12");
            w.OkButton()->Click();
        })
        .Then<TitleCompletionWindow>([](auto& w) { w.okButton->Click(); });
    // Leaves out the calls that prepared the account.
    server.Clear();
    title->supportWindowButton->Click();
    ASSERT_TRUE(script.Run([&] { return Loader().CurrentGroupName() == "Logo"; }, 6000));
    EXPECT_TRUE(script.Done());
    // Two dialogs but one request: the cancelled one sent nothing.
    EXPECT_EQ(std::ranges::count(CallPaths(), std::string("link/processing")), 1);
    EXPECT_EQ(LoginFlow::LoadData().loginId, userId);
}

TEST_F(TitleLoginRoadTest, AFailedLoginLeavesThePlayerOnTheTitleForTheNextTap)
{
    // Without the introduction a successful login leads to the story, so no download question
    // stands between the second tap and the new group.
    KnownPlayer(false);
    auto* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    // The fault is used up by the first login, which is why the second tap gets through without
    // clearing it.
    server.Fault(R"({"path":"login","kind":"code","code":400,"message":"だめです"})");
    title->homeButton->Click();
    // The title is free again when the flag falls; until then a further tap would be ignored.
    ASSERT_TRUE(RunUntil([&] { return !title->ProcessingFlag(); }, 3000));
    ASSERT_EQ(windows.shown.size(), 1u);  // the error told, with "OK" only
    EXPECT_EQ(windows.shown[0].buttons, Network::WindowButtons::Ok);
    // A scene change that starts late would show within these frames.
    Frames(60);
    EXPECT_EQ(Loader().CurrentGroupName(), "Title");
    // The group's name alone could still be the old one during a change; the state proves that
    // none is under way.
    EXPECT_EQ(Loader().State(), Utilities::SceneGroupLoader::LoadState::Wait);
    // The next tap logs in.
    title->homeButton->Click();
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Adv"; }, 3000));
}

}  // namespace
