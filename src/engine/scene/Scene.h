#pragma once
// Scene: a loaded set of root objects, identified by its path (for example
// "Assets/Scenes/Logo/Logo.unity") and named by the path's last part without
// extension ("Logo").

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(std::string path, Engine* engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Name() const { return name_; }
    Engine* GetEngine() const { return engine_; }
    // Loaded and not being unloaded.
    bool IsLoaded() const { return loaded_ && !unloading_; }

    /* OBJECTS */
    SceneObject* CreateObject(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    // A root by name, or a path of names from a root ("Canvas/Header").
    SceneObject* Find(std::string_view path) const;
    // Any object by name, depth first.
    SceneObject* FindDeep(std::string_view name) const;
    template <typename T>
    T* FindComponent(bool includeInactive = false) const
    {
        for (auto& r : roots_)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    static std::string NameOfPath(std::string_view path);

private:
    friend class SceneObject;
    friend class SubtreeCopier;
    friend class SceneManager;
    friend class Engine;

    std::string path_;
    std::string name_;
    Engine* engine_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
