#pragma once
// World geometry: what the scene's renderers (sprites, lines, meshes) give the
// renderer to draw through each camera. A source is registered once per kind
// of renderer; each frame, for each camera, the renderer asks every source
// for its triangles in world space, projects them through the camera and
// draws them by draw order (DrawOrderOf: sorting groups and sorting orders;
// meshes at the default order) and, within one order, back to front (by
// their depth in front of the camera; no lighting). A source gives only the objects of layers the camera draws
// (Camera::DrawsLayer). Sprite and mesh renderers are built-in sources.
//
//   engine::render::AddWorldGeometrySource("lines", [](const engine::Camera& camera, engine::render::WorldGeometrySink& sink) {
//       for (auto* scene : engine::Engine::Current()->GetSceneManager().LoadedScenes())
//           for (auto* line : scene->FindComponents<LineRenderer>())
//               if (line->IsActiveAndEnabled() && camera.DrawsLayer(line->Owner()->Layer()))
//                   sink.AddTriangles(nullptr, line->Triangles());
//   });

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Camera;
namespace ui {
class Sprite;
}
}  // namespace engine

namespace engine::render {

struct WorldVertex {
    Vec3 position;
    Color color = Color::White();
    Vec2 uv;  // 0..1 across the texture, (0, 0) its top-left corner
};

class WorldGeometrySink {
public:
    virtual ~WorldGeometrySink() = default;
    // Every three vertices make one triangle. `texture` may be empty (flat
    // colour) or a sprite without pixels (drawn flat as well).
    virtual void AddTriangles(std::shared_ptr<const ui::Sprite> texture, std::span<const WorldVertex> vertices,
                              DrawOrder order = {}) = 0;
};

using WorldGeometrySource = std::function<void(const Camera& camera, WorldGeometrySink& sink)>;

// Registers (or, under the same name, replaces) a source. Process-wide.
void AddWorldGeometrySource(std::string name, WorldGeometrySource source);
void RemoveWorldGeometrySource(const std::string& name);
// Calls every source, in name order.
void CollectWorldGeometry(const Camera& camera, WorldGeometrySink& sink);

}  // namespace engine::render
