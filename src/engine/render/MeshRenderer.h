#pragma once
// MeshRenderer: a mesh drawn in the 3D scene with its materials, on its
// object's transform.
//
// Materials come in two kinds of hands. The shared materials are assets: one
// Material may be assigned to many renderers, and changing it changes them
// all (the look of a selection frame, for instance). GetMaterial(i) gives the
// renderer its own copy of slot i, made on first use and kept from then on,
// so a texture set on it shows on this renderer only (a paper on one wall).
//
//   auto* r = object->AddComponent<engine::render::MeshRenderer>();
//   r->mesh = engine::render::Mesh::MakeBox({0, 0.5f, 0}, {2, 1, 1});
//   r->SetSharedMaterial(engine::render::Material::Make("Wood", {0.6f, 0.4f, 0.2f, 1}));
//   r->GetMaterial()->mainTexture = sprite;   // this renderer only
//
// The renderer draws the boxes of enabled renderers of active objects, each
// face in the colour and main texture of its material slot (Renderer.cpp).
// A box's faces all use slot 0 unless the mesh gives them others: a wall
// between two rooms carries one paper on each side.
//
//   auto wall = engine::render::Mesh::MakeBox({0, 1, 0}, {0.2f, 2, 4});
//   wall->SetFaceMaterial(engine::render::Mesh::Face::Right, 1);   // slot 1 faces +x

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"

namespace engine::render {

// A shape in the object's own space.
struct Mesh {
    enum class Shape {
        Box,  // an axis-aligned box of the object's space
    };
    // The faces of a box, by the direction each faces in the object's space.
    enum class Face {
        Top,     // +y
        Bottom,  // -y
        Right,   // +x
        Left,    // -x
        Back,    // +z
        Front,   // -z
    };
    static constexpr size_t kFaces = 6;

    Shape shape = Shape::Box;
    Vec3 center;
    Vec3 size{1, 1, 1};
    // The material slot each face is drawn with (index by Face); a slot the
    // renderer does not have draws with slot 0.
    std::array<uint8_t, kFaces> faceMaterials{};

    Bounds LocalBounds() const { return {center, size * 0.5f}; }
    size_t FaceMaterial(Face face) const { return faceMaterials[static_cast<size_t>(face)]; }
    void SetFaceMaterial(Face face, uint8_t slot) { faceMaterials[static_cast<size_t>(face)] = slot; }
    static std::shared_ptr<Mesh> MakeBox(Vec3 center, Vec3 size)
    {
        auto m = std::make_shared<Mesh>();
        m->center = center;
        m->size = size;
        return m;
    }
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    // Drawn before (lower) or after (higher) the scene's other geometry of the
    // same sorting group, whatever the depth; 0 sorts by depth with sprites
    // and lines. The shell of a room seen from inside it uses -1.
    int sortingOrder = 0;

    /* MATERIALS */
    size_t MaterialCount() const { return slots_.size(); }
    // The material of slot i as it is drawn (the own copy once made); nullptr
    // outside the slots.
    const Material* SharedMaterial(size_t index = 0) const;
    // Assigns an asset to slot i (the slots grow to hold it); the slot's own
    // copy, if any, is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> material, size_t index = 0);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The renderer's own copy of slot i (made from the shared material on
    // first use); nullptr outside the slots.
    Material* GetMaterial(size_t index = 0);
    // True once slot i has its own copy.
    bool HasOwnMaterial(size_t index = 0) const { return index < slots_.size() && slots_[index].own; }

    /* BOUNDS */
    Bounds LocalBounds() const { return mesh ? mesh->LocalBounds() : Bounds{}; }
    // The box around the mesh in the world (rotation and scale applied).
    Bounds WorldBounds() const;

private:
    struct Slot {
        std::shared_ptr<Material> material;
        bool own = false;
    };
    std::vector<Slot> slots_;
};

// The world box around a box of an object's own space.
Bounds TransformBounds(const SceneObject& object, const Bounds& local);

}  // namespace engine::render
