/*
 * Drives the frame loop and owns the services that scenes use. Step moves time on, then runs
 * starts, updates, tasks, physics and late updates in a fixed order, and frees destroyed objects
 * at the very end. Hooks may change the hierarchy at any point, so walks go over a shared snapshot
 * of the active components, and queues are moved out before they are processed. Starts and
 * deferred activations are held as Refs, which turn up empty if their target has died.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/Physics.h"
#include "engine/net/Http.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Task.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock))
{
    if (!clock_) {
        auto manual = std::make_unique<ManualClock>();
        manualClock_ = manual.get();
        clock_ = std::move(manual);
    }
    scheduler_ = std::make_unique<Scheduler>(time_);
    scenes_ = std::make_unique<SceneManager>(*this);
    input_ = std::make_unique<input::InputSystem>();
    http_ = std::make_unique<net::HttpClient>();
    physics_ = std::make_unique<nav::PhysicsWorld>();
    previous_ = g_engine;
    g_engine = this;
    Scheduler::SetCurrent(scheduler_.get());
}

Engine::~Engine()
{
    // Scenes unload while the services still exist and this engine is still current, so the hooks
    // run by the unloading can use both.
    scenes_->UnloadAllNow();
    // Forgotten tasks still waiting would never be resumed again.
    DestroyDetachedTasks();
    scenes_.reset();
    physics_.reset();
    http_.reset();
    if (g_engine == this) {
        g_engine = previous_;
        Scheduler::SetCurrent(previous_ ? &previous_->GetScheduler() : nullptr);
    }
}

Engine* Engine::Current() { return g_engine; }

void Engine::Step(double delta)
{
    // Only the engine's own clock is moved here; a clock passed to the constructor runs by itself
    // and is just read.
    if (manualClock_) manualClock_->Advance(delta);
    time_.BeginFrame(delta, clock_->Now());
    input_->BeginFrame(time_.RealtimeSinceStartup());
    OnFrameBegin.Invoke();
    http_->Poll();

    RunStarts();

    ForEachStarted(ActiveComponents(), [](Component* c) { c->CallUpdate(); });

    scheduler_->RunUpdate();
    physics_->Step();

    // The list is fetched again, so components that became active during Update or in a resumed
    // task are included if they have started.
    ForEachStarted(ActiveComponents(), [](Component* c) { c->CallLateUpdate(); });

    scheduler_->RunEndOfFrame();
    OnFrameEnd.Invoke();
    FlushDestroyed();
}

void Engine::StepFrames(int frames, double delta)
{
    for (int i = 0; i < frames; ++i) Step(delta);
}

bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames, double delta)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Step(delta);
    }
    // A last test after the final frame, so a predicate that becomes true in frame maxFrames still
    // counts.
    return predicate();
}

void Engine::RunFor(double seconds, double delta)
{
    // The small margin absorbs rounding: 60 steps of 1/60 may add up to just under 1.0, and
    // RunFor(1.0) would then run a 61st frame.
    double end = time_.UnscaledTimeSinceStart() + seconds - 1e-9;
    while (time_.UnscaledTimeSinceStart() < end) Step(delta);
}

void Engine::SetApplicationPause(bool paused)
{
    paused_ = paused;
    const auto components = ActiveComponents();
    for (auto* c : *components)
        if (Object::IsAlive(c->Id())) c->CallOnApplicationPause(paused);
}

void Engine::QueueStart(Component* component) { pendingStarts_.emplace_back(component); }

void Engine::RunStarts()
{
    // Moved out first, so a component enabled by a Start hook lands in the fresh queue and starts
    // next frame.
    auto pending = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& ref : pending) {
        auto* c = ref.Get();
        if (!c) continue;
        if (c->IsActiveAndEnabled()) {
            c->CallStart();
        } else {
            c->startQueued_ = false;  // queued again by its next OnEnable
        }
    }
}

std::shared_ptr<const Engine::ComponentList> Engine::ActiveComponents()
{
    const std::uint64_t version = detail::HierarchyVersion();
    if (!active_ || version != activeVersion_) {
        active_ = std::make_shared<const ComponentList>(CollectActiveComponents());
        activeVersion_ = version;
    }
    return active_;
}

template <typename Hook>
void Engine::ForEachStarted(const std::shared_ptr<const ComponentList>& list, Hook hook)
{
    for (auto* c : *list) {
        // While nothing has changed since the list was collected, every entry is alive,
        // enabled and active (that is how it was collected); after a change, ask each.
        const bool unchanged = detail::HierarchyVersion() == activeVersion_ && list == active_;
        // Even in an unchanged list started_ is tested, since a component joins the list once
        // woken, which can be before its Start.
        if (unchanged ? c->started_ : Object::IsAlive(c->Id()) && c->started_ && c->IsActiveAndEnabled()) hook(c);
    }
}

Engine::ComponentList Engine::CollectActiveComponents() const
{
    std::vector<Component*> out;
    for (auto* scene : scenes_->LoadedScenes())
        for (auto& root : scene->Roots()) root->CollectActive(out);
    // The sort must be stable to keep scene and tree order among equals: A(0), B(5), C(0) becomes
    // A, C, B.
    std::stable_sort(out.begin(), out.end(),
                     [](const Component* a, const Component* b) { return a->UpdateOrder() < b->UpdateOrder(); });
    return out;
}

void Engine::QueueDestroy(Object* object, bool isSceneObject)
{
    destroyQueue_.push_back({object->Id(), object, isSceneObject});
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild()
{
    if (buildDepth_ == 0) return;
    // Nested builds only count down. With a depth of 2, the first EndBuild leaves 1 and returns;
    // the second reaches 0 and activates.
    if (--buildDepth_ > 0) return;
    auto deferred = std::move(deferredActivations_);
    deferredActivations_.clear();
    for (auto& ref : deferred)
        if (auto* o = ref.Get()) o->PropagateActivate();
}

void Engine::DeferActivation(SceneObject* object)
{
    Ref<SceneObject> ref(object);
    // An object may be deferred by several of its components but is activated once, in the order
    // of first request.
    if (std::find(deferredActivations_.begin(), deferredActivations_.end(), ref) == deferredActivations_.end())
        deferredActivations_.push_back(ref);
}

void Engine::FlushDestroyed()
{
    // Destroy hooks can queue further objects, so this repeats until a pass adds none.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& doomed : queue) {
            // An object queued twice, or already freed along with its parent, is skipped by its id
            // before the stored pointer is used.
            if (!Object::IsAlive(doomed.id)) continue;
            if (doomed.isSceneObject) {
                auto* object = static_cast<SceneObject*>(doomed.object);
                object->PropagateDestroy();
                if (!Object::IsAlive(doomed.id)) continue;
                auto owned = object->Detach();
                owned.reset();
            } else {
                auto* c = static_cast<Component*>(doomed.object);
                // Teardown mirrors what was set up: OnDisable only after OnEnable, OnDestroy only
                // after Awake. Tasks are cancelled before the component is freed.
                if (c->onEnableCalled_) c->CallOnDisable();
                if (c->awoken_) c->CallOnDestroy();
                c->tasks_.CancelAll();
                if (!Object::IsAlive(doomed.id)) continue;
                if (auto* owner = c->owner_) {
                    auto& list = owner->components_;
                    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
                    if (it != list.end()) {
                        // Ownership is taken out before the erase, so the destructor runs at the
                        // end of this block, when the owner's list no longer contains the
                        // component.
                        auto owned = std::move(*it);
                        list.erase(it);
                    }
                }
            }
        }
    }
}

}  // namespace engine
