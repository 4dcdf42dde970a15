#pragma once
// Object templates: builder functions registered by key, the engine's form of
// a prefab. Instantiating a template makes a new root object (named after
// the key's last part, under a parent or at the top of a scene) and hands it
// to the builder, which adds the components and children and wires the
// references an editor would have set. It runs inside a build, so Awake and
// the other hooks run once the builder is done, over the finished tree.
//
//   auto& templates = engine::assets::ObjectTemplates::Shared();
//   templates.Register("Dialogs/SystemWindow", [](engine::SceneObject& root) { ... });
//   auto* window = templates.Instantiate("Dialogs/SystemWindow", parent);
//   ...
//   engine::assets::ObjectTemplates::ReleaseInstance(window);   // destroys it
//
// Keys are names, never paths: nothing here touches the file system.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::assets {

class ObjectTemplates {
public:
    using Builder = std::function<void(SceneObject& root)>;

    // The registry the game's code instantiates from. Tests clear it.
    static ObjectTemplates& Shared();

    /* REGISTRATION */
    // Replaces a template of the same key (logged as a warning).
    void Register(std::string key, Builder builder);
    bool Contains(std::string_view key) const;
    void Unregister(std::string_view key);
    void Clear();

    /* INSTANCES */
    // A new instance under `parent`. Returns nullptr, logged as an error,
    // when the key is unknown or the builder throws (its half-built tree is
    // destroyed).
    SceneObject* Instantiate(std::string_view key, SceneObject& parent) const;
    // A new instance at the top of `scene`.
    SceneObject* Instantiate(std::string_view key, Scene& scene) const;
    // Destroys an instance (at the end of the frame). Safe with nullptr.
    static void ReleaseInstance(SceneObject* instance);

private:
    SceneObject* Build(std::string_view key, Scene* scene, SceneObject* parent) const;

    std::map<std::string, Builder, std::less<>> builders_;
};

// A reference to a template, as a component field holds it.
struct TemplateReference {
    std::string key;

    bool IsSet() const { return !key.empty(); }
    SceneObject* Instantiate(SceneObject& parent) const { return ObjectTemplates::Shared().Instantiate(key, parent); }
    SceneObject* Instantiate(Scene& scene) const { return ObjectTemplates::Shared().Instantiate(key, scene); }
};

}  // namespace engine::assets
