#pragma once
// Object: the base of scene objects and components, registered in a slot
// table so that a Ref<T> can tell whether its object still exists.
//
// Ref<T> is an id plus a generation: it reads as empty (nullptr) once the
// object has been destroyed, never as a dangling pointer.

#include <cstdint>
#include <string>

namespace engine {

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
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // True once Destroy was asked for (the object lives until the frame's end).
    bool IsDestroying() const { return destroying_; }

    static bool IsAlive(ObjectId id);
    // Live objects (diagnostics and tests).
    static size_t LiveCount();

    // Engine only: marks the object as asked to be destroyed.
    void MarkDestroying() { destroying_ = true; }

private:
    ObjectId id_;
    bool destroying_ = false;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(T* object) : object_(object), id_(object ? object->Id() : ObjectId{}) {}

    T* Get() const { return object_ && Object::IsAlive(id_) ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    void Reset() { *this = Ref(); }

private:
    T* object_ = nullptr;
    ObjectId id_;
};

template <typename T>
Ref<T> MakeRef(T* object)
{
    return Ref<T>(object);
}

}  // namespace engine
