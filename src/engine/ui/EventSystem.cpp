/*
 * Turns touches into calls on the handlers of UI objects. A raycast lists the graphics in drawing
 * order, reads the list backwards and keeps those that pass the filters. Down finds the targets of
 * a press and stores them per finger; Move and Up work from that record, and drop a finger that
 * has none. Since handlers may destroy objects, targets are held as Ref and looked up again before
 * each use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

Ref<EventSystem> g_current;

/* DRAWING ORDER */

struct DrawGroup {
    int sortingOrder;
    std::vector<Graphic*> graphics;
};

// The group is an index because adding to the vector can move its elements; -1 means no canvas so
// far, and graphics met then are left out. It is passed by value, so a nested canvas that opens
// its own group does not affect its siblings.
void Walk(SceneObject* object, int group, std::vector<DrawGroup>& groups)
{
    if (!object->IsActiveSelf() || object->IsDestroying()) return;
    if (auto* canvas = object->GetComponent<Canvas>()) {
        if (!canvas->IsEnabled()) return;  // hides its whole subtree
        if (group < 0 || canvas->OverrideSorting()) {
            groups.push_back({canvas->SortingOrder(), {}});
            group = static_cast<int>(groups.size()) - 1;
        }
    }
    if (group >= 0) {
        // An object's own graphics come before those of its children, which therefore draw over
        // it.
        for (auto* g : object->GetComponents<Graphic>())
            if (g->IsEnabled()) groups[group].graphics.push_back(g);
    }
    // Children may be re-ordered by a handler later; this walk takes them as they are now.
    for (auto& child : object->Children()) Walk(child.get(), group, groups);
}

bool PassesRaycastFilters(const Graphic& graphic, Vec2 point)
{
    auto* rect = graphic.GetRectTransform();
    if (!rect || !rect->ContainsScreenPoint(point)) return false;
    const SceneObject* object = graphic.Owner();
    if (!GroupsBlockRaycasts(object)) return false;
    // Goes up to the root, past nested canvases, so a disabled raycaster or a mask on an outer
    // object also counts. An object with no raycaster above it is not held back.
    for (auto* o = object; o; o = o->Parent()) {
        for (auto* r : o->GetComponents<GraphicRaycaster>())
            if (!r->IsEnabled()) return false;
        for (auto* m : o->GetComponents<RectMask2D>()) {
            if (!m->IsEnabled()) continue;
            auto* maskRect = m->GetComponent<RectTransform>();
            if (maskRect && !maskRect->ContainsScreenPoint(point)) return false;
        }
    }
    return true;
}

/* HANDLER LOOKUP AND CALLS */

template <typename I>
bool HasHandler(const SceneObject* object)
{
    for (auto& c : object->Components())
        if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

// The nearest object at or above `start` with a handler of I.
template <typename I>
SceneObject* GetEventHandler(SceneObject* start)
{
    // A disabled handler does not count, so the search then goes on to the parent.
    for (auto* o = start; o; o = o->Parent())
        if (HasHandler<I>(o)) return o;
    return nullptr;
}

// Calls every handler of I on the object; a handler's failure is logged.
template <typename I, typename F>
bool Execute(SceneObject* object, F&& call)
{
    if (!object) return false;
    // Collected before the first call, because a handler may add, remove or destroy components
    // while the object's own list is being walked.
    std::vector<Ref<Component>> handlers;
    for (auto& c : object->Components())
        if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        auto* c = ref.Get();
        // An earlier handler in this loop may have destroyed or disabled this one.
        if (!c || !c->IsActiveAndEnabled()) continue;
        try {
            call(*dynamic_cast<I*>(c));
        } catch (const std::exception& e) {
            Log::Error("exception in a pointer handler of '{}': {}", object->Name(), e.what());
        } catch (...) {
            Log::Error("unknown exception in a pointer handler of '{}'", object->Name());
        }
    }
    // True also when the handlers threw or were skipped: it tells that there were some, not that
    // they succeeded.
    return !handlers.empty();
}

template <typename I, typename F>
SceneObject* ExecuteHierarchy(SceneObject* start, F&& call)
{
    // Only the nearest object with a handler gets the event; it does not travel further up. Down
    // keeps the returned object as the press target.
    auto* target = GetEventHandler<I>(start);
    if (target) Execute<I>(target, std::forward<F>(call));
    return target;
}

}  // namespace

std::vector<Graphic*> CollectDrawOrder()
{
    std::vector<Graphic*> out;
    auto* engine = Engine::Current();
    if (!engine) return out;
    std::vector<DrawGroup> groups;
    for (auto* scene : engine->GetSceneManager().LoadedScenes())
        for (auto& root : scene->Roots()) Walk(root.get(), -1, groups);
    // Stability keeps tree order among equal orders: groups with orders 0, 5, 0 end up as first,
    // third, second.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const DrawGroup& a, const DrawGroup& b) { return a.sortingOrder < b.sortingOrder; });
    for (auto& g : groups) out.insert(out.end(), g.graphics.begin(), g.graphics.end());
    return out;
}

std::vector<RaycastResult> RaycastAll(Vec2 screenPoint)
{
    std::vector<RaycastResult> hits;
    auto order = CollectDrawOrder();
    // What is drawn last lies on top, so the first hit is the topmost.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        if (!g->RaycastTarget() || !g->IsActiveAndEnabled()) continue;
        if (!PassesRaycastFilters(*g, screenPoint)) continue;
        hits.push_back({g, g->Owner()});
    }
    return hits;
}

SceneObject* RaycastTop(Vec2 screenPoint)
{
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().object;
}

/* EVENT SYSTEM */

EventSystem* EventSystem::Current() { return g_current.Get(); }

void EventSystem::OnEnable()
{
    if (auto* other = g_current.Get(); other && other != this && other->IsActiveAndEnabled()) {
        Log::Warning("a second EventSystem on '{}' is ignored; '{}' dispatches pointer events",
                     Owner() ? Owner()->Name() : "", other->Owner() ? other->Owner()->Name() : "");
        // Leaving before the subscription keeps the handler id and input unset, so OnDisable has
        // nothing to remove for an ignored system.
        return;
    }
    auto* engine = Engine::Current();
    if (!engine) return;
    g_current = Ref<EventSystem>(this);
    input_ = &engine->GetInput();
    // The callback captures this object, so it must be removed in OnDisable before the object goes
    // away.
    touchHandler_ = input_->TouchChanged.Add([this](const input::Touch& t) { HandleTouch(t); });
}

void EventSystem::OnDisable()
{
    if (input_ && touchHandler_) input_->TouchChanged.Remove(touchHandler_);
    input_ = nullptr;
    touchHandler_ = 0;
    // Fingers still down are forgotten, and their later moves and ends find no record.
    pointers_.clear();
    if (g_current.Get() == this) g_current.Reset();
}

void EventSystem::SetSelectedObject(SceneObject* object)
{
    auto* old = selected_.Get();
    if (old == object) return;
    // Stored before the calls, so handlers see the new selection, and selecting the same object
    // again from inside one returns at once.
    selected_ = Ref<SceneObject>(object);
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverUi(int fingerId) const
{
    auto it = pointers_.find(fingerId);
    // Tests the finger's last known position against the UI as it is now, not as it was at the
    // press.
    return it != pointers_.end() && RaycastTop(it->second.position) != nullptr;
}

SceneObject* EventSystem::PressedObject(int fingerId) const
{
    auto it = pointers_.find(fingerId);
    return it == pointers_.end() ? nullptr : it->second.press.Get();
}

PointerEventData EventSystem::MakeData(int fingerId, const Pointer& p, Vec2 position, Vec2 delta,
                                       SceneObject* hit) const
{
    PointerEventData data;
    data.fingerId = fingerId;
    data.position = position;
    data.pressPosition = p.pressPosition;
    data.delta = delta;
    data.currentRaycast = hit;
    data.pointerPress = p.press.Get();
    data.dragging = p.dragging;
    return data;
}

void EventSystem::HandleTouch(const input::Touch& touch)
{
    switch (touch.phase) {
    case input::TouchPhase::Began: Down(touch.fingerId, touch.position); break;
    case input::TouchPhase::Moved: Move(touch.fingerId, touch.position); break;
    case input::TouchPhase::Ended: Up(touch.fingerId, touch.position, false); break;
    case input::TouchPhase::Canceled: Up(touch.fingerId, touch.position, true); break;
    case input::TouchPhase::None:
    case input::TouchPhase::Stationary: break;
    }
}

void EventSystem::Down(int fingerId, Vec2 position)
{
    Pointer p;
    p.pressPosition = position;
    p.position = position;
    SceneObject* hit = RaycastTop(position);
    p.pressRaycast = Ref<SceneObject>(hit);
    // A press on something without a select handler passes null here and so clears the selection.
    SetSelectedObject(GetEventHandler<ISelectHandler>(hit));
    auto data = MakeData(fingerId, p, position, {}, hit);
    SceneObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles clicks but not presses still becomes the press target, as Up sends a
    // click only to that target.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    p.press = Ref<SceneObject>(press);
    // Looked up separately from the press target, so a button inside a draggable area can be
    // pressed while the area around it takes the drag.
    p.drag = Ref<SceneObject>(GetEventHandler<IDragHandler>(hit));
    pointers_[fingerId] = p;
}

void EventSystem::Move(int fingerId, Vec2 position)
{
    auto it = pointers_.find(fingerId);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    // Must be taken before the stored position is overwritten, or it would be zero.
    Vec2 delta = position - p.position;
    p.position = position;
    SceneObject* drag = p.drag.Get();
    if (!drag) return;
    SceneObject* hit = RaycastTop(position);
    // Measured from the press, not from the last move, so many small moves add up. With a
    // threshold of 10, a press at (100, 100) starts to drag at (106, 108).
    if (!p.dragging && (position - p.pressPosition).Length() >= dragThreshold_) {
        p.dragging = true;
        auto data = MakeData(fingerId, p, position, delta, hit);
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // The drag takes over from another object's press: that object is released now and
        // forgotten, so Up does not release it twice. When both are the same object, its release
        // waits for Up.
        if (auto* press = p.press.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            p.press.Reset();
        }
        p.eligibleForClick = false;
    }
    // Not an else: the move that begins a drag also delivers its first OnDrag.
    if (p.dragging) {
        auto data = MakeData(fingerId, p, position, delta, hit);
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::Up(int fingerId, Vec2 position, bool canceled)
{
    auto it = pointers_.find(fingerId);
    if (it == pointers_.end()) return;
    // Copied and erased before any handler runs, so the finger no longer counts as pressed inside
    // them and changes to the map cannot disturb this call.
    Pointer p = it->second;
    pointers_.erase(it);
    Vec2 delta = position - p.position;
    p.position = position;
    SceneObject* hit = RaycastTop(position);
    auto data = MakeData(fingerId, p, position, delta, hit);
    if (auto* press = p.press.Get()) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        // The release must lead to the same click handler as the press, though a different child
        // of it may be hit. A cancelled touch or one that became a drag gives no click.
        if (!canceled && p.eligibleForClick && GetEventHandler<IPointerClickHandler>(hit) == press)
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // A cancelled drag is ended too, so each handler can undo what it began.
    if (p.dragging) {
        if (auto* drag = p.drag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
}

}  // namespace engine::ui
