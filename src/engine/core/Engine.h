#pragma once
// Engine: the frame loop and the services every scene uses.
//
// The loop owns time: it is handed the delta of each frame (a ManualClock in
// tests and headless runs). One frame, in this order:
//   1. time advances; OnFrameBegin (input queued before the frame); the HTTP
//      client's poll (finished exchanges resume their tasks)
//   2. Start of components enabled since the last frame
//   3. Update of every active component (by UpdateOrder, then scene and tree order)
//   4. the scheduler resumes the tasks whose waits are over; the physics
//      world sends its trigger enters and exits
//   5. LateUpdate
//   6. the end-of-frame waits
//   7. OnFrameEnd (sound, drawing)
//   8. the deferred destructions are carried out
//
//   engine::Engine engine;                 // manual clock
//   engine.StepFrames(60);                 // one second at 60 frames a second
//   engine.RunUntil([&] { return done; }, 600);

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Scheduler.h"
#include "engine/time/Time.h"

namespace engine {

class SceneManager;
class SceneObject;
class Component;
namespace input {
class InputSystem;
}
namespace net {
class HttpClient;
}
namespace nav {
class PhysicsWorld;
}

class Engine {
public:
    static constexpr double kDefaultDelta = 1.0 / 60.0;

    // With no clock, a ManualClock that each Step advances by its delta.
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; nullptr when none exists.
    static Engine* Current();

    /* SERVICES */
    Time& GetTime() { return time_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    SceneManager& GetSceneManager() { return *scenes_; }
    input::InputSystem& GetInput() { return *input_; }
    net::HttpClient& GetHttp() { return *http_; }
    nav::PhysicsWorld& GetPhysics() { return *physics_; }
    Clock& GetClock() { return *clock_; }
    // The manual clock when the engine runs on one, else nullptr.
    ManualClock* GetManualClock() { return manualClock_; }

    /* FRAMES */
    void Step(double delta = kDefaultDelta);
    void StepFrames(int frames, double delta = kDefaultDelta);
    // Steps until the predicate holds (tested before each frame); false when
    // `maxFrames` frames passed first.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames, double delta = kDefaultDelta);
    // Steps frames until `seconds` of unscaled time have passed.
    void RunFor(double seconds, double delta = kDefaultDelta);

    /* APPLICATION */
    // Tells every active component that the application is paused or resumed.
    void SetApplicationPause(bool paused);
    bool IsApplicationPaused() const { return paused_; }

    /* HOOKS FOR BACKENDS */
    Event<> OnFrameBegin;
    Event<> OnFrameEnd;

    /* LIFECYCLE (SceneObject and Component call these) */
    void QueueStart(Component* component);
    void QueueDestroy(Object* object, bool isSceneObject);
    // Builds defer every hook until the outermost build ends.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return buildDepth_ > 0; }
    void DeferActivation(SceneObject* object);
    // Carries out the deferred destructions now (the frame does this itself).
    void FlushDestroyed();

private:
    void RunStarts();
    using ComponentList = std::vector<Component*>;
    // The enabled, woken components of the active objects of the loaded scenes, in update
    // order (stable over scene, tree and component order); collected again only after the
    // hierarchy changed (detail::HierarchyVersion). A frame holds the list it walks, so a
    // change during the walk leaves it whole.
    std::shared_ptr<const ComponentList> ActiveComponents();
    ComponentList CollectActiveComponents() const;
    // Calls hook on each component of list that has started and is still alive, active and enabled.
    template <typename Hook>
    void ForEachStarted(const std::shared_ptr<const ComponentList>& list, Hook hook);

    std::unique_ptr<Clock> clock_;
    ManualClock* manualClock_ = nullptr;
    Time time_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<input::InputSystem> input_;
    std::unique_ptr<net::HttpClient> http_;
    std::unique_ptr<nav::PhysicsWorld> physics_;
    std::vector<Ref<Component>> pendingStarts_;
    struct Doomed {
        ObjectId id;
        Object* object;
        bool isSceneObject;
    };
    std::vector<Doomed> destroyQueue_;
    int buildDepth_ = 0;
    std::vector<Ref<SceneObject>> deferredActivations_;
    bool paused_ = false;
    Engine* previous_ = nullptr;
    std::shared_ptr<const ComponentList> active_;
    std::uint64_t activeVersion_ = 0;
};

// Opens a build for its lifetime (see SceneObject.h).
class BuildScope {
public:
    explicit BuildScope(Engine& engine) : engine_(engine) { engine_.BeginBuild(); }
    ~BuildScope() { engine_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    Engine& engine_;
};

}  // namespace engine
