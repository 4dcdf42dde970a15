// The title's support menu: which choices keep it open, the cache deletion's
// question and notice, the contact mail's player ID and the privacy page.

#include <gtest/gtest.h>

#include <deque>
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
#include "frame/title/TitleSupportWindow.h"
#include "profile/SupportDialogs.h"
#include "savedata/UserData.h"
#include "server/UserRegistration.h"
#include "support/game/GameFixture.h"
#include "ui/MenuRoot.h"

namespace {

using Mode = TitleSelectionWindow::WindowMode;

class TitleSupportWindowTest : public tn_test::GameTest {
protected:
    TitleSupportWindowTest()
    {
        Boot(false);
        engine::UrlOpener::Reset();
        auto& templates = engine::assets::ObjectTemplates::Shared();
        templates.Register("Test/Support", [](engine::SceneObject& root) {
            auto* w = root.AddComponent<SupportWindow>();
            w->deleteCacheButton = Button(root, "DeleteCache");
            w->takeOverButton = Button(root, "TakeOver");
            w->contactUsButton = Button(root, "ContactUs");
            w->termsOfServiceButton = Button(root, "Terms");
            w->privacyPolicyButton = Button(root, "Privacy");
            w->licenseButton = Button(root, "License");
            w->cancelButton = Button(root, "Cancel");
        });
        templates.Register("Test/Question", [](engine::SceneObject& root) {
            auto* w = root.AddComponent<TitleSelectionWindow>();
            w->titleText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(root, "Title"));
            w->explanationText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(root, "Explanation"));
            w->okButton = Button(root, "Ok");
            w->cancelButton = Button(root, "Cancel");
        });
        templates.Register("Test/Done", [](engine::SceneObject& root) {
            auto* w = root.AddComponent<TitleCompletionWindow>();
            w->titleText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(root, "Title"));
            w->explanationText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(root, "Explanation"));
            w->okButton = Button(root, "Ok");
        });
        templates.Register("Test/Terms", [](engine::SceneObject& root) {
            auto* w = root.AddComponent<TermsOfServiceWindow>();
            w->closeButton = Button(root, "Close");
            w->agreeButton = Button(root, "Agree");
            w->disagreeButton = Button(root, "Disagree");
        });
        templates.Register("Test/License", [](engine::SceneObject& root) {
            auto* w = root.AddComponent<ScrollWindow>();
            w->closeButton = Button(root, "Close");
            w->CloseButtonResult = ScrollWindow::DialogResult::Cancel;
        });
        auto* object = Hub().Owner()->GetScene()->CreateObject("Support");
        support_ = object->AddComponent<TitleSupportWindow>();
        support_->supportWindowTemplate.key = "Test/Support";
        support_->titleSelectionWindowTemplate.key = "Test/Question";
        support_->titleCompletionWindowTemplate.key = "Test/Done";
        support_->termsOfServiceWindowTemplate.key = "Test/Terms";
        support_->licenseWindowTemplate.key = "Test/License";
    }
    ~TitleSupportWindowTest() override
    {
        for (const char* key : {"Test/Support", "Test/Question", "Test/Done", "Test/Terms", "Test/License"})
            engine::assets::ObjectTemplates::Shared().Unregister(key);
        engine::UrlOpener::Reset();
    }

    static engine::Ref<engine::ui::Button> Button(engine::SceneObject& parent, const std::string& name)
    {
        return engine::Ref<engine::ui::Button>(engine::ui::CreateButton(parent, name));
    }
    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }

    // One answer, given to the top dialog once it has rested there a while,
    // when it is of type D.
    template <typename D>
    void Then(std::function<void(D&)> act)
    {
        steps_.push_back([act](DialogBase* top) {
            auto* d = dynamic_cast<D*>(top);
            if (!d) return false;
            act(*d);
            return true;
        });
    }
    void Run()
    {
        auto task = support_->OpenSupportWindow();
        DialogBase* last = nullptr;
        int rested = 0;
        EXPECT_TRUE(RunUntil(
            [&] {
                auto* top = Stack().PeekContent();
                if (top != last) {
                    last = top;
                    rested = 0;
                } else if (top && ++rested >= 40 && !steps_.empty()) {
                    if (steps_.front()(top)) steps_.pop_front();
                    rested = 0;
                }
                return task.IsDone();
            },
            6000));
        EXPECT_TRUE(steps_.empty()) << "answers left: " << steps_.size();
        EXPECT_EQ(Stack().PeekContent(), nullptr);
    }

    TitleSupportWindow* support_ = nullptr;
    std::deque<std::function<bool(DialogBase*)>> steps_;
};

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

TEST_F(TitleSupportWindowTest, CacheDeletionAsksEmptiesTheCacheAndClosesEverything)
{
    auto folder = engine::assets::AssetStore::Shared().CacheFolder();
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "bundle.bin") << "cached";
    Then<SupportWindow>([](auto& w) { w.deleteCacheButton->Click(); });
    Then<TitleSelectionWindow>([](auto& w) {
        EXPECT_EQ(w.titleText->GetText(), "キャッシュ削除");
        EXPECT_EQ(w.explanationText->GetText(), "キャッシュの削除を行います。\nよろしいですか？");
        EXPECT_FALSE(w.CancelOnTouchBackground());
        w.okButton->Click();
    });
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
        engine::UrlOpener::Reset();
        Hub().UserData()->Info.playerID = id;
        Then<SupportWindow>([](auto& w) { w.contactUsButton->Click(); });
        Then<TitleSelectionWindow>([](auto& w) {
            EXPECT_EQ(w.titleText->GetText(), "お問い合わせ");
            w.okButton->Click();
        });
        Run();
        ASSERT_EQ(engine::UrlOpener::Opened().size(), 1u);
        const auto& link = engine::UrlOpener::Opened()[0];
        // The shipped address, and the player's line of the body.
        EXPECT_EQ(link.rfind("mailto:support@tonarra.example.test?subject=", 0), 0u) << link;
        const std::string playerLine = id.empty() ? "PlayerID%20%3A%20%E6%9C%AA%E7%99%BB%E9%8C%B2%0A"  // 未登録
                                                  : "PlayerID%20%3A%20123456789%0A";
        EXPECT_NE(link.find(playerLine), std::string::npos) << link;
    }
}

TEST_F(TitleSupportWindowTest, PrivacyPolicyOpensThePageAndClosesTheMenu)
{
    Then<SupportWindow>([](auto& w) { w.privacyPolicyButton->Click(); });
    Run();
    EXPECT_EQ(engine::UrlOpener::Opened(), std::vector<std::string>{UserRegistration::PrivacyPolicyUrl()});
}

}  // namespace
