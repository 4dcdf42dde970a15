/*
 * Searches a configuration's groups by name and joins several configurations into a new one,
 * leaving the sources unchanged.
 */
#include "frame/SceneGroup.h"

namespace Utilities {

bool SceneGroupConfig::ContainsGroup(const std::string& name) const
{
    for (auto& g : groups_)
        if (g.name == name) return true;
    return false;
}

SceneGroupConfig SceneGroupConfig::Merge(const std::vector<const SceneGroupConfig*>& configs)
{
    std::vector<SceneGroup> groups;
    std::vector<SceneRef> persistent;
    for (auto* c : configs) {
        // Null entries are skipped; an empty list gives an empty configuration.
        if (!c) continue;
        groups.insert(groups.end(), c->groups_.begin(), c->groups_.end());
        persistent.insert(persistent.end(), c->persistentScenes_.begin(), c->persistentScenes_.end());
    }
    return SceneGroupConfig(std::move(groups), std::move(persistent));
}

}  // namespace Utilities
