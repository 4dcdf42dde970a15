// The title's support menu: which choices keep it open, the cache deletion's
// question and notice, the contact mail's player ID and the privacy page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "frame/ScrollWindow.h"
#include "frame/title/TitleScene.h"
#include "frame/title/TitleSupportWindow.h"
#include "profile/SupportDialogs.h"
#include "savedata/UserData.h"
#include "server/UserRegistration.h"
#include "support/game/DialogScript.h"
#include "support/game/GameFixture.h"
#include "ui/MenuRoot.h"

namespace {

using Mode = TitleSelectionWindow::WindowMode;

// Plays the support menu against a script of answers. A test queues one step per dialog with Then,
// in the order the dialogs must come, and Run opens the menu and lets the script answer until the
// menu's task ends. The opened links are shared state outside the fixture, so they are reset
// before and after each test.
class TitleSupportWindowTest : public tn_test::GameTest {
protected:
    TitleSupportWindowTest()
    {
        // Has to come first: the hub, its scene and the window templates used below exist once the
        // game has booted.
        Boot(false);
        engine::UrlOpener::Reset();
        auto* object = Hub().Owner()->GetScene()->CreateObject("Support");
        support_ = object->AddComponent<TitleSupportWindow>();
        Frame::UseTitleWindowTemplates(*support_);  // the title scene's, registered by Boot
    }
    ~TitleSupportWindowTest() override { engine::UrlOpener::Reset(); }

    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }

    // D names the dialog the step waits for. It is given explicitly at each call, so a lambda
    // taking auto& converts to a function of D&. The order of the calls is the order of the
    // answers.
    template <typename D>
    void Then(std::function<void(D&)> act)
    {
        script_.Then<D>(std::move(act));
    }
    // Opens the support menu and answers its dialogs until it closes.
    void Run()
    {
        // Three things must hold at the end: the menu's task is done, no queued answer is left
        // over, and no dialog remains on the stack. A dialog that never came shows up as an answer
        // left.
        auto task = support_->OpenSupportWindow();
        EXPECT_TRUE(script_.Run([&] { return task.IsDone(); }));
        EXPECT_TRUE(script_.Done()) << "answers left: " << script_.Left();
        EXPECT_EQ(Stack().PeekContent(), nullptr);
    }

    TitleSupportWindow* support_ = nullptr;
    // Initialised before the constructor's body, so before Boot; the engine it takes belongs to
    // the base class, which is complete by then.
    tn_test::DialogScript script_{Eng()};
};

// Seven steps: the menu comes four times, with the terms, the licence and the declined question
// between. The last menu step has to cancel, since none of the three choices closes it.
TEST_F(TitleSupportWindowTest, MenuStaysAfterTheTermsAndTheLicenceAndADeclinedQuestion)
{
    Then<SupportWindow>([](auto& w) { w.termsOfServiceButton->Click(); });
    Then<TermsOfServiceWindow>([](auto& w) {
        EXPECT_TRUE(w.CancelOnTouchBackground());  // read-only mode
        w.CloseButton()->Click();
    });
    Then<SupportWindow>([](auto& w) {
        EXPECT_EQ(w.Result(), SupportWindow::DialogResult::None);  // waits for a new choice
        w.licenseButton->Click();
    });
    Then<ScrollWindow>([](auto& w) { w.closeButton->Click(); });
    Then<SupportWindow>([](auto& w) { w.contactUsButton->Click(); });
    Then<TitleSelectionWindow>([](auto& w) { w.cancelButton->Click(); });
    Then<SupportWindow>([](auto& w) { w.cancelButton->Click(); });
    Run();
    EXPECT_TRUE(engine::UrlOpener::Opened().empty());  // no mail
}

// No menu step follows the notice, so Run also proves that the menu goes away with it.
TEST_F(TitleSupportWindowTest, CacheDeletionAsksEmptiesTheCacheAndClosesEverything)
{
    auto folder = engine::assets::AssetStore::Shared().CacheFolder();
    std::filesystem::create_directories(folder);
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the menu deletes it.
    std::ofstream(folder / "bundle.bin") << "cached";
    Then<SupportWindow>([](auto& w) { w.deleteCacheButton->Click(); });
    Then<TitleSelectionWindow>([](auto& w) {
        EXPECT_EQ(w.titleText->GetText(), "キャッシュ削除");
        EXPECT_EQ(w.explanationText->GetText(), "キャッシュの削除を行います。\nよろしいですか？");
        EXPECT_FALSE(w.CancelOnTouchBackground());
        w.okButton->Click();
    });
    // The file is looked for while the notice is up: the deletion must be finished by the time the
    // player reads that it is. The folder is captured by reference, which holds because Run plays
    // the step within this test.
    Then<TitleCompletionWindow>([&](auto& w) {
        EXPECT_EQ(w.explanationText->GetText(), "キャッシュを\n削除しました。");
        EXPECT_FALSE(std::filesystem::exists(folder / "bundle.bin"));
        w.okButton->Click();
    });
    Run();
}

TEST_F(TitleSupportWindowTest, ContactMailCarriesThePlayerIdOrUnregistered)
{
    for (const std::string& id : {std::string(), std::string("123456789")}) {
        // Reset in each round, so that the count of one below means this round's mail and not the
        // one before.
        engine::UrlOpener::Reset();
        Hub().UserData()->Info.playerID = id;
        Then<SupportWindow>([](auto& w) { w.contactUsButton->Click(); });
        Then<TitleSelectionWindow>([](auto& w) {
            EXPECT_EQ(w.titleText->GetText(), "お問い合わせ");
            w.okButton->Click();
        });
        Run();
        // Ends the test on an empty list, since the next line reads element 0.
        ASSERT_EQ(engine::UrlOpener::Opened().size(), 1u);
        const auto& link = engine::UrlOpener::Opened()[0];
        // The shipped address, and the player's line of the body.
        EXPECT_EQ(link.rfind("mailto:support@tonarra.example.test?subject=", 0), 0u) << link;
        // Compared in its percent-encoded form: %20%3A%20 is a colon between spaces and %0A is the
        // line's end. With %0A included, a longer number such as 1234567890 would not match.
        const std::string playerLine = id.empty() ? "PlayerID%20%3A%20%E6%9C%AA%E7%99%BB%E9%8C%B2%0A"  // 未登録
                                                  : "PlayerID%20%3A%20123456789%0A";
        EXPECT_NE(link.find(playerLine), std::string::npos) << link;
    }
}

TEST_F(TitleSupportWindowTest, PrivacyPolicyOpensThePageAndClosesTheMenu)
{
    Then<SupportWindow>([](auto& w) { w.privacyPolicyButton->Click(); });
    Run();
    // The whole list is compared, so a second link opened besides the page would fail too.
    EXPECT_EQ(engine::UrlOpener::Opened(), std::vector<std::string>{UserRegistration::PrivacyPolicyUrl()});
}

}  // namespace
