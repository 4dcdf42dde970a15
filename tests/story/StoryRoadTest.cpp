// The story scene on the player's road, against tn-devserver: the
// introduction story a player without it is sent to at login, and an unread
// story handed to the story scene later. Both are played by taps (or the
// automatic advance), reported once, and lead on to the next screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/vn/AdvEngine.h"
#include "frame/DialogBase.h"
#include "frame/ModalLayer.h"
#include "ui/MenuRoot.h"
#include "frame/title/Title.h"
#include "home/Home.h"
#include "master/DownloadConfirmDialog.h"
#include "master/MasterTables.h"
#include "savedata/UserData.h"
#include "server/RegistFlow.h"
#include "server/ServerFixture.h"
#include "story/AdvSceneController.h"
#include "story/ViewersCountController.h"

namespace {

class StoryRoadTest : public tn_test::ServerTest {
protected:
    StoryRoadTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
    {
        MasterTables::ResetAll();
        Common::InitializeData();
        // Where a story leads until those screens are built: stand-ins that only load.
        for (const char* group : {"LoginBonus", "Home"})
            if (!Loader().config.ContainsGroup(group)) {
                AddScene(std::string(group) + "StandIn");
                AddGroup(group, {std::string(group) + "StandIn"});
            }
        Loader().Completed.Add([this](const std::string&, const std::string& group) { groups.push_back(group); });
        // What a screen hands on to the next one, as the change begins.
        Loader().Loading.Add([this](const std::string&, const std::string&) {
            if (auto* arg = Hub().SceneArgumentAs<Home::SceneArgument>()) handedOn = *arg;
        });
    }
    ~StoryRoadTest() override { MasterTables::ResetAll(); }

    template <typename T>
    T* Find()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<T>(true)) return found;
        return nullptr;
    }

    // Logs the saved player in at the title.
    void LogInAtTheTitle()
    {
        Common::LoadScene("Title", false, false);
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Title"; }));
        Title* title = Find<Title>();
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(RunUntil([&] { return title->homeButton->Owner()->IsActiveSelf(); }, 1800));
        title->homeButton->Click();
    }

    // A finger's tap in the middle of the screen, where the story takes taps.
    void Tap()
    {
        auto& input = Eng().GetInput();
        input.QueueTouchDown(0, {540, 1000});
        Frames(1);
        input.QueueTouchUp(0, {540, 1000});
        Frames(2);
    }

    // Taps through the story until it has ended; the pages it showed.
    std::vector<std::string> ReadByTaps(engine::vn::AdvEngine& adv)
    {
        std::vector<std::string> pages;
        int id = adv.Page().OnBeginText.Add([&](engine::vn::AdvPage& p) { pages.push_back(p.Text()); });
        EXPECT_TRUE(RunUntil([&] { return adv.IsPlaying(); }, 1200));
        for (int i = 0; i < 200 && !adv.IsEndScenario(); ++i) {
            RunUntil([&] { return adv.Page().IsInPage() || adv.IsEndScenario(); }, 600);
            if (!adv.IsEndScenario()) Tap();
        }
        adv.Page().OnBeginText.Remove(id);
        return pages;
    }

    // Steps frames until `until` holds, as a player who says yes to the
    // download's size and closes every other window that comes up (the home
    // screen's notices and tutorial); false when the frames ran out.
    bool RunAnswering(const std::function<bool()>& until, int maxFrames = 6000)
    {
        int resting = 0;
        DialogBase* last = nullptr;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (until()) return true;
            if (auto* dialog = Find<DownloadConfirmDialog>(); dialog && dialog->Owner()->IsActiveInHierarchy())
                for (auto* b : dialog->Owner()->GetComponentsInChildren<engine::ui::Button>())
                    if (b->Owner()->Name() == "Yes" && b->IsInteractable()) b->Click();
            auto* menu = Hub().MenuLayerRoot();
            auto dialogs = menu && menu->ModalLayer() ? menu->ModalLayer()->Dialogs() : std::vector<DialogBase*>{};
            DialogBase* top = dialogs.empty() ? nullptr : dialogs.back();
            resting = top && top == last ? resting + 1 : 0;
            last = top;
            if (top && resting == 30 && !Hub().IsEnableTouchBlock()) top->Cancel();
            Frames(1);
        }
        return until();
    }

    int Count(const std::string& path)
    {
        auto paths = CallPaths();
        return static_cast<int>(std::count(paths.begin(), paths.end(), path));
    }

    std::vector<std::string> groups;
    std::optional<Home::SceneArgument> handedOn;
};

}  // namespace

TEST_F(StoryRoadTest, AFirstLoginPlaysTheIntroductionReportsItAndLeadsOn)
{
    auto player = NewPlayer();
    RegistFlow::SaveLoginData(TN::Data::LoginSaveData(player->loginData));
    LogInAtTheTitle();
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Adv"; }, 3000));
    auto* story = Find<AdvSceneController>();
    ASSERT_NE(story, nullptr);
    auto* adv = story->advEngine.Get();
    server.Clear();

    auto pages = ReadByTaps(*adv);
    EXPECT_EQ(story->ScenarioName(), "Tutorial1");
    EXPECT_EQ(pages.size(), 5u);
    EXPECT_EQ(Find<ViewersCountController>()->countText->GetText(), "1");  // the introduction counts no followers

    ASSERT_TRUE(RunUntil([&] { return Count("story/done") == 1; }, 600));
    handedOn.reset();
    ASSERT_TRUE(RunAnswering([&] { return Loader().CurrentGroupName() != "Adv"; }));
    const auto calls = Calls();
    auto done = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.path == "story/done"; });
    ASSERT_NE(done, calls.end());
    EXPECT_EQ(nlohmann::json::parse(done->body), nlohmann::json::parse(R"({"storyId":1,"storyType":0})"));
    EXPECT_EQ(Count("story/done"), 1);
    EXPECT_EQ(Count("tutorial/update"), 1);
    auto* data = Hub().UserData();
    EXPECT_TRUE(TN::Data::HasFlag(data->StateInfo.TutorialStep, TN::Data::TutorialStepType::IntroductionAdv));
    // After the introduction and its download: the login bonus when one waits, else home.
    const std::string next = data->StateInfo.LoginBonusExists ? "LoginBonus" : "Home";
    EXPECT_EQ(Loader().CurrentGroupName(), next);
    EXPECT_TRUE(handedOn.has_value());
    // The first main story opened the second, which now waits unread.
    EXPECT_EQ(data->StateInfo.RewardStories.Get(TN::Data::StoryType::Main), 2);
    EXPECT_TRUE(windows.shown.empty());
}

TEST_F(StoryRoadTest, AnUnreadStoryTheHomeScreenHandsOnIsPlayedOnceAndNoLongerWaits)
{
    auto player = NewPlayer();
    auto steps = Await(player->TutorialUpdateRequestAsync({TN::Data::TutorialStepType::IntroductionAdv}));
    ASSERT_TRUE(steps && steps->sceneCode == TN::Network::SceneResultCode::Success);
    auto done = Await(player->StoryDoneRequestAsync(1, 0));  // the introduction, read before: it opens story 2
    ASSERT_TRUE(done && done->param.newStoryId == 2);
    RegistFlow::SaveLoginData(TN::Data::LoginSaveData(player->loginData));
    LogInAtTheTitle();
    // Past the introduction: the download, the home screen, and from there the unread story.
    ASSERT_TRUE(RunAnswering([&] { return Loader().CurrentGroupName() == "Adv"; }));
    EXPECT_NE(std::find(groups.begin(), groups.end(), "Home"), groups.end());
    auto* story = Find<AdvSceneController>();
    ASSERT_NE(story, nullptr);
    auto* adv = story->advEngine.Get();
    ASSERT_TRUE(RunUntil([&] { return adv->IsPlaying(); }, 1800));
    EXPECT_EQ(story->Arg().id, 2);
    EXPECT_EQ(story->ScenarioName(), "MainStory02");  // its pictures and voices come from the asset server
    server.Clear();
    // Read with the automatic advance, switched on by its toggle.
    story->autoToggle->SetIsOn(true);
    EXPECT_TRUE(adv->Config().isAutoPage);
    ASSERT_TRUE(RunUntil([&] { return adv->IsEndScenario(); }, 60 * 60));
    ASSERT_TRUE(RunAnswering([&] { return Loader().CurrentGroupName() == "Home"; }, 1200));
    // Home again, with nothing left unread: it stays.
    RunAnswering([] { return false; }, 600);
    EXPECT_EQ(Loader().CurrentGroupName(), "Home");
    EXPECT_EQ(Count("story/done"), 1);
    EXPECT_EQ(Count("tutorial/update"), 0);
    EXPECT_EQ(Hub().UserData()->StateInfo.RewardStories.Get(TN::Data::StoryType::Main), 0);
    auto state = nlohmann::json::parse(server.State());
    bool read = false;
    for (const auto& a : state)
        for (const auto& s : a["stories"])
            if (s[0] == 0 && s[1] == 2) read = s[2].get<bool>();
    EXPECT_TRUE(read);
    EXPECT_TRUE(windows.shown.empty());
}
