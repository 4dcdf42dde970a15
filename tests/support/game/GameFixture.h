#pragma once
// GameTest: an engine with the frame's scenes registered and the hub booted,
// as the app starts it. Test scenes and groups are added with AddScene and
// AddGroup; every static of the hub and the transport is reset per test.

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"
#include "frame/SceneGroupLoader.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace tn_test {

class GameTest : public EngineTest {
protected:
    GameTest();
    ~GameTest() override;

    // Registers the frame scenes and boots the hub; the start-up then loads "Logo".
    void Boot(bool runStartup = true);
    Common& Hub() { return *Common::Instance(); }
    Utilities::SceneGroupLoader& Loader() { return *Common::Instance()->SceneGroupLoader(); }

    // An empty scene at "Assets/Scenes/Test/<name>.unity".
    static std::string ScenePath(const std::string& name);
    void AddScene(const std::string& name);
    void AddGroup(const std::string& group, const std::vector<std::string>& sceneNames);
    std::vector<std::string> LoadedSceneNames();
    // Steps until no group load runs and the fade is clear (or covered when
    // the new screen does not fade in).
    bool SettleLoads(int maxFrames = 600);

    // The test's own data folder (save files, caches).
    TempDir dataDir_;
    // Silent sound output that follows the engine's frames.
    engine::audio::AudioSystem audio_;
};

}  // namespace tn_test
