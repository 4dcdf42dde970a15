/*
 * Gives a test a fresh hub, server layer and application paths, then boots the game scenes on the
 * fixture's engine. The constructor resets the shared statics and points the data path at the
 * test's own folder; Boot must follow before Hub() or Loader() is used, since both dereference the
 * hub's instance.
 */
#include "support/game/GameFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "savedata/SaveDataLoaders.h"
#include "server/Server.h"

namespace tn_test {

GameTest::GameTest()
{
    engine::assets::AssetStore::Shared().Reset();  // each boot adds the shipped catalogues afresh
    Common::Init();
    TN::Network::Server::Init();
    LoginSaveDataLoader::Init();
    TN::Network::Server::SetLastResponse(engine::DateTime::MinValue(), 0);
    engine::Application::Reset();
    engine::Application::SetDataPath(dataDir_.Path());
    engine::Application::SetContentPath(TN_BINARY_DIR "/content");
}

GameTest::~GameTest()
{
    // Left to the base class, the engine would outlive audio_, dataDir_ and the resets below.
    engine_.reset();
    Common::Init();
    LoginSaveDataLoader::Init();
    engine::Application::Reset();
}

void GameTest::Boot(bool runStartup)
{
    auto& scenes = Eng().GetSceneManager();
    Frame::FrameSceneOptions options;
    options.contentDir = TN_BINARY_DIR "/content";
    Frame::RegisterGameScenes(scenes, options);
    // A failed ASSERT leaves only Boot; the calling test runs on unless it checks for the failure.
    ASSERT_TRUE(Frame::LoadKeyMaterial(TN_BINARY_DIR "/content/keys"));
    if (runStartup) {
        ASSERT_TRUE(Frame::Boot(Eng()));
    } else {
        Common::Init();
        TN::Network::Server::Init();
        ASSERT_NE(scenes.LoadScene(Frame::kCommonScenePath), nullptr);
    }
    ASSERT_NE(Common::Instance(), nullptr);
}

std::string GameTest::ScenePath(const std::string& name) { return "Assets/Scenes/Test/" + name + ".unity"; }

void GameTest::AddScene(const std::string& name)
{
    // The name is captured by value because the callback can run long after AddScene has returned.
    Eng().GetSceneManager().Register(ScenePath(name), [name](engine::Scene& scene) { scene.CreateObject(name + "Root"); });
}

void GameTest::AddGroup(const std::string& group, const std::vector<std::string>& sceneNames)
{
    Utilities::SceneGroup g{group, {}};
    for (auto& n : sceneNames) g.sceneRefs.push_back({ScenePath(n), "", false});
    Loader().AddGroup(g);
}

std::vector<std::string> GameTest::LoadedSceneNames()
{
    std::vector<std::string> names;
    for (auto* s : Eng().GetSceneManager().LoadedScenes()) names.push_back(s->Name());
    return names;
}

bool GameTest::SettleLoads(int maxFrames)
{
    // Both must hold, the loader idle and the hub without a group in loading; either alone does
    // not end the wait.
    return RunUntil([&] { return Loader().State() == Utilities::SceneGroupLoader::LoadState::Wait && !Hub().LoadingSceneGroup(); },
                    maxFrames);
}

}  // namespace tn_test
