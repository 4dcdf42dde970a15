#pragma once
// Scene groups: a screen of the game is a named list of scenes, loaded
// together on top of the persistent scene "Common". The first scene of a
// group is its main scene and becomes the active scene.

#include <string>
#include <vector>

namespace Utilities {

struct SceneRef {
    std::string path;          // the scene's path in the build, or its address
    std::string guid;          // carried along; nothing reads it
    bool addressable = false;  // load through the asset store

    bool operator==(const SceneRef& o) const { return path == o.path; }
};

struct SceneGroup {
    std::string name;  // compared exactly
    std::vector<SceneRef> sceneRefs;
};

class SceneGroupConfig {
public:
    SceneGroupConfig() = default;
    SceneGroupConfig(std::vector<SceneGroup> groups, std::vector<SceneRef> persistentScenes)
    {
        Initialize(std::move(groups), std::move(persistentScenes));
    }

    void Initialize(std::vector<SceneGroup> groups, std::vector<SceneRef> persistentScenes)
    {
        groups_ = std::move(groups);
        persistentScenes_ = std::move(persistentScenes);
    }

    const std::vector<SceneGroup>& Groups() const { return groups_; }
    const std::vector<SceneRef>& PersistentScenes() const { return persistentScenes_; }
    bool ContainsGroup(const std::string& name) const;

    static SceneGroupConfig CreateEmpty() { return {}; }
    // The groups and the persistent scenes of every configuration, concatenated
    // in order; nothing is de-duplicated.
    static SceneGroupConfig Merge(const std::vector<const SceneGroupConfig*>& configs);

private:
    std::vector<SceneGroup> groups_;
    std::vector<SceneRef> persistentScenes_;
};

}  // namespace Utilities
