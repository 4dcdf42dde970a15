#include "engine/core/Instantiate.h"

#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

// Copies a subtree in three steps: the objects and components (noting every
// Ref made meanwhile), then the references re-pointed to the copies, then the
// copy placed under its parent inside a build, whose end runs the hooks.
class SubtreeCopier final : private detail::RefRecorder {
public:
    // The copy of `original`'s subtree under `parent` (or as a root of
    // `scene` when `parent` is null); nullptr, logged, on failure.
    SceneObject* Copy(const SceneObject& original, Scene* scene, SceneObject* parent)
    {
        if (!parent && !scene) return nullptr;
        if (parent) scene = parent->scene_;
        if (original.IsDestroying()) {
            Log::Error("Instantiate '{}': the object is being destroyed", original.Name());
            return nullptr;
        }
        if (const Component* stuck = FirstUncopyable(original)) {
            Log::Error("Instantiate '{}': the component {} on '{}' cannot be copied", original.Name(),
                       ReadableTypeName(typeid(*stuck)), stuck->Owner() ? stuck->Owner()->Name() : "");
            return nullptr;
        }
        Engine* engine = scene ? scene->GetEngine() : Engine::Current();
        if (!engine) engine = Engine::Current();
        std::optional<BuildScope> build;
        if (engine) build.emplace(*engine);

        std::unique_ptr<SceneObject> root;
        try {
            Recording recording(*this);
            root = CopyTree(original, scene);
        } catch (const std::exception& e) {
            Log::Error("Instantiate '{}': copying failed: {}", original.Name(), e.what());
            return nullptr;
        }
        Repoint();

        SceneObject* raw = root.get();
        if (parent) {
            raw->parent_ = parent;
            parent->children_.push_back(std::move(root));
        } else {
            scene->roots_.push_back(std::move(root));
        }
        detail::HierarchyChanged();
        if (engine) engine->DeferActivation(raw);
        else raw->PropagateActivate();
        return raw;
    }

    // The copy of an object of the copied subtree; nullptr for any other.
    Object* CopyOf(ObjectId original) const
    {
        auto it = copies_.find(Key(original));
        return it == copies_.end() ? nullptr : it->second.copy;
    }

private:
    struct Pair {
        const Object* original;
        Object* copy;
    };
    static uint64_t Key(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }

    // Installs this copier as the thread's Ref recorder for its lifetime.
    class Recording {
    public:
        explicit Recording(SubtreeCopier& copier) : previous_(detail::activeRefRecorder)
        {
            detail::activeRefRecorder = &copier;
        }
        ~Recording() { detail::activeRefRecorder = previous_; }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        detail::RefRecorder* previous_;
    };

    void Note(detail::RefSlot* ref) override { refs_.insert(ref); }
    void Forget(detail::RefSlot* ref) override { refs_.erase(ref); }

    static const Component* FirstUncopyable(const SceneObject& object)
    {
        if (object.IsDestroying()) return nullptr;
        for (auto& c : object.components_)
            if (!c->IsDestroying() && !c->copier_) return c.get();
        for (auto& child : object.children_)
            if (auto* stuck = FirstUncopyable(*child)) return stuck;
        return nullptr;
    }

    std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, Scene* scene)
    {
        auto copy = std::make_unique<SceneObject>(original.name_, scene);
        copy->tag_ = original.tag_;
        copy->layer_ = original.layer_;
        copy->activeSelf_ = original.activeSelf_;
        copy->transform_ = original.transform_;
        copies_.emplace(Key(original.Id()), Pair{&original, copy.get()});
        for (auto& c : original.components_) {
            if (c->IsDestroying()) continue;
            auto component = c->Copy();
            component->owner_ = copy.get();
            copies_.emplace(Key(c->Id()), Pair{c.get(), component.get()});
            copy->components_.push_back(std::move(component));
        }
        for (auto& child : original.children_) {
            if (child->IsDestroying()) continue;
            auto childCopy = CopyTree(*child, scene);
            childCopy->parent_ = copy.get();
            copy->children_.push_back(std::move(childCopy));
        }
        return copy;
    }

    // A copy has the dynamic type of its original, so the referenced part
    // (the T of a Ref<T>) lies at the same offset inside both.
    void Repoint()
    {
        for (auto* ref : refs_) {
            auto it = copies_.find(Key(ref->id_));
            if (it == copies_.end() || !ref->object_) continue;
            const auto* originalBase = static_cast<const char*>(dynamic_cast<const void*>(it->second.original));
            auto* copyBase = static_cast<char*>(dynamic_cast<void*>(it->second.copy));
            ref->object_ = copyBase + (static_cast<const char*>(ref->object_) - originalBase);
            ref->id_ = it->second.copy->Id();
        }
        refs_.clear();
    }

    std::unordered_map<uint64_t, Pair> copies_;
    std::unordered_set<detail::RefSlot*> refs_;
};

SceneObject* Instantiate(const SceneObject& original, SceneObject& parent)
{
    return SubtreeCopier().Copy(original, nullptr, &parent);
}

SceneObject* Instantiate(const SceneObject& original, Scene& scene)
{
    return SubtreeCopier().Copy(original, &scene, nullptr);
}

namespace detail {

Component* InstantiateComponent(const Component& original, Scene* scene, SceneObject* parent)
{
    auto* owner = original.Owner();
    if (!owner) return nullptr;
    SubtreeCopier copier;
    if (!copier.Copy(*owner, scene, parent)) return nullptr;
    return static_cast<Component*>(copier.CopyOf(original.Id()));
}

}  // namespace detail
}  // namespace engine
