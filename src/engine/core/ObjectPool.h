#pragma once
// ObjectPool<T>: scene objects made up front and re-used by hiding and
// showing them, so that nothing is created while a scene plays. An object is
// free while its object is inactive; Take shows the first free one.
//
//   ObjectPool<Note> pool([&](SceneObject& parent) { return noteTemplate.Instantiate(parent); });
//   pool.Reserve(*container, sizeNeeded);     // at load, sized from the content
//   Note* note = pool.Take();                 // shown; nullptr only when the factory fails
//   note->Owner()->SetActive(false);          // back in the pool
//
// Reserve makes objects until the pool holds `count` (each hidden at once).
// When every object is in use, Take makes one more and logs a warning naming
// the pool, so a pool that was sized too small never runs dry; Grown() tells
// how often that happened.
//
// Take runs in constant time (amortised): it pops a list of free objects,
// which HideAll and Reserve fill and which is rebuilt, by one look at every
// object, only when it runs empty (objects hidden by their users are found
// then). Objects come out lowest first after each rebuild.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {

template <typename T>
class ObjectPool {
public:
    // Makes one object under the parent and returns it (nullptr on failure).
    using Factory = std::function<SceneObject*(SceneObject& parent)>;

    ObjectPool() = default;
    ObjectPool(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

    /* SIZE */
    // Makes hidden objects under `parent` until the pool holds `count`.
    void Reserve(SceneObject& parent, int count)
    {
        parent_ = Ref<SceneObject>(&parent);
        while (Capacity() < count)
            if (!Make()) break;
        FindFree();
    }
    int Capacity() const { return static_cast<int>(items_.size()); }
    int InUse() const
    {
        int n = 0;
        for (auto& r : items_)
            if (auto* t = r.Get(); t && t->Owner()->IsActiveSelf()) ++n;
        return n;
    }
    int Grown() const { return grown_; }

    /* USE */
    // A free object, shown. With none free, one more is made (logged).
    T* Take()
    {
        for (int pass = 0; pass < 2; ++pass) {
            while (!free_.empty()) {
                const size_t i = free_.back();
                free_.pop_back();
                // Listed free, but it may have been shown or destroyed since.
                if (auto* t = items_[i].Get(); t && !t->Owner()->IsActiveSelf()) {
                    t->Owner()->SetActive(true);
                    return t;
                }
            }
            if (pass == 0) FindFree();
        }
        if (!parent_) return nullptr;
        ++grown_;
        Log::Warning("pool {0}: all {1} objects in use; one more is made", name_, Capacity());
        T* t = Make();
        if (t) t->Owner()->SetActive(true);
        return t;
    }
    // Hides every object of the pool.
    void HideAll()
    {
        for (auto& r : items_)
            if (auto* t = r.Get()) t->Owner()->SetActive(false);
        FindFree();
    }
    // The pooled components in the order they were made (destroyed ones read empty).
    const std::vector<Ref<T>>& Items() const { return items_; }

private:
    // Lists every free object, the lowest last (it is taken first).
    void FindFree()
    {
        free_.clear();
        for (size_t i = items_.size(); i-- > 0;)
            if (auto* t = items_[i].Get(); t && !t->Owner()->IsActiveSelf()) free_.push_back(i);
    }

    T* Make()
    {
        SceneObject* parent = parent_.Get();
        if (!parent || !factory_) return nullptr;
        SceneObject* object = factory_(*parent);
        T* t = object ? object->GetComponent<T>() : nullptr;  // on the object itself
        if (!t) {
            Log::Error("pool {0}: the factory made no object with the pooled component", name_);
            if (object) Destroy(object);
            factory_ = nullptr;  // it will not do better next time
            return nullptr;
        }
        object->SetActive(false);
        items_.emplace_back(t);
        return t;
    }

    std::string name_;
    Factory factory_;
    Ref<SceneObject> parent_;
    std::vector<Ref<T>> items_;
    std::vector<size_t> free_;  // indices of items_ that were free when listed
    int grown_ = 0;
};

}  // namespace engine
