#pragma once
// EngineTest: a fresh engine on a manual clock for each test, with the log
// captured (and kept off the console unless a test fails).

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace tn_test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    engine::Engine& Eng() { return *engine_; }
    // A loaded, empty scene for objects of the test.
    engine::Scene& TestScene();
    engine::SceneObject* NewObject(const std::string& name = "Object");
    void Frames(int n = 1) { engine_->StepFrames(n); }
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 600)
    {
        return engine_->RunUntil(predicate, maxFrames);
    }

    engine::LogCapture log_;
    std::unique_ptr<engine::Engine> engine_;

private:
    engine::Scene* scene_ = nullptr;
};

}  // namespace tn_test

namespace tn_test {

// Runs a coroutine lambda whose closure must outlive the call: the closure is
// kept in this task's frame. (An immediately invoked lambda coroutine would
// read its captures from a destroyed temporary.)
template <typename F>
auto Go(F f) -> decltype(f())
{
    co_return co_await f();
}

}  // namespace tn_test
