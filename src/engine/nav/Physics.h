#pragma once
// Physics: box colliders on layers, ray casts against them and trigger
// notifications between them. There is no dynamics: colliders stand where
// their objects stand.
//
//   auto* box = object->AddComponent<engine::nav::BoxCollider>();
//   box->size = {4, 1, 2};
//   box->isTrigger = true;
//   if (auto hit = engine::nav::Physics::Raycast(camera->ScreenPointToRay(p), 100,
//                                                engine::nav::LayerMask::GetMask({"Frame"})))
//       Place(hit->point);
//
// Which colliders count: enabled colliders of active objects (an object made
// inactive, a collider switched off or destroyed drops out at once).
//
// Ray casts hit trigger colliders too. A ray that starts inside a box does
// not hit that box. Hits are ordered by distance (ties in registration order).
//
// Triggers: once per frame, after the components' Update and the tasks, the
// world compares every pair of colliders of which at least one is a trigger.
// Two boxes overlap when they overlap with a positive volume (boxes that only
// touch do not). When a pair starts or stops overlapping, each side is told
// with the other collider: the receivers are the ITriggerHandler components
// of the nearest object at or above the collider that has any (a compound of
// colliders under one handler counts as one body, and its own colliders are
// never paired with each other). A pair that ends because a collider went
// away (disabled, inactive, destroyed) sends no exit.
//
// The box-ray slab test IntersectRay gives the signed entry distance: the
// largest of the per-axis near distances, 0 or negative when the ray starts
// inside the box.

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::nav {

// Layer names of the run: 32 layers, 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water" and 5 "UI" named from the start; a game
// names the others before it builds its scenes.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int AllLayers = -1;

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // The empty text for an unnamed layer or an index outside 0..31.
    static std::string LayerToName(int layer);
    // Names layer `layer` (0..31; others are refused and logged).
    static void SetLayerName(int layer, std::string name);
    // The bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Back to the layers named from the start (tests).
    static void ResetNames();
};

class BoxCollider : public Component {
public:
    Vec3 center;           // in the object's own space
    Vec3 size{1, 1, 1};    // in the object's own space
    bool isTrigger = false;

    // The box around the collider in the world (rotation and scale applied).
    Bounds WorldBounds() const;
    // The object's layer.
    int Layer() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Receives the trigger notifications of the colliders at or below its object
// (see the header note).
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(BoxCollider& other) = 0;
    virtual void OnTriggerExit(BoxCollider& other) = 0;
};

struct RaycastHit {
    Vec3 point;
    float distance = 0;
    BoxCollider* collider = nullptr;
};

// The slab test of a ray against a box: true when the ray meets the box,
// with `distance` the signed entry distance along the ray (0 or negative
// when the origin lies inside). An axis the ray runs parallel to misses when
// the origin lies outside that axis's slab.
bool IntersectRay(const Bounds& box, const Ray& ray, float& distance);

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance on the layers of the mask.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = LayerMask::AllLayers);
    // Every hit within maxDistance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = LayerMask::AllLayers);
    // The colliders that count now, in registration order.
    static std::vector<BoxCollider*> Colliders();
};

// The colliders of one engine and the trigger pairs between them; the
// engine owns one and steps it once per frame.
class PhysicsWorld {
public:
    void Register(BoxCollider* collider);
    void Unregister(BoxCollider* collider);
    std::vector<BoxCollider*> Colliders() const;
    // Compares the pairs and sends the enters and exits.
    void Step();
    // Pairs overlapping now (diagnostics, tests).
    size_t OverlapCount() const { return pairs_.size(); }

private:
    using Pair = std::pair<uint64_t, uint64_t>;
    std::vector<Ref<BoxCollider>> colliders_;
    std::vector<Pair> pairs_;  // in registration order
};

}  // namespace engine::nav
