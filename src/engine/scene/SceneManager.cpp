/*
 * Keeps a list of builders and a list of the scenes made from them. A load resolves the path, then
 * Build adds the Scene, runs its builder and announces it; an unload marks the scene, destroys its
 * roots, waits, then erases it. The queries go by the scene's flags, so a scene drops out of them
 * at the start of its unload, before it leaves the list.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"

namespace engine {

SceneManager::~SceneManager() { UnloadAllNow(); }

void SceneManager::Register(std::string path, Builder builder)
{
    // A path registered again gets its builder replaced in place, so paths stay unique and keep
    // their order.
    for (auto& [p, b] : builders_) {
        if (p == path) {
            b = std::move(builder);
            return;
        }
    }
    builders_.emplace_back(std::move(path), std::move(builder));
}

std::string SceneManager::ResolvePath(std::string_view pathOrName) const
{
    if (pathOrName.empty()) return {};
    for (auto& [p, b] : builders_)
        if (p == pathOrName) return p;
    // Names are tried only after every exact path; if two paths end in the same name, the one
    // registered first wins.
    for (auto& [p, b] : builders_)
        if (Scene::NameOfPath(p) == pathOrName) return p;
    return {};
}

bool SceneManager::IsRegistered(std::string_view pathOrName) const { return !ResolvePath(pathOrName).empty(); }

Scene* SceneManager::Build(const std::string& path)
{
    auto it = std::find_if(builders_.begin(), builders_.end(), [&](auto& e) { return e.first == path; });
    if (it == builders_.end()) return nullptr;
    auto scene = std::make_unique<Scene>(path, &engine_);
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    try {
        BuildScope build(engine_);
        // Set before the builder runs, so the queries already return the scene while it is being
        // built.
        raw->loaded_ = true;
        detail::HierarchyChanged();
        it->second(*raw);
    } catch (const std::exception& e) {
        Log::Error("scene '{}' failed to load: {}", path, e.what());
        raw->unloading_ = true;
        detail::HierarchyChanged();
        // Objects made before the throw are destroyed while their Scene still exists; only then is
        // it erased.
        for (auto& r : raw->roots_) Destroy(r.get());
        engine_.FlushDestroyed();
        scenes_.erase(std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == raw; }));
        return nullptr;
    }
    if (!active_) active_ = raw;
    SceneLoaded.Invoke(*raw);
    return raw;
}

Scene* SceneManager::LoadScene(std::string_view pathOrName)
{
    auto path = ResolvePath(pathOrName);
    if (path.empty()) {
        Log::Error("scene '{}' is not registered", pathOrName);
        return nullptr;
    }
    return Build(path);
}

Task<Scene*> SceneManager::LoadSceneAsync(std::string pathOrName)
{
    auto path = ResolvePath(pathOrName);
    if (path.empty()) {
        Log::Error("scene '{}' is not registered", pathOrName);
        co_return nullptr;
    }
    // The path is resolved before the wait, so an unknown scene fails without waiting.
    co_await DelayFrame(loadFrames_);
    co_return Build(path);
}

Scene* SceneManager::FindLoaded(std::string_view pathOrName) const
{
    for (auto& s : scenes_)
        if (s->IsLoaded() && s->Path() == pathOrName) return s.get();
    for (auto& s : scenes_)
        if (s->IsLoaded() && s->Name() == pathOrName) return s.get();
    return nullptr;
}

Task<bool> SceneManager::UnloadSceneAsync(std::string pathOrName)
{
    Scene* scene = FindLoaded(pathOrName);
    if (!scene) {
        Log::Warning("unload of '{}' refused: no such scene is loaded", pathOrName);
        co_return false;
    }
    // From here FindLoaded skips the scene, so a second unload cannot pick it again during the
    // wait.
    scene->unloading_ = true;
    detail::HierarchyChanged();
    if (active_ == scene) {
        active_ = nullptr;
        for (auto& s : scenes_)
            if (s->IsLoaded()) {
                active_ = s.get();
                break;
            }
    }
    for (auto& r : scene->roots_) Destroy(r.get());
    // Copied because the event below fires after the Scene is gone.
    std::string path = scene->Path();
    co_await DelayFrame(unloadFrames_);
    engine_.FlushDestroyed();
    // Looked up again because the list may have changed during the wait, for example through
    // UnloadAllNow.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    if (it != scenes_.end()) scenes_.erase(it);
    SceneUnloaded.Invoke(path);
    co_return true;
}

std::vector<Scene*> SceneManager::LoadedScenes() const
{
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->IsLoaded()) out.push_back(s.get());
    return out;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) const
{
    for (auto& s : scenes_)
        if (s->IsLoaded() && s->Path() == path) return s.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const
{
    for (auto& s : scenes_)
        if (s->IsLoaded() && s->Name() == name) return s.get();
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene)
{
    if (!scene || !scene->IsLoaded()) return false;
    active_ = scene;
    return true;
}

void SceneManager::UnloadAllNow()
{
    for (auto& s : scenes_) {
        s->unloading_ = true;
        detail::HierarchyChanged();
        for (auto& r : s->roots_) Destroy(r.get());
    }
    // One flush serves all scenes and comes before the list is cleared; SceneUnloaded is not
    // raised on this route.
    engine_.FlushDestroyed();
    scenes_.clear();
    active_ = nullptr;
}

}  // namespace engine
