#pragma once
// Instantiate: a copy of an object and its subtree, placed as the last child
// of a parent or as a new root of a scene (a template row copied into a list,
// a tab copied into its group).
//
//   auto* row = engine::Instantiate(*templateRow, *listContent);
//   auto* cell = engine::Instantiate(*templateCell, *listContent);  // the copy's cell
//
// What the copy holds:
//  - every object of the subtree with its name, tag, layer, active flag and
//    local transform, children in the same order;
//  - every component, made by its copy constructor (Component.h): its fields
//    as they are, its events without handlers, no tasks;
//  - every Ref<T> of the copies that names an object or component inside the
//    copied subtree now names that one's copy; a Ref to anything outside keeps
//    naming it. Raw pointers are copied unchanged, and a copied callback
//    (std::function) still calls what it captured: components keep such
//    things as runtime state, made again in their hooks.
// The copy is made inside a build (SceneObject.h), so no hook runs until it
// is whole and wired; then, where it is active in the hierarchy, Awake and
// OnEnable run top-down and Start before its first Update, as for a built
// object. Components that subscribe to events do so again in those hooks.
// Objects and components already asked to be destroyed are left out.
//
// When a component of the subtree cannot be copied (its type has no copy
// constructor), nothing is made: the call logs an error naming the type and
// returns nullptr.

#include <concepts>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Scene;

// A copy of `original` as the last child of `parent`; nullptr on failure.
// `parent` may lie inside the copied subtree (the copy is taken first).
SceneObject* Instantiate(const SceneObject& original, SceneObject& parent);
// A copy of `original` as the last root of `scene`; nullptr on failure.
SceneObject* Instantiate(const SceneObject& original, Scene& scene);

namespace detail {
Component* InstantiateComponent(const Component& original, Scene* scene, SceneObject* parent);
}

// Copies the subtree of `original`'s object and returns the copy of
// `original`; nullptr on failure or when it has no object.
template <std::derived_from<Component> T>
T* Instantiate(const T& original, SceneObject& parent)
{
    return static_cast<T*>(detail::InstantiateComponent(original, nullptr, &parent));
}
template <std::derived_from<Component> T>
T* Instantiate(const T& original, Scene& scene)
{
    return static_cast<T*>(detail::InstantiateComponent(original, &scene, nullptr));
}

}  // namespace engine
