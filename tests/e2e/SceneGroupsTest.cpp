// Every screen of the client's scene-group table, loaded once by name as the
// game loads it: each change is admitted, the screen comes up (its scenes
// loaded, faded in, touches free) with no error window and no error logged,
// and every animator on it plays one of the game's shipped controllers.
// The player is a logged-in player of a tn-devserver with the post-login data
// and the remote asset catalogue, as the title leaves them.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"
#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"
#include "frame/SceneGroupLoader.h"
#include "live/LivePlay.h"
#include "master/LivesMaster.h"
#include "master/MasterTables.h"
#include "savedata/UserData.h"
#include "server/PostLoginFlow.h"
#include "server/ServerFixture.h"
#include "story/AdvSceneController.h"
#include "training/MiniGameRecords.h"
#include "ui/TopScreenLayer.h"

namespace {

namespace fs = std::filesystem;

// The groups the game's code loads by name, and those its buttons and
// run-time registrations lead to; the debug menu only where the debug tools
// are built.
const std::vector<std::string> kGroupsTheGameLoads = {
    "Logo", "Title", "UserRegist", "Home", "LoginBonus", "Adv", "LiveSelect", "LivePlay", "TrainingSelect",
    "TrainingResult", "ItemGift", "Interior", "Shop", "Profile", "Settings"};
#if TN_DEBUG_TOOLS
constexpr bool kDebugTools = true;
#else
constexpr bool kDebugTools = false;
#endif

class SceneGroupsTest : public tn_test::ServerTest {
protected:
    SceneGroupsTest() : ServerTest(fs::path(TN_BINARY_DIR) / "content")
    {
        MasterTables::ResetAll();
        Common::InitializeData();
        Hub().SetNetwork(NewPlayer());
        EXPECT_EQ(Await(PostLoginFlow(Hub().Network()).Execute()), TN::Network::SceneResultCode::Success);
        EXPECT_TRUE(AddRemoteCatalogue());
    }
    ~SceneGroupsTest() override
    {
        MasterTables::ResetAll();
        engine::assets::AssetStore::Shared().Reset();
    }

    // What a group needs before it is loaded (its scene argument), by name.
    std::function<void()> Preparation(const std::string& group)
    {
        static const std::map<std::string, std::string> kTrainingAssets = {
            {"TrainingDance", "1"}, {"TrainingWaterfall", "2"}, {"TrainingRopeJump", "3"},
            {"TrainingMusicalScale", "4"}, {"TrainingEtiquette", "5"}};
        if (group == "Adv")
            return [this] { Hub().SetSceneArgument(AdvSceneController::SceneArgument{TN::Data::StoryType::Main, 1}); };
        if (group == "LivePlay")
            return [this] {
                const auto row = LivesMaster::Instance().GetItem(1);
                LivePlay::SceneArgument argument;
                argument.liveId = 1;
                argument.assetAddressName = {row.AssetLyricsName, row.AssetImageName, row.AssetCutinName,
                                             row.AssetScoreName, row.AssetMusicName};
                Hub().SetSceneArgument(argument);
            };
        if (group == "TrainingResult")
            return [this] {
                TrainingResultSceneArgument argument;
                argument.id = 1;
                argument.useDokidoki = 1;
                argument.score = 10;
                argument.scorePercentage = 100;
                Hub().SetSceneArgument(argument);
            };
        if (auto it = kTrainingAssets.find(group); it != kTrainingAssets.end())
            return [this, group, id = std::stoi(it->second)] {
                MiniGameSceneArgument argument;
                argument.id = id;
                argument.useDokidoki = 1;
                argument.assetAddress = group;
                argument.numberOfPlays = 1;
                Hub().SetSceneArgument(argument);
            };
        return [] {};
    }

    bool MainSceneLoaded(const std::string& group)
    {
        for (const auto& g : Loader().InternalConfig().Groups())
            if (g.name == group && !g.sceneRefs.empty())
                return Eng().GetSceneManager().GetSceneByPath(g.sceneRefs.front().path) != nullptr;
        return false;
    }

    // Loads the group as a screen of the game does; empty when it came up.
    std::string LoadOnce(const std::string& group)
    {
        Preparation(group)();
        log_.Clear();
        const size_t windowsBefore = windows.shown.size();
        if (!Loader().LoadCheck(group)) return "the change was refused";
        // The debug menu does not fade in, so the changes to it do not fade out.
        Common::LoadScene(group, group != "DebugMenu", true);
        if (!RunUntil([&] { return Loader().CurrentGroupName() == group && !Hub().LoadingSceneGroup(); }, 3000))
            return "the group did not finish loading";
        if (!RunUntil([&] { return !TopScreenLayer::ScreenIsFading() && !Hub().IsEnableTouchBlock(); }, 3000))
            return "the screen did not fade in or kept touches blocked";
        Frames(30);
        if (windows.shown.size() != windowsBefore) return "an error window came up: " + windows.shown.back().content;
        for (const auto& e : log_.Entries())
            if (e.level == engine::LogLevel::Error) return "an error was logged: " + e.message;
        // What the screen animates comes from the game's shipped controllers,
        // which the animation content check walks.
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            for (auto* animator : scene->FindComponents<engine::Animator>(true))
                if (animator->Controller() && !engine::ShippedController::Of(animator->Controller()))
                    return "the animator of '" + animator->Owner()->Name() + "' plays a controller the game does not ship";
        return {};
    }
};

TEST_F(SceneGroupsTest, EveryGroupOfTheTableComesUp)
{
    const auto& config = Loader().config;
    for (const auto& name : kGroupsTheGameLoads)
        EXPECT_TRUE(config.ContainsGroup(name)) << name << " is not in the table";
    EXPECT_EQ(config.ContainsGroup("DebugMenu"), kDebugTools);

    // The walk: the table's own groups, then those the training select
    // registers; the logo last, since it starts the run afresh.
    std::vector<std::string> walk;
    for (const auto& group : config.Groups())
        if (group.name != "Logo" && group.name != "Title") walk.push_back(group.name);
    walk.push_back("Title");
    walk.push_back("Logo");
    std::set<std::string> visited;
    for (size_t i = 0; i < walk.size(); ++i) {
        const std::string group = walk[i];
        if (!visited.insert(group).second) continue;
        SCOPED_TRACE(group);
        // Two groups of one main scene (the registration and the profile)
        // are never one screen's next: the game goes through others between.
        if (MainSceneLoaded(group)) {
            EXPECT_EQ(LoadOnce(group == "Home" ? "TrainingSelect" : "Home"), "");
        }
        EXPECT_EQ(LoadOnce(group), "");
        if (group == "TrainingSelect")  // the games, registered at run time, before the title
            for (const auto& g : Loader().InternalConfig().Groups())
                if (!config.ContainsGroup(g.name) && g.name.starts_with("Training"))
                    walk.insert(walk.end() - 2, g.name);
    }
}

}  // namespace
