// The title screen without a server: what it shows, the logo performance,
// and the new player's road, which asks on each tap only for what is still
// missing of the terms, the privacy policy and the choice.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/Common.h"
#include "frame/ModalLayer.h"
#include "frame/title/Title.h"
#include "master/DownloadScene.h"
#include "profile/SupportDialogs.h"
#include "savedata/LoginData.h"
#include "savedata/UserData.h"
#include "server/AccountDialogs.h"
#include "server/RegistFlow.h"
#include "support/game/GameFixture.h"
#include "ui/MenuRoot.h"

namespace {

class TitleTest : public tn_test::GameTest {
protected:
    void SetUp() override
    {
        engine::Application::SetVersion("1.2.3");
        Boot(false);
    }
    void Open()
    {
        Common::LoadScene("Title", false, false);
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Title"; }));
        title_ = Find<Title>();
        ASSERT_NE(title_, nullptr);
        Frames(2);  // the start routine has read the save file
    }
    template <typename T>
    T* Find()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }
    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }
    // The start button shows once the logo performance is over.
    bool Ready()
    {
        auto* skip = title_->titleStartDirecting->animationSkipButton.Get();
        return RunUntil([&] { return skip->Owner()->IsActiveSelf(); }, 1200) &&
               RunUntil([&] { return title_->homeButton->Owner()->IsActiveSelf(); }, 1200);
    }
    // Waits for a dialog of type D to rest on top of the stack, then answers it.
    template <typename D>
    bool Answer(const std::function<void(D&)>& act)
    {
        DialogBase* last = nullptr;
        int rested = 0;
        bool found = RunUntil([&] {
            auto* top = Stack().PeekContent();
            if (top != last) {
                last = top;
                rested = 0;
                return false;
            }
            return dynamic_cast<D*>(top) && ++rested >= 40;
        });
        if (found) act(*dynamic_cast<D*>(last));
        return found;
    }
    bool Idle()
    {
        return RunUntil([&] { return !title_->ProcessingFlag() && Stack().PeekContent() == nullptr; });
    }

    Title* title_ = nullptr;
};

TEST_F(TitleTest, NewPlayerSeesTheVersionButNoPlayerId)
{
    Open();
    EXPECT_EQ(title_->versionText->GetText(), "Ver.1.2.3");
    EXPECT_FALSE(title_->playerIdText->Owner()->IsActiveSelf());
    EXPECT_TRUE(title_->NewPlayFlag());
    EXPECT_TRUE(Hub().UserData()->StateInfo.IsNewPlayer);
    EXPECT_FALSE(Hub().UserData()->StateInfo.LoggedIn());
    EXPECT_NE(Find<DownloadScene>(), nullptr);  // the known player's road needs it
    ASSERT_TRUE(Ready());
    EXPECT_FALSE(title_->titleStartDirecting->animationSkipButton->Owner()->IsActiveSelf());
    EXPECT_TRUE(title_->titleStartDirecting->titleLogoAnimator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
}

TEST_F(TitleTest, KnownPlayerSeesExactlyTheSavedUserId)
{
    RegistFlow::SaveLoginData(TN::Data::LoginSaveData(TN::Network::LoginData(engine::Guid::NewGuid(), "123456789")));
    Open();
    EXPECT_TRUE(title_->playerIdText->Owner()->IsActiveSelf());
    EXPECT_EQ(title_->playerIdText->GetText(), "123456789");
    EXPECT_EQ(Hub().UserData()->Info.playerID, "123456789");
    EXPECT_FALSE(title_->NewPlayFlag());
    EXPECT_NE(Hub().Network(), nullptr);
    EXPECT_TRUE(Hub().UserData()->StateInfo.LoggedIn());
}

TEST_F(TitleTest, NewPlayerIsAskedOnlyForWhatIsStillMissing)
{
    Open();
    ASSERT_TRUE(Ready());
    // Declined terms: the next tap asks them again.
    title_->homeButton->Click();
    ASSERT_TRUE(Answer<TermsOfServiceWindow>([](auto& w) { w.disagreeButton->Click(); }));
    ASSERT_TRUE(Idle());
    title_->homeButton->Click();
    ASSERT_TRUE(Answer<TermsOfServiceWindow>([](auto& w) { w.agreeButton->Click(); }));
    ASSERT_TRUE(Answer<PrivacyPolicyConfirmationWindow>([](auto& w) { w.disagreeButton->Click(); }));
    ASSERT_TRUE(Idle());
    // Terms agreed: the privacy policy comes first now.
    title_->homeButton->Click();
    ASSERT_TRUE(Answer<PrivacyPolicyConfirmationWindow>([](auto& w) { w.agreeButton->Click(); }));
    ASSERT_TRUE(Answer<RegistrationTakeoverSelectionWindow>([&](auto& w) {
        title_->homeButton->Click();  // ignored while the road runs
        w.CancelButton()->Click();
    }));
    ASSERT_TRUE(Idle());
    // Both agreed: only the choice.
    title_->homeButton->Click();
    ASSERT_TRUE(Answer<RegistrationTakeoverSelectionWindow>([](auto& w) { w.CancelButton()->Click(); }));
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Loader().CurrentGroupName(), "Title");
}

TEST_F(TitleTest, SkippingThePerformanceEndsIt)
{
    Open();
    auto* directing = title_->titleStartDirecting.Get();
    ASSERT_TRUE(RunUntil([&] { return directing->animationSkipButton->Owner()->IsActiveSelf(); }));
    Frames(5);
    directing->animationSkipButton->Click();
    ASSERT_TRUE(RunUntil([&] { return title_->homeButton->Owner()->IsActiveSelf(); }, 30));
    EXPECT_FALSE(directing->animationSkipButton->Owner()->IsActiveSelf());
}

}  // namespace
