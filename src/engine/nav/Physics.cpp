/*
 * Keeps the layer names, casts rays against axis-aligned world boxes and reports when trigger
 * boxes begin or cease to overlap. Colliders register with the current engine's PhysicsWorld while
 * enabled, and both ray casts and Step read that list in registration order. Step stores the
 * overlapping pairs as id keys in pairs_ and compares them with those of the step before: new
 * pairs give enters, vanished ones exits. Without a current engine nothing registers and casts
 * find nothing.
 */
#include "engine/nav/Physics.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"

namespace engine::nav {

/* ------------------------------------------------------------ layers */

namespace {

using LayerNames = std::array<std::string, LayerMask::kLayerCount>;

LayerNames BuiltInNames()
{
    LayerNames names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// One table for the whole process, not one per engine, so renamed layers stay renamed until
// ResetNames.
LayerNames& Names()
{
    static LayerNames names = BuiltInNames();
    return names;
}

// Index in the high half, generation in the low: index 2, generation 5 gives 0x200000005. A reused
// index with a new generation is thus a different key.
uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

PhysicsWorld* World() { return Engine::Current() ? &Engine::Current()->GetPhysics() : nullptr; }

// Strict overlap: a positive extent on every axis.
bool Overlaps(const Bounds& a, const Bounds& b)
{
    Vec3 amin = a.Min(), amax = a.Max(), bmin = b.Min(), bmax = b.Max();
    return amin.x < bmax.x && bmin.x < amax.x && amin.y < bmax.y && bmin.y < amax.y && amin.z < bmax.z &&
           bmin.z < amax.z;
}

// Strict on all sides: a point on a face is outside, so a ray starting there can still hit at
// distance 0.
bool Inside(const Bounds& box, Vec3 p)
{
    Vec3 lo = box.Min(), hi = box.Max();
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
}

// The enabled trigger handlers of the nearest object at or above `object` that has any.
std::vector<ITriggerHandler*> Receivers(SceneObject* object, SceneObject** body)
{
    std::vector<ITriggerHandler*> out;
    for (auto* o = object; o; o = o->Parent()) {
        for (auto& c : o->Components())
            if (auto* h = dynamic_cast<ITriggerHandler*>(c.get()); h && !c->IsDestroying() && c->IsActiveAndEnabled())
                out.push_back(h);
        if (!out.empty()) {
            if (body) *body = o;
            return out;
        }
    }
    // With no handler up the chain, the collider's own object serves as its body.
    if (body) *body = object;
    return out;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name)
{
    // Unnamed layers hold empty names, so an empty search would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer)
{
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("layer {} does not exist (0..31)", layer);
        return;
    }
    Names()[layer] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    int mask = 0;
    // Unknown names are skipped. With the built-in names, Water (4) and UI (5) give 16 | 32 = 48.
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
    return mask;
}

void LayerMask::ResetNames() { Names() = BuiltInNames(); }

/* ------------------------------------------------------------ colliders */

Bounds BoxCollider::WorldBounds() const
{
    Bounds local{center, size * 0.5f};
    return Owner() ? render::TransformBounds(*Owner(), local) : local;
}

int BoxCollider::Layer() const { return Owner() ? Owner()->Layer() : 0; }

void BoxCollider::OnEnable()
{
    if (auto* w = World()) w->Register(this);
}

void BoxCollider::OnDisable()
{
    if (auto* w = World()) w->Unregister(this);
}

void BoxCollider::OnDestroy()
{
    // Unregister removes nothing when the collider is no longer listed, so it does not matter
    // whether OnDisable ran before.
    if (auto* w = World()) w->Unregister(this);
}

/* ------------------------------------------------------------ ray casts */

bool IntersectRay(const Bounds& box, const Ray& ray, float& distance)
{
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const Vec3 lo3 = box.Min(), hi3 = box.Max();
    const float lo[3] = {lo3.x, lo3.y, lo3.z};
    const float hi[3] = {hi3.x, hi3.y, hi3.z};
    // The ray's stay in the box is narrowed axis by axis to [tnear, tfar]. A ray from x = 0 along
    // +x against a box from 2 to 4 gives 2 and 4, so distance is 2; an origin inside the box gives
    // a negative distance.
    float tnear = -Physics::kInfinity;
    float tfar = Physics::kInfinity;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces hits only if it starts between them; dividing by
        // the zero could give NaN.
        if (d[axis] == 0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        tnear = std::max(tnear, std::min(t1, t2));
        tfar = std::min(tfar, std::max(t1, t2));
    }
    // Misses when one axis is left before another is entered, or when the whole box lies behind
    // the origin.
    if (tnear > tfar || tfar < 0) return false;
    distance = tnear;
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask)
{
    std::vector<RaycastHit> hits;
    // A unit direction makes the distances world units, comparable with maxDistance.
    Ray r{ray.origin, ray.direction.Normalized()};
    if (r.direction.SqrMagnitude() == 0) return hits;
    for (auto* c : Colliders()) {
        int layer = c->Layer();
        if (layer < 0 || layer >= LayerMask::kLayerCount || !(layerMask & (1 << layer))) continue;
        Bounds box = c->WorldBounds();
        // A box around the origin is not hit, so a ray cast from within a collider passes out
        // through it.
        if (Inside(box, r.origin)) continue;
        float distance = 0;
        if (!IntersectRay(box, r, distance) || distance < 0 || distance > maxDistance) continue;
        hits.push_back({r.GetPoint(distance), distance, c});
    }
    // Stable, so hits at equal distance stay in registration order and Raycast picks the earlier
    // collider.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask)
{
    auto hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<BoxCollider*> Physics::Colliders()
{
    auto* w = World();
    return w ? w->Colliders() : std::vector<BoxCollider*>{};
}

/* ------------------------------------------------------------ the world */

void PhysicsWorld::Register(BoxCollider* collider)
{
    // A collider already listed keeps its place, which the order of pairs and tied hits depends
    // on.
    for (auto& r : colliders_)
        if (r.Get() == collider) return;
    colliders_.emplace_back(collider);
}

void PhysicsWorld::Unregister(BoxCollider* collider)
{
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(),
                                    [collider](const Ref<BoxCollider>& r) { return !r || r.Get() == collider; }),
                     colliders_.end());
}

std::vector<BoxCollider*> PhysicsWorld::Colliders() const
{
    std::vector<BoxCollider*> out;
    for (auto& r : colliders_)
        if (auto* c = r.Get(); c && !c->IsDestroying() && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

void PhysicsWorld::Step()
{
    struct Entry {
        // Handlers may destroy colliders during this step, so entries hold a Ref that can be
        // tested again rather than a bare pointer.
        Ref<BoxCollider> ref;
        Bounds bounds;
        SceneObject* body = nullptr;
    };
    std::vector<Entry> live;
    for (auto* c : Colliders()) {
        Entry e{Ref<BoxCollider>(c), c->WorldBounds(), nullptr};
        Receivers(c->Owner(), &e.body);
        live.push_back(e);
    }
    std::map<uint64_t, size_t> index;
    for (size_t i = 0; i < live.size(); ++i) index[Key(live[i].ref.Id())] = i;

    // Pairs in registration order (the earlier collider first), so enters
    // and exits go out in an order that does not depend on id values.
    std::vector<Pair> current;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            auto* a = live[i].ref.Get();
            auto* b = live[j].ref.Get();
            // At least one of the two must be a trigger; two solid colliders report nothing.
            if (!a->isTrigger && !b->isTrigger) continue;
            // Colliders under the same handling object form one body and do not trigger each
            // other.
            if (live[i].body == live[j].body) continue;
            if (!Overlaps(live[i].bounds, live[j].bounds)) continue;
            uint64_t ka = Key(a->Id()), kb = Key(b->Id());
            current.push_back(Pair{ka, kb});
        }

    auto notify = [&](const Pair& p, bool enter) {
        auto ia = index.find(p.first), ib = index.find(p.second);
        if (ia == index.end() || ib == index.end()) return;  // one side went away: no exit
        auto* a = live[ia->second].ref.Get();
        auto* b = live[ib->second].ref.Get();
        if (!a || !b) return;
        // The receivers are looked up at the time of the call, and the other collider is tested
        // before each one, since the previous handler may have destroyed it.
        for (auto* h : Receivers(a->Owner(), nullptr)) {
            if (!live[ib->second].ref) break;
            enter ? h->OnTriggerEnter(*b) : h->OnTriggerExit(*b);
        }
        // Read again because the first side's handlers may have destroyed either collider.
        a = live[ia->second].ref.Get();
        b = live[ib->second].ref.Get();
        if (!a || !b) return;
        for (auto* h : Receivers(b->Owner(), nullptr)) {
            if (!live[ia->second].ref) break;
            enter ? h->OnTriggerEnter(*a) : h->OnTriggerExit(*a);
        }
    };

    // The new pairs are stored before a handler runs; the notifications below work on local
    // copies.
    std::vector<Pair> previous = std::move(pairs_);
    pairs_ = current;
    // Membership by the unordered pair: a collider registered again keeps its pairs.
    auto unordered = [](const std::vector<Pair>& pairs) {
        // Registering again can turn pair (3,7) into (7,3); both are stored as (3,7), so no false
        // exit and enter follow.
        std::set<Pair> out;
        for (auto [a, b] : pairs) out.insert(a < b ? Pair{a, b} : Pair{b, a});
        return out;
    };
    const std::set<Pair> was = unordered(previous), is = unordered(current);
    auto in = [](const std::set<Pair>& set, const Pair& p) {
        return set.count(p.first < p.second ? p : Pair{p.second, p.first}) > 0;
    };
    // Exits go out before enters, so a handler hears what it left before what it entered.
    for (const Pair& p : previous)
        if (!in(is, p)) notify(p, false);
    for (const Pair& p : current)
        if (!in(was, p)) notify(p, true);
}

}  // namespace engine::nav
