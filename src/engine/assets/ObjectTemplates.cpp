/*
 * Maps keys to builder functions and turns a key into a live object tree. Both Instantiate
 * overloads end in Build, which finds the builder, picks an engine, opens a build scope, creates
 * the root and hands it to the builder. An unknown key, a missing scene or a std::exception thrown
 * while building is logged and gives nullptr, so callers must check the result.
 */
#include "engine/assets/ObjectTemplates.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace engine::assets {
namespace {

std::string RootName(std::string_view key)
{
    // "Dialogs/SystemWindow" gives "SystemWindow"; a key without a slash is used whole, and one
    // ending in a slash gives an empty name.
    auto slash = key.find_last_of('/');
    return std::string(slash == std::string_view::npos ? key : key.substr(slash + 1));
}

}  // namespace

ObjectTemplates& ObjectTemplates::Shared()
{
    static ObjectTemplates shared;
    return shared;
}

void ObjectTemplates::Register(std::string key, Builder builder)
{
    if (builders_.count(key)) Log::Warning("object template '{}' registered again; the new builder replaces it", key);
    builders_[std::move(key)] = std::move(builder);
}

bool ObjectTemplates::Contains(std::string_view key) const { return builders_.find(key) != builders_.end(); }

void ObjectTemplates::Unregister(std::string_view key)
{
    if (auto it = builders_.find(key); it != builders_.end()) builders_.erase(it);
}

void ObjectTemplates::Clear() { builders_.clear(); }

SceneObject* ObjectTemplates::Instantiate(std::string_view key, SceneObject& parent) const
{
    return Build(key, parent.GetScene(), &parent);
}

SceneObject* ObjectTemplates::Instantiate(std::string_view key, Scene& scene) const
{
    return Build(key, &scene, nullptr);
}

SceneObject* ObjectTemplates::Build(std::string_view key, Scene* scene, SceneObject* parent) const
{
    auto it = builders_.find(key);
    if (it == builders_.end()) {
        Log::Error("no object template '{}'", key);
        return nullptr;
    }
    // The scene's own engine comes first; the current one only stands in when the scene has none.
    auto* engine = scene && scene->GetEngine() ? scene->GetEngine() : Engine::Current();
    if (!engine || !scene) {
        Log::Error("object template '{}': no scene to build in", key);
        return nullptr;
    }
    SceneObject* root = nullptr;
    // Declared outside the try so the scope is still open while the catch block destroys the tree.
    BuildScope build(*engine);
    try {
        root = parent ? parent->CreateChild(RootName(key)) : scene->CreateObject(RootName(key));
        it->second(*root);
    } catch (const std::exception& e) {
        // Marked before the build ends, so no hook runs on the half-built tree.
        Log::Error("object template '{}' failed to build: {}", key, e.what());
        Destroy(root);
        return nullptr;
    }
    return root;
}

void ObjectTemplates::ReleaseInstance(SceneObject* instance) { Destroy(instance); }

}  // namespace engine::assets
