/*
 * Answers questions about a UI object by walking from it up through its parents. Nothing is
 * cached, so a change of parent, enabled state or alpha shows in the next query. The three group
 * queries share one walk and differ only in how they combine what it visits.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/scene/Camera.h"

namespace engine::ui {

Camera* Canvas::WorldCamera() const { return worldCamera_.Get(); }
void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = Ref<Camera>(camera); }

bool Canvas::IsRootCanvas() const
{
    auto* owner = Owner();
    if (!owner) return true;
    // Canvases that are switched off count here too, unlike in DrawingCanvas, so disabling an
    // outer canvas does not turn this one into a root.
    for (auto* p = owner->Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas()
{
    Canvas* root = this;
    auto* owner = Owner();
    if (!owner) return root;
    for (auto* p = owner->Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

namespace {

template <typename F>
void ForEachActingGroup(const SceneObject* object, F&& f)
{
    for (auto* o = object; o; o = o->Parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            f(*g);
            if (g->IgnoreParentGroups()) stop = true;
        }
        // Checked after the inner loop, so a group that ignores its parents still lets the other
        // groups on its own object act.
        if (stop) return;
    }
}

}  // namespace

float GroupAlpha(const SceneObject* object)
{
    float alpha = 1;
    // A group of 0.5 inside one of 0.8 gives 0.4, or 0.5 when the inner one ignores its parents.
    ForEachActingGroup(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool GroupsAllowInteraction(const SceneObject* object)
{
    bool allowed = true;
    ForEachActingGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.Interactable(); });
    return allowed;
}

bool GroupsBlockRaycasts(const SceneObject* object)
{
    bool blocks = true;
    ForEachActingGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.BlocksRaycasts(); });
    return blocks;
}

Canvas* DrawingCanvas(const SceneObject* object)
{
    if (!object || !object->IsActiveInHierarchy()) return nullptr;
    Canvas* nearest = nullptr;
    for (auto* o = object; o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>()) {
            // The walk goes on to the root after the nearest canvas is found, because a disabled
            // canvas further up hides the object as well.
            if (!c->IsEnabled()) return nullptr;
            if (!nearest) nearest = c;
        }
    }
    return nearest;
}

}  // namespace engine::ui
