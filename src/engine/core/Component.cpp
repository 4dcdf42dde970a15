/*
 * Runs a component's lifecycle hooks and keeps the flags that decide which are due. SetEnabled and
 * the Call methods pass each hook through one guard, which logs an exception instead of letting it
 * break the frame. Awake and Start run at most once, while OnEnable and OnDisable alternate
 * through onEnableCalled_.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

template <typename F>
void Guarded(Component* c, const char* hook, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("exception in {} of {} on '{}': {}", hook, ReadableTypeName(typeid(*c)),
                   c->Owner() ? c->Owner()->Name() : "", e.what());
    } catch (...) {
        Log::Error("unknown exception in {} of {}", hook, ReadableTypeName(typeid(*c)));
    }
}

}  // namespace

void Component::SetEnabled(bool enabled)
{
    if (enabled == enabled_) return;
    enabled_ = enabled;
    detail::HierarchyChanged();
    if (!owner_ || !owner_->IsActiveInHierarchy() || IsDestroying()) return;
    // During a build, enabling only queues the owner, whose activation runs when the outermost
    // build ends. Disabling still calls OnDisable at once if OnEnable has run.
    if (auto* e = Engine::Current(); e && e->IsBuilding()) {
        e->DeferActivation(owner_);
        if (!enabled && onEnableCalled_) CallOnDisable();
        return;
    }
    if (enabled) {
        CallAwake();
        if (!onEnableCalled_) CallOnEnable();
    } else if (onEnableCalled_) {
        CallOnDisable();
    }
}

bool Component::IsActiveAndEnabled() const
{
    return enabled_ && owner_ && owner_->IsActiveInHierarchy() && !IsDestroying();
}

void Component::CallAwake()
{
    if (awoken_) return;
    // Set before the hook, so an Awake that throws or leads back here is not run again.
    awoken_ = true;
    detail::HierarchyChanged();
    Guarded(this, "Awake", [&] { Awake(); });
}

void Component::CallOnEnable()
{
    onEnableCalled_ = true;
    Guarded(this, "OnEnable", [&] { OnEnable(); });
    // Disabling and enabling again before the next frame queues Start only once; Engine::RunStarts
    // clears the flag if the component is inactive by then.
    if (!started_ && !startQueued_) {
        if (auto* e = Engine::Current()) {
            startQueued_ = true;
            e->QueueStart(this);
        }
    }
}

void Component::CallStart()
{
    startQueued_ = false;
    if (started_) return;
    started_ = true;
    Guarded(this, "Start", [&] { Start(); });
}

void Component::CallUpdate() { Guarded(this, "Update", [&] { Update(); }); }
void Component::CallLateUpdate() { Guarded(this, "LateUpdate", [&] { LateUpdate(); }); }

void Component::CallOnDisable()
{
    onEnableCalled_ = false;
    Guarded(this, "OnDisable", [&] { OnDisable(); });
}

void Component::CallOnDestroy() { Guarded(this, "OnDestroy", [&] { OnDestroy(); }); }

void Component::CallOnApplicationPause(bool paused)
{
    Guarded(this, "OnApplicationPause", [&] { OnApplicationPause(paused); });
}

}  // namespace engine
