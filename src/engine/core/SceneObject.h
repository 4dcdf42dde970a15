#pragma once
// SceneObject: a named node of a scene with a transform, children and
// components.
//
// The lifecycle order, written down once (the propagate functions of
// SceneObject.cpp follow it, and tests/engine/CoreTest.cpp checks it):
//  - A component added to an object that is active in the hierarchy gets
//    Awake, then OnEnable when it is enabled. Added to an inactive object, it
//    waits until the object becomes active.
//  - Activating an object goes top-down over the part of the subtree that
//    becomes active: for each object, for each of its components in order,
//    Awake (the first time only) and then OnEnable (when enabled).
//  - Start runs once, before the component's first Update: at the start of
//    the next frame step after the component was enabled, after the whole
//    subtree is awake.
//  - Deactivating goes children-first: OnDisable of each enabled component.
//  - Destroy is deferred to the end of the frame. Then, children-first:
//    OnDisable (when it was active and enabled), OnDestroy (when it was
//    awoken), its tasks are cancelled, and it is freed. Ref<T> reads empty
//    from then on.
//  - Inside a build (a scene's builder or an instantiated template), no hook
//    runs until the build ends; then the rules above run over what was built,
//    so references wired by the builder are set before Awake.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;

struct Transform {
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
};

class SceneObject final : public Object {
public:
    SceneObject(std::string name, Scene* scene);
    ~SceneObject() override;

    /* NAME AND TAGS */
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /* TREE */
    Scene* GetScene() const { return scene_; }
    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Creates an active child at the end of the children.
    SceneObject* CreateChild(std::string name);
    // Moves this object under `parent` (nullptr: a root of its scene), last
    // among the parent's children. Moving under itself or a descendant is refused.
    bool SetParent(SceneObject* parent);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A descendant by name, or a path of names separated by "/".
    SceneObject* Find(std::string_view path) const;
    // This object or any descendant with that name, depth first.
    SceneObject* FindDeep(std::string_view name);
    bool IsChildOf(const SceneObject* ancestor) const;

    /* ACTIVE STATE */
    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const;
    void SetActive(bool active);

    /* TRANSFORM */
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    Quat WorldRotation() const;
    Vec3 LocalToWorld(Vec3 local) const;

    /* COMPONENTS */
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_copy_constructible_v<T>)
            // A T whose fields cannot be copied stops here: give it `T(const T&) = delete;`.
            raw->copier_ = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const
    {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !IsActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !IsActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const
    {
        for (auto* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class SubtreeCopier;

    void Attach(std::unique_ptr<Component> component);
    void PropagateActivate();
    void PropagateDeactivate();
    void PropagateDestroy();
    void CollectActive(std::vector<Component*>& out) const;
    std::unique_ptr<SceneObject> Detach();
    void SetSceneRecursive(Scene* scene);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Asks for the object (with its subtree) or the component to be destroyed at
// the end of the frame. Safe to call twice and with nullptr.
void Destroy(SceneObject* object);
void Destroy(Component* component);

template <typename T>
T* Component::GetComponent() const
{
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
