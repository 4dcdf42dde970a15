#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/WorldGeometry.h"
#include "engine/scene/SceneManager.h"

namespace engine::render {

namespace {

// One face of a box: a corner and its two edges (in the object's space), the
// brightness it is drawn with.
struct Face {
    Vec3 origin, u, v;
    float shade;
};

void AddBox(const SceneObject& object, const Bounds& box, const Material* material, WorldGeometrySink& sink)
{
    Vec3 lo = box.Min(), s = box.Size();
    Vec3 x{s.x, 0, 0}, y{0, s.y, 0}, z{0, 0, s.z};
    const Face faces[] = {
        {lo + y, x, z, 1.0f},             // top
        {lo, x, y, 0.85f},                // front (toward −z)
        {lo + z + x, x * -1, y, 0.85f},   // back
        {lo + z, z * -1, y, 0.7f},        // left
        {lo + x, z, y, 0.7f},             // right
        {lo + z, x, z * -1, 0.5f},        // bottom
    };
    Color base = material ? material->color : Color::White();
    auto texture = material ? material->mainTexture : nullptr;
    std::vector<WorldVertex> vertices;
    for (const Face& f : faces) {
        int nu = std::max(1, static_cast<int>(std::ceil(f.u.Length() / MeshRenderer::kMeshPieceSize)));
        int nv = std::max(1, static_cast<int>(std::ceil(f.v.Length() / MeshRenderer::kMeshPieceSize)));
        Color c{base.r * f.shade, base.g * f.shade, base.b * f.shade, base.a};
        auto vertex = [&](int i, int j) {
            float a = static_cast<float>(i) / static_cast<float>(nu), b = static_cast<float>(j) / static_cast<float>(nv);
            return WorldVertex{object.LocalToWorld(f.origin + f.u * a + f.v * b), c, {a, 1 - b}};
        };
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                WorldVertex p00 = vertex(i, j), p10 = vertex(i + 1, j), p11 = vertex(i + 1, j + 1), p01 = vertex(i, j + 1);
                vertices.insert(vertices.end(), {p00, p10, p11, p00, p11, p01});
            }
    }
    sink.AddTriangles(texture, vertices);
}

void MeshGeometry(const Camera&, WorldGeometrySink& sink)
{
    auto* engine = Engine::Current();
    if (!engine) return;
    for (auto* scene : engine->GetSceneManager().LoadedScenes())
        for (auto* r : scene->FindComponents<MeshRenderer>()) {
            if (!r->IsActiveAndEnabled() || !r->mesh) continue;
            AddBox(*r->Owner(), r->mesh->LocalBounds(), r->SharedMaterial(0), sink);
        }
}

}  // namespace

MeshRenderer::MeshRenderer()
{
    static bool registered = [] {
        AddWorldGeometrySource("meshes", MeshGeometry);
        return true;
    }();
    (void)registered;
}

const Material* MeshRenderer::SharedMaterial(size_t index) const
{
    return index < slots_.size() ? slots_[index].material.get() : nullptr;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material, size_t index)
{
    if (slots_.size() <= index) slots_.resize(index + 1);
    slots_[index] = {std::move(material), false};
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    slots_.clear();
    for (auto& m : materials) slots_.push_back({std::move(m), false});
}

Material* MeshRenderer::GetMaterial(size_t index)
{
    if (index >= slots_.size()) return nullptr;
    Slot& slot = slots_[index];
    if (!slot.own) {
        slot.material = slot.material ? std::make_shared<Material>(*slot.material) : std::make_shared<Material>();
        slot.own = true;
    }
    return slot.material.get();
}

Bounds MeshRenderer::WorldBounds() const
{
    if (!mesh || !Owner()) return {};
    return TransformBounds(*Owner(), mesh->LocalBounds());
}

Bounds TransformBounds(const SceneObject& object, const Bounds& local)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vec3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{local.center.x + ((i & 1) ? local.extents.x : -local.extents.x),
                    local.center.y + ((i & 2) ? local.extents.y : -local.extents.y),
                    local.center.z + ((i & 4) ? local.extents.z : -local.extents.z)};
        Vec3 w = object.LocalToWorld(corner);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return Bounds::MinMax(lo, hi);
}

}  // namespace engine::render
