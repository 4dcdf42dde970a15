/*
 * Hands each object a slot in one shared table and tells live ids from stale ones. Construction
 * reuses the slot freed last or appends a new one; destruction changes the slot's generation
 * before listing it as free, and IsAlive compares generations.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Registry {
    struct Slot {
        uint32_t generation = 1;
        bool alive = false;
    };
    std::vector<Slot> slots{Slot{}};  // index 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object()
{
    auto& r = GetRegistry();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    auto& slot = r.slots[index];
    slot.alive = true;
    id_ = {index, slot.generation};
    ++r.live;
    detail::HierarchyChanged();
}

// Delegating takes a fresh slot and leaves destroying_ false, whatever the source's state.
Object::Object(const Object&) : Object() {}

Object::~Object()
{
    auto& r = GetRegistry();
    auto& slot = r.slots[id_.index];
    slot.alive = false;
    // Old ids stop matching: after {5, 1} dies, slot 5 is next issued as {5, 2}. Wrapping skips 0,
    // the null generation.
    if (++slot.generation == 0) slot.generation = 1;
    r.free.push_back(id_.index);
    --r.live;
    detail::HierarchyChanged();
}

bool Object::IsAlive(ObjectId id)
{
    auto& r = GetRegistry();
    if (id.generation == 0 || id.index >= r.slots.size()) return false;
    const auto& slot = r.slots[id.index];
    return slot.alive && slot.generation == id.generation;
}

size_t Object::LiveCount() { return GetRegistry().live; }

}  // namespace engine
