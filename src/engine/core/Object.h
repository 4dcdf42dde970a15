#pragma once
// Object: the base of scene objects and components, registered in a slot
// table so that a Ref<T> can tell whether its object still exists.
//
// Ref<T> is an id plus a generation: it reads as empty (nullptr) once the
// object has been destroyed, never as a dangling pointer. When a subtree is
// copied (Instantiate.h), a Ref inside the copy that names an object of the
// copied subtree is re-pointed to that object's copy.

#include <cstdint>
#include <string>

namespace engine {

namespace detail {

// Counts the changes that can alter which components a frame calls, or in
// which order: objects and components made or freed, enabled, woken, marked
// for destruction, (de)activated, moved in the tree, scenes loaded and
// unloaded. The engine keeps its ordered list of components while the count
// stays the same. (Objects live on one thread, as their registry does.)
inline std::uint64_t hierarchyVersion = 0;
inline void HierarchyChanged() { ++hierarchyVersion; }
inline std::uint64_t HierarchyVersion() { return hierarchyVersion; }

}  // namespace detail

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    // A copy is a new object with an id of its own (Instantiate copies
    // components this way). Objects are never assigned.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // True once Destroy was asked for (the object lives until the frame's end).
    bool IsDestroying() const { return destroying_; }

    static bool IsAlive(ObjectId id);
    // Live objects (diagnostics and tests).
    static size_t LiveCount();

    // Engine only: marks the object as asked to be destroyed.
    void MarkDestroying()
    {
        destroying_ = true;
        detail::HierarchyChanged();
    }

private:
    ObjectId id_;
    bool destroying_ = false;
};

class SubtreeCopier;

namespace detail {

class RefSlot;

// While a subtree is copied, every Ref made on this thread is noted (and
// forgotten again when it dies), so that the copies' references can be
// re-pointed once all copies exist. Instantiate.cpp installs it.
class RefRecorder {
public:
    virtual void Note(RefSlot* ref) = 0;
    virtual void Forget(RefSlot* ref) = 0;

protected:
    ~RefRecorder() = default;
};

inline thread_local RefRecorder* activeRefRecorder = nullptr;

// The untyped part of Ref<T>: the address of the referenced object (as the
// T it was given as) and its id.
class RefSlot {
protected:
    RefSlot() { Note(); }
    RefSlot(void* object, ObjectId id) : object_(object), id_(id) { Note(); }
    RefSlot(const RefSlot& o) : object_(o.object_), id_(o.id_) { Note(); }
    RefSlot& operator=(const RefSlot&) = default;
    ~RefSlot()
    {
        if (auto* r = activeRefRecorder) r->Forget(this);
    }

    void* object_ = nullptr;
    ObjectId id_;

private:
    friend class engine::SubtreeCopier;
    void Note()
    {
        if (auto* r = activeRefRecorder) r->Note(this);
    }
};

}  // namespace detail

template <typename T>
class Ref : private detail::RefSlot {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* object)
        : RefSlot(const_cast<void*>(static_cast<const void*>(object)), object ? object->Id() : ObjectId{})
    {
    }

    T* Get() const { return object_ && Object::IsAlive(id_) ? static_cast<T*>(object_) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    void Reset() { *this = Ref(); }
};

template <typename T>
Ref<T> MakeRef(T* object)
{
    return Ref<T>(object);
}

}  // namespace engine
