/*
 * Keeps the process-wide table of named geometry sources and runs them for a camera.
 */
#include "engine/render/WorldGeometry.h"

#include <map>

namespace engine::render {
namespace {
std::map<std::string, WorldGeometrySource>& Sources()
{
    static std::map<std::string, WorldGeometrySource> sources;
    return sources;
}
}  // namespace

void AddWorldGeometrySource(std::string name, WorldGeometrySource source) { Sources()[std::move(name)] = std::move(source); }

void RemoveWorldGeometrySource(const std::string& name) { Sources().erase(name); }

void CollectWorldGeometry(const Camera& camera, WorldGeometrySink& sink)
{
    // The map is being walked here, so a source must not remove itself while it runs.
    for (auto& [name, source] : Sources())
        if (source) source(camera, sink);
}

}  // namespace engine::render
