/*
 * Tests changes between named scene groups, first on the loader alone and then through the Common
 * helpers that add the fade, the touch block and the menu layer. A load is started by one call and
 * finishes over later frames, so the tests check some things straight after the call and the rest
 * once the load has settled. The last two tests cover the ordering of overlay cameras and scenes
 * that load by catalogue address.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"
#include "frame/UniversalStackToMainCamera.h"
#include "support/game/GameFixture.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"

using tn_test::GameTest;
using Utilities::SceneGroupLoader;

namespace {

class SceneGroupLoaderTest : public GameTest {
protected:
    // The two groups overlap in B, so a change from AB to BC has one scene to drop, one to keep
    // and one to load.
    void SetUp() override
    {
        Boot(false);
        for (auto n : {"A", "B", "C"}) AddScene(n);
        AddGroup("AB", {"A", "B"});
        AddGroup("BC", {"B", "C"});
    }
    // A failed assertion here leaves only this helper, so the calling test still runs its next
    // lines.
    void LoadAndSettle(const std::string& group)
    {
        Loader().Load(group);
        ASSERT_TRUE(SettleLoads());
    }
};

}  // namespace

TEST_F(SceneGroupLoaderTest, AdmissionCheckRefusals)
{
    AddGroup("Empty", {});
    LoadAndSettle("AB");
    // The refusals are, in order, the group that is already current, an empty name, a name that
    // was not registered and a registered group without scenes. BC is admitted because it is
    // known, has scenes and is not current.
    struct Case {
        const char* name;
        bool admitted;
    } cases[] = {{"AB", false}, {"", false}, {"Nowhere", false}, {"Empty", false}, {"BC", true}};
    for (auto c : cases) EXPECT_EQ(Loader().LoadCheck(c.name), c.admitted) << c.name;
    Loader().Load("BC");
    EXPECT_EQ(Loader().State(), SceneGroupLoader::LoadState::Loading);
    EXPECT_FALSE(Loader().LoadCheck("AB"));  // a load runs
    // This request is dropped rather than queued or swapped in: the name being loaded stays BC.
    Loader().Load("AB");
    EXPECT_EQ(Loader().LoadingName(), "BC");
}

TEST_F(SceneGroupLoaderTest, GroupChangeKeepsSharedScenesAndPersistentOnes)
{
    LoadAndSettle("AB");
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Common", "A", "B"}));
    EXPECT_EQ(Eng().GetSceneManager().ActiveScene()->Name(), "A");
    // The reference turns false once its object is destroyed. If B were unloaded and loaded again,
    // a new BRoot would exist but this reference would be empty, which a comparison of scene names
    // alone could not show.
    engine::Ref<engine::SceneObject> bRoot(Eng().GetSceneManager().GetSceneByName("B")->Find("BRoot"));
    LoadAndSettle("BC");
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Common", "B", "C"}));
    EXPECT_TRUE(bRoot);  // B was not reloaded
    // The first scene listed in the group becomes the active one, even when it was kept from the
    // previous group instead of being loaded now.
    EXPECT_EQ(Eng().GetSceneManager().ActiveScene()->Name(), "B");
    EXPECT_EQ(Loader().CurrentGroupName(), "BC");
}

TEST_F(SceneGroupLoaderTest, EventsComeInOrderAndCompletedSeesThePreviousGroup)
{
    LoadAndSettle("AB");
    std::vector<std::string> trace;
    Loader().OnLoadMethod.Add([&] { trace.push_back("OnLoadMethod"); });
    // The name is captured by value because the parameter is gone once record returns, while trace
    // is captured by reference so that all the handlers write to one list.
    auto record = [&](const char* name) {
        return [&, name](const std::string& current, const std::string& loading) {
            trace.push_back(std::string(name) + "(" + current + "," + loading + ")");
        };
    };
    Loader().Loading.Add(record("Loading"));
    Loader().Loaded.Add(record("Loaded"));
    Loader().ActiveSceneSet.Add(record("ActiveSceneSet"));
    // Completed runs in between two states: the loader is already back in Wait, but
    // CurrentGroupName still gives the group being left. A handler that needs the new group must
    // take it from its second argument.
    Loader().Completed.Add([&](const std::string& previous, const std::string& next) {
        trace.push_back("Completed(" + previous + "," + next + ")");
        EXPECT_EQ(Loader().CurrentGroupName(), "AB");
        EXPECT_EQ(Loader().State(), SceneGroupLoader::LoadState::Wait);
    });
    Loader().Load("BC");
    EXPECT_EQ(trace, std::vector<std::string>{"OnLoadMethod"});  // synchronous
    ASSERT_TRUE(SettleLoads());
    EXPECT_EQ(trace, (std::vector<std::string>{"OnLoadMethod", "Loading(AB,BC)", "Loaded(AB,BC)",
                                               "ActiveSceneSet(AB,BC)", "Completed(AB,BC)"}));
}

TEST_F(SceneGroupLoaderTest, LaterRegistrationOfANameWinsAndRuntimeGroupsKeepThePersistentList)
{
    // This replaces the AB registered in SetUp, so the load brings in C and neither A nor B.
    AddGroup("AB", {"C"});
    LoadAndSettle("AB");
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Common", "C"}));
    LoadAndSettle("BC");
    EXPECT_NE(Eng().GetSceneManager().GetSceneByName("Common"), nullptr);
}

TEST_F(SceneGroupLoaderTest, RegisterConfigIsIgnoredWhileLoading)
{
    Loader().Load("AB");
    // The registration is dropped, not put off until the load ends, so Late is still unknown after
    // settling.
    AddGroup("Late", {"C"});
    ASSERT_TRUE(SettleLoads());
    EXPECT_FALSE(Loader().ContainsGroup("Late"));
}

TEST_F(SceneGroupLoaderTest, CommonLoadSceneFadesOutThenLoadsAndRefusesSilently)
{
    auto* fade = Hub().TopScreenLayer()->FadeInAndOut();
    // The fade and the touch block both start inside the call, before a frame has passed, so no
    // touch can slip in ahead of the load.
    Common::LoadScene("AB", true, true);
    EXPECT_EQ(fade->State(), FadeInAndOut::FadeState::Enter);
    EXPECT_TRUE(Hub().IsEnableTouchBlock());
    // A second change during the fade-out: its own fade finishes at once (the
    // screen is being covered), so it reaches the loader first and wins.
    std::vector<std::string> loads;
    Loader().Loading.Add([&](const std::string&, const std::string& group) { loads.push_back(group); });
    Common::LoadScene("BC", true, true);
    ASSERT_TRUE(RunUntil([&] { return Loader().State() == SceneGroupLoader::LoadState::Loading; }));
    EXPECT_EQ(Loader().LoadingName(), "BC");
    ASSERT_TRUE(RunUntil([&] { return !Hub().IsEnableTouchBlock() && !Hub().LoadingSceneGroup(); }));
    // The first call's fade ends after that load has completed: it is dropped,
    // not loaded in turn.
    Frames(120);
    // One entry for each load that started: a single BC shows that the AB request never reached
    // the loading stage.
    EXPECT_EQ(loads, (std::vector<std::string>{"BC"}));
    EXPECT_EQ(Loader().CurrentGroupName(), "BC");
    EXPECT_FALSE(Hub().TopScreenLayer()->TouchBlock());
    EXPECT_EQ(fade->State(), FadeInAndOut::FadeState::Loop);  // the next screen fades in itself

    // Warnings and errors are summed before the two refused calls and again after them, so a
    // message at either level would show.
    int before = log_.Count(engine::LogLevel::Warning) + log_.Count(engine::LogLevel::Error);
    Common::LoadScene("BC", true, true);  // current: nothing at all
    Common::LoadScene("Nowhere", true, true);
    EXPECT_FALSE(Hub().IsEnableTouchBlock());
    EXPECT_EQ(log_.Count(engine::LogLevel::Warning) + log_.Count(engine::LogLevel::Error), before);
}

TEST_F(SceneGroupLoaderTest, WaitForSceneReadyHidesTheMenuAtOnceAndWaitsForTheUnloads)
{
    LoadAndSettle("AB");
    Hub().MenuLayerRoot()->EnableMenuLayer();
    // Stretches the unloading of A over several frames, so a wait that ended as soon as the new
    // scenes were in would still find A.
    Eng().GetSceneManager().SetUnloadFrames(5);
    Loader().Load("BC");
    auto ready = Common::WaitForSceneReady(false, true);
    // Checked before a frame runs: the menu layer is hidden by the call itself, not when the wait
    // ends.
    EXPECT_FALSE(Hub().MenuLayerRoot()->IsMenuLayerEnabled());
    ASSERT_TRUE(RunUntil([&] { return ready.IsDone(); }));
    EXPECT_EQ(Eng().GetSceneManager().GetSceneByName("A"), nullptr);
    // No load is running now, so the wait is over within one frame, and true as the first argument
    // brings the menu layer back.
    auto withMenu = Common::WaitForSceneReady(true, false);
    Frames(1);
    EXPECT_TRUE(withMenu.IsDone());
    EXPECT_TRUE(Hub().MenuLayerRoot()->IsMenuLayerEnabled());
}

TEST_F(SceneGroupLoaderTest, FailedMainSceneIsLoggedAndReturnsToTheTitle)
{
    // The group has an entry and so gets past the admission check; the failure comes only when its
    // scene is loaded. That is why an error is logged here, unlike the silent refusal of an
    // unknown group name.
    Utilities::SceneGroup broken{"Broken", {{"Assets/Scenes/Test/Missing.unity", "", false}}};
    Loader().AddGroup(broken);
    Common::LoadScene("Broken", true, true);
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo" && !Hub().LoadingSceneGroup(); }, 1200));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Missing"));
}

TEST_F(SceneGroupLoaderTest, CameraStackSortsByDepthAndStaysStableForNearDepths)
{
    auto* main = engine::Camera::Main();
    ASSERT_NE(main, nullptr);
    std::vector<engine::Camera*> cams;
    // Several depths are less than 1 apart, such as 1.0, 1.2 and 1.5. An ordering that cut their
    // difference down to a whole number would take them for equal and could leave them unsorted.
    for (float depth : {2.0f, 1.5f, 1.0f, 0.6f, 1.2f, 0.0f}) {
        auto* object = NewObject("cam");
        auto* camera = object->AddComponent<engine::Camera>();
        camera->depth = depth;
        object->AddComponent<UniversalStackToMainCamera>();
        cams.push_back(camera);
    }
    Frames(1);  // Start registers each camera as an overlay and sorts
    auto& stack = main->CameraStack();
    ASSERT_EQ(stack.size(), 6u);
    for (size_t i = 1; i < stack.size(); ++i) EXPECT_LE(stack[i - 1]->depth, stack[i]->depth);
    EXPECT_EQ(cams[0]->RenderType(), engine::CameraRenderType::Overlay);
    // The stack is held by reference, so its size drops from 6 to 5 once the destroyed camera has
    // left it on the next frame.
    engine::Destroy(cams[0]->Owner());
    Frames(1);
    EXPECT_EQ(stack.size(), 5u);
}

TEST_F(SceneGroupLoaderTest, AddressableScenesLoadThroughTheCataloguesOnly)
{
    // Both scenes are registered; only the listed one may load by its address.
    auto catalog = engine::assets::Catalog::Parse(
        R"({"version":1,"entries":[{"key":")" + ScenePath("A") + R"(","kind":"scene"}]})", "");
    ASSERT_TRUE(catalog);
    engine::assets::AssetStore::Shared().AddCatalog(*catalog);
    // The true in the scene entry asks for loading by address, which needs a catalogue entry; the
    // Broken group above passes false there.
    Loader().AddGroup({"Listed", {{ScenePath("A"), "", true}}});
    Loader().AddGroup({"Unlisted", {{ScenePath("C"), "", true}}});

    LoadAndSettle("Listed");
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Common", "A"}));
    EXPECT_EQ(Eng().GetSceneManager().ActiveScene()->Name(), "A");

    LoadAndSettle("Unlisted");
    // A is gone although C could not take its place, so only the persistent scene is left. The
    // return to the title seen after Common::LoadScene does not happen when the loader is called
    // directly.
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Common"}));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, ScenePath("C")));
    EXPECT_EQ(Loader().CurrentGroupName(), "Unlisted");  // the load ends; the failure is logged
}
