/*
 * Builds an engine for each test, loads the test scene on first use and prints the captured log
 * after a failure.
 */
#include "support/EngineFixture.h"

namespace tn_test {

EngineTest::EngineTest() : engine_(std::make_unique<engine::Engine>()) {}

EngineTest::~EngineTest()
{
    // Destroyed before the log is read, so that messages from the engine's shutdown are printed
    // too.
    engine_.reset();
    if (HasFailure()) {
        for (auto& e : log_.Entries())
            std::fprintf(stderr, "  log [%s] %s\n", std::string(engine::ToString(e.level)).c_str(), e.message.c_str());
    }
}

engine::Scene& EngineTest::TestScene()
{
    if (!scene_) {
        auto& scenes = engine_->GetSceneManager();
        if (!scenes.IsRegistered("Assets/Scenes/Test/Test.unity"))
            scenes.Register("Assets/Scenes/Test/Test.unity", [](engine::Scene&) {});
        scene_ = scenes.LoadScene("Assets/Scenes/Test/Test.unity");
    }
    return *scene_;
}

engine::SceneObject* EngineTest::NewObject(const std::string& name) { return TestScene().CreateObject(name); }

}  // namespace tn_test
