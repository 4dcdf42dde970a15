#pragma once
// Component: behaviour attached to a SceneObject. The engine calls the hooks
// in the order SceneObject.h writes down. Long steps are tasks; a task
// spawned with Spawn() belongs to the component and is cancelled when the
// component is destroyed (its scopes close, its waits let go).
//
// A component is copied with its copy constructor when its object's subtree
// is copied (Instantiate.h): fields as they are, events without handlers, no
// tasks, not yet awoken. AddComponent<T> notes how to copy a T when T can be
// copied; a component whose fields cannot be (a container of unique_ptr, for
// one) says so with `T(const T&) = delete;`.

#include <memory>

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScope.h"

namespace engine {

class SceneObject;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;
    // The fields of `other`; no owner, hooks not run, no tasks.
    Component(const Component& other) : Object(other), enabled_(other.enabled_), copier_(other.copier_) {}
    Component& operator=(const Component&) = delete;

    // A copy made with the most derived type's copy constructor; nullptr
    // when that type cannot be copied.
    std::unique_ptr<Component> Copy() const { return copier_ ? copier_(*this) : nullptr; }

    /* OWNER */
    SceneObject* Owner() const { return owner_; }
    // Defined in SceneObject.h.
    template <typename T>
    T* GetComponent() const;

    /* ENABLED STATE */
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /* TASKS */
    // A task in this scope never resumes once the component is gone: its
    // destruction (OnDisable, OnDestroy, then the scope) cancels the scope
    // before the component is freed. So a task spawned here, and every task
    // only such a task awaits, needs no check that `this` is still alive after
    // a wait. A task that runs outside this scope does: one that another
    // object's task or a test awaits, one forgotten, one spawned on another
    // scope. Such a task keeps `engine::Ref<T> self(this)` and checks it after
    // each wait.
    void Spawn(Task<void> task) { tasks_.Spawn(std::move(task)); }
    TaskScope& Tasks() { return tasks_; }

    // Components with a higher order update after those with a lower one.
    virtual int UpdateOrder() const { return 0; }

protected:
    /* HOOKS */
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class SubtreeCopier;
    using Copier = std::unique_ptr<Component> (*)(const Component&);

    void CallAwake();
    void CallOnEnable();
    void CallStart();
    void CallUpdate();
    void CallLateUpdate();
    void CallOnDisable();
    void CallOnDestroy();
    void CallOnApplicationPause(bool paused);

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable did not yet
    Copier copier_ = nullptr;
    TaskScope tasks_;
};

}  // namespace engine

