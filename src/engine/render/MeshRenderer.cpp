/*
 * Manages a renderer's material slots and computes its mesh's box in the world. Each slot pairs a
 * material with a flag saying whether it is this renderer's own copy: assigning clears the flag,
 * and GetMaterial sets it. WorldBounds passes the mesh's local box to TransformBounds.
 */
#include "engine/render/MeshRenderer.h"

#include <limits>

#include "engine/core/SceneObject.h"

namespace engine::render {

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
    // Copied once, so later calls return the same material; an empty slot gets a default one.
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
    // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 is +x, -y, +z. After a rotation
    // any corner may be the extreme one.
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
