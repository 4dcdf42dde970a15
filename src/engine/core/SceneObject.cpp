/*
 * Builds and edits a tree in which each object owns its children and components through
 * unique_ptr, while parent_ and scene_ are plain back pointers. Changes of parent or active flag
 * compare IsActiveInHierarchy before and after, and run the activate or deactivate hooks only when
 * the answer flips. While the engine is building, activation is deferred to it instead of run at
 * once. The activate and deactivate walks work on Ref snapshots, because hooks may change the
 * lists. Destroy only marks and queues, so pointers outlive the call.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// An object without a scene falls back to the current engine. The result may be null, so callers
// test it.
Engine* EngineOf(const Scene* scene) { return scene ? scene->GetEngine() : Engine::Current(); }
}  // namespace

SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

// The explicit clears matter: members are destroyed in reverse order of declaration, which would
// free components_ before children_.
SceneObject::~SceneObject()
{
    // Children first, then components, as the destruction order promises.
    children_.clear();
    components_.clear();
}

SceneObject* SceneObject::CreateChild(std::string name)
{
    auto child = std::make_unique<SceneObject>(std::move(name), scene_);
    child->parent_ = this;
    auto* raw = child.get();
    children_.push_back(std::move(child));
    detail::HierarchyChanged();
    return raw;
}

// Strict: an object is not its own child, and a null ancestor gives false.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const
{
    for (auto* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

// Hands ownership to the caller, so dropping the result destroys this object. Returns null when
// the owning list does not hold it. scene_ stays as it was.
std::unique_ptr<SceneObject> SceneObject::Detach()
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    auto self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    detail::HierarchyChanged();
    return self;
}

void SceneObject::SetSceneRecursive(Scene* scene)
{
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

bool SceneObject::SetParent(SceneObject* parent)
{
    // With A above B, A.SetParent(B) finds B.IsChildOf(A) true and is refused. A cycle would make
    // the walks along parent_ endless.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("SetParent: '{}' cannot move under itself or its own child", name_);
        return false;
    }
    // Read before Detach, which clears parent_ and with it the influence of the old ancestors.
    bool wasActive = IsActiveInHierarchy();
    auto self = Detach();
    if (!self) return false;
    if (parent) {
        parent_ = parent;
        // The subtree gets its new scene before any hook runs, and the engine lookup below then
        // uses that scene.
        SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    detail::HierarchyChanged();
    bool isActive = IsActiveInHierarchy();
    // A move between two active parents, or two inactive ones, runs no hooks.
    if (wasActive && !isActive) PropagateDeactivate();
    if (!wasActive && isActive) {
        if (auto* e = EngineOf(scene_); e && e->IsBuilding()) e->DeferActivation(this);
        else PropagateActivate();
    }
    return true;
}

int SceneObject::SiblingIndex() const
{
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position, counted after removal: in [A, B, C, D], moving A to 2 gives [B,
// C, A, D]. Out-of-range values are clamped, which is how SetAsLastSibling can pass a huge number.
void SceneObject::SetSiblingIndex(int index)
{
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int current = SiblingIndex();
    if (current < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(self));
    detail::HierarchyChanged();
}

// Each path part is matched against direct children only. When the rest of the path fails under
// one match, the search goes on to the next sibling of that name: "Arm/Hand" is found even if only
// the second "Arm" has a "Hand".
SceneObject* SceneObject::Find(std::string_view path) const
{
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (auto& c : children_) {
        if (c->name_ == head) {
            if (slash == std::string_view::npos) return c.get();
            if (auto* found = c->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

SceneObject* SceneObject::FindDeep(std::string_view name)
{
    if (name_ == name) return this;
    for (auto& c : children_)
        if (auto* found = c->FindDeep(name)) return found;
    return nullptr;
}

bool SceneObject::IsActiveInHierarchy() const
{
    for (auto* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (active == activeSelf_) return;
    // Under an inactive parent both readings are false, so only the flag changes and the hooks
    // wait for the parent.
    bool wasActive = IsActiveInHierarchy();
    activeSelf_ = active;
    detail::HierarchyChanged();
    bool isActive = IsActiveInHierarchy();
    if (wasActive && !isActive) PropagateDeactivate();
    if (!wasActive && isActive) {
        if (auto* e = EngineOf(scene_); e && e->IsBuilding()) e->DeferActivation(this);
        else PropagateActivate();
    }
}

Vec3 SceneObject::WorldPosition() const { return parent_ ? parent_->LocalToWorld(transform_.localPosition) : transform_.localPosition; }

Quat SceneObject::WorldRotation() const
{
    return parent_ ? parent_->WorldRotation() * transform_.localRotation : transform_.localRotation;
}

// Scales, rotates, then translates, and repeats this in each ancestor. With scale 2, no rotation
// and position (5, 0, 0), local (1, 0, 0) becomes (7, 0, 0) in the parent's space.
Vec3 SceneObject::LocalToWorld(Vec3 local) const
{
    Vec3 p = transform_.localRotation * local.Scale(transform_.localScale) + transform_.localPosition;
    return parent_ ? parent_->LocalToWorld(p) : p;
}

void SceneObject::SetWorldPosition(Vec3 position)
{
    if (!parent_) {
        transform_.localPosition = position;
        return;
    }
    // Undo the parents' transforms from the root down.
    std::vector<const SceneObject*> chain;
    for (auto* p = parent_; p; p = p->parent_) chain.push_back(p);
    Vec3 v = position;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto& t = (*it)->transform_;
        v = t.localRotation.Inverse() * (v - t.localPosition);
        // Scale is undone last, as it was applied first: 7 gives (7 - 5) / 2 = 1. An axis with
        // scale zero cannot be inverted and yields 0 instead of a division by zero.
        v = {t.localScale.x != 0 ? v.x / t.localScale.x : 0, t.localScale.y != 0 ? v.y / t.localScale.y : 0,
             t.localScale.z != 0 ? v.z / t.localScale.z : 0};
    }
    transform_.localPosition = v;
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    // The owner is set before any hook can run, so Awake can already reach the object and its
    // other components.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    detail::HierarchyChanged();
    auto* engine = EngineOf(scene_);
    if (engine && engine->IsBuilding()) {
        engine->DeferActivation(this);
        return;
    }
    if (!IsActiveInHierarchy()) return;
    raw->CallAwake();
    // Awake may have deactivated the object: then OnEnable waits for its activation.
    if (raw->enabled_ && !raw->IsDestroying() && IsActiveInHierarchy()) raw->CallOnEnable();
}

void SceneObject::PropagateActivate()
{
    if (!IsActiveInHierarchy() || IsDestroying()) return;
    // Snapshot: a hook may add components or children; those run their own path.
    std::vector<Ref<Component>> components;
    components.reserve(components_.size());
    for (auto& c : components_) components.emplace_back(c.get());
    for (auto& ref : components) {
        auto* c = ref.Get();
        // Checked again for each component, since an earlier hook may have freed or marked this
        // one, or deactivated the object.
        if (!c || c->IsDestroying() || !IsActiveInHierarchy()) continue;
        c->CallAwake();
        // The onEnableCalled_ test prevents a second OnEnable when a hook has already caused the
        // first.
        if (c->enabled_ && !c->onEnableCalled_ && IsActiveInHierarchy()) c->CallOnEnable();
    }
    std::vector<Ref<SceneObject>> children;
    children.reserve(children_.size());
    for (auto& c : children_) children.emplace_back(c.get());
    for (auto& ref : children)
        if (auto* child = ref.Get(); child && child->activeSelf_) child->PropagateActivate();
}

// Runs after the object has become inactive. Children with activeSelf_ off were inactive before,
// so their subtrees are skipped.
void SceneObject::PropagateDeactivate()
{
    std::vector<Ref<SceneObject>> children;
    for (auto& c : children_) children.emplace_back(c.get());
    for (auto& ref : children)
        if (auto* child = ref.Get(); child && child->activeSelf_) child->PropagateDeactivate();
    std::vector<Ref<Component>> components;
    for (auto& c : components_) components.emplace_back(c.get());
    // Testing onEnableCalled_ rather than enabled_ pairs each OnDisable with an OnEnable that
    // really ran.
    for (auto& ref : components)
        if (auto* c = ref.Get(); c && c->onEnableCalled_) c->CallOnDisable();
}

void SceneObject::PropagateDestroy()
{
    for (auto& child : children_) child->PropagateDestroy();
    // A component that never awoke gets neither hook. Tasks are cancelled last, after both hooks
    // have run.
    for (auto& c : components_) {
        if (c->onEnableCalled_) c->CallOnDisable();
        if (c->awoken_) c->CallOnDestroy();
        c->tasks_.CancelAll();
    }
}

// Appends parents before children and does not clear out. It tests only activeSelf_ on the way
// down, so the caller must start from an object whose ancestors are active.
void SceneObject::CollectActive(std::vector<Component*>& out) const
{
    if (!activeSelf_ || IsDestroying()) return;
    for (auto& c : components_)
        if (c->enabled_ && c->awoken_ && !c->IsDestroying()) out.push_back(c.get());
    for (auto& child : children_) child->CollectActive(out);
}

namespace {
// Marking the whole subtree at once makes GetComponent skip its components right away, and makes a
// later Destroy on any part of it return early.
void MarkTree(SceneObject* object)
{
    object->MarkDestroying();
    for (auto& c : object->Components()) c->MarkDestroying();
    for (auto& child : object->Children()) MarkTree(child.get());
}
}  // namespace

void Destroy(SceneObject* object)
{
    if (!object || object->IsDestroying()) return;
    MarkTree(object);
    if (auto* engine = EngineOf(object->GetScene())) engine->QueueDestroy(object, true);
}

void Destroy(Component* component)
{
    if (!component || component->IsDestroying()) return;
    component->MarkDestroying();
    // A component without an owner is queued with the current engine.
    auto* engine = EngineOf(component->Owner() ? component->Owner()->GetScene() : nullptr);
    if (engine) engine->QueueDestroy(component, false);
}

}  // namespace engine
