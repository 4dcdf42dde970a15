/*
 * Owns the root objects of one scene, derives its name from the path, and searches the roots and
 * their children by path or name.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

// The name is read from path_, not from the moved-from argument, so path_ must stay declared
// before name_.
Scene::Scene(std::string path, Engine* engine) : path_(std::move(path)), name_(NameOfPath(path_)), engine_(engine) {}

Scene::~Scene() { roots_.clear(); }

std::string Scene::NameOfPath(std::string_view path)
{
    auto slash = path.find_last_of('/');
    auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = name.find_last_of('.');
    // Cuts only the last extension and keeps a leading dot: "A.b.unity" gives "A.b", and ".x"
    // stays ".x".
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

SceneObject* Scene::CreateObject(std::string name)
{
    roots_.push_back(std::make_unique<SceneObject>(std::move(name), this));
    detail::HierarchyChanged();
    return roots_.back().get();
}

SceneObject* Scene::Find(std::string_view path) const
{
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->Name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // A miss moves on to the next root, since several roots may share a name.
        if (auto* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* Scene::FindDeep(std::string_view name) const
{
    for (auto& r : roots_)
        if (auto* found = r->FindDeep(name)) return found;
    return nullptr;
}

}  // namespace engine
