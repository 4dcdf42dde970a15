#pragma once
// SceneManager: scenes registered by path as builder functions, loaded and
// unloaded additively as tasks.
//
// A builder creates the scene's objects and wires the references an editor
// would have set; it runs inside a build, so no hook runs before it is done.
// A load takes `LoadFrames()` frames (1 by default) before the scene appears,
// an unload `UnloadFrames()` frames; both are settings so tests can model slow
// loads. Scenes are found by path or by name (the path's last part).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Task.h"

namespace engine {

class Engine;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}
    ~SceneManager();

    /* REGISTRATION */
    void Register(std::string path, Builder builder);
    bool IsRegistered(std::string_view pathOrName) const;
    // The registered path for a path or a name; empty when unknown.
    std::string ResolvePath(std::string_view pathOrName) const;

    /* LOADING */
    // Loads the scene additively after the load frames. Returns the scene, or
    // nullptr (logged) when it is unknown or its builder failed.
    Task<Scene*> LoadSceneAsync(std::string pathOrName);
    // Loads at once, without waiting frames.
    Scene* LoadScene(std::string_view pathOrName);
    // Unloads the loaded scene of that path or name. False (logged as a
    // warning) when no such scene is loaded.
    Task<bool> UnloadSceneAsync(std::string pathOrName);

    int LoadFrames() const { return loadFrames_; }
    void SetLoadFrames(int frames) { loadFrames_ = frames < 0 ? 0 : frames; }
    int UnloadFrames() const { return unloadFrames_; }
    void SetUnloadFrames(int frames) { unloadFrames_ = frames < 1 ? 1 : frames; }

    /* QUERIES */
    // Loaded scenes in load order (scenes being unloaded excluded).
    std::vector<Scene*> LoadedScenes() const;
    Scene* GetSceneByPath(std::string_view path) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* ActiveScene() const { return active_; }
    // False when the scene is not loaded.
    bool SetActiveScene(Scene* scene);

    // Destroys every scene (the engine's shutdown).
    void UnloadAllNow();

    /* EVENTS */
    Event<Scene&> SceneLoaded;
    Event<const std::string&> SceneUnloaded;  // the path

private:
    Scene* Build(const std::string& path);
    Scene* FindLoaded(std::string_view pathOrName) const;

    Engine& engine_;
    std::vector<std::pair<std::string, Builder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    int loadFrames_ = 1;
    int unloadFrames_ = 1;
};

}  // namespace engine
