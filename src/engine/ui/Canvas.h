#pragma once
// Canvases and the components that act on a whole subtree of UI:
//
//   Canvas            draws the UI objects under it. A root canvas (no canvas
//                     above it) covers the screen; a canvas under another one
//                     draws in place unless it overrides the sorting. Switching
//                     a canvas off hides, and takes pointer events away from,
//                     everything under it.
//   GraphicRaycaster  lets pointer events reach a canvas's graphics; while it
//                     is switched off they pass through them.
//   CanvasGroup       alpha, interactable and raycast blocking for a subtree.
//   RectMask2D        clips its subtree to its rectangle (drawing and hits).
//
// Drawing order: canvases by sorting order (root canvases and those that
// override the sorting), ties in tree order; inside one canvas, tree order.
// EventSystem.h hit-tests in exactly this order.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class SceneObject;
}

namespace engine::ui {

class Canvas : public Component {
public:
    /* SORTING */
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // A nested canvas draws by its own sorting order when this is set (root
    // canvases always do).
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    // The camera that sees the canvas's world (for projecting world points
    // onto it); may be empty.
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);

    /* TREE */
    // True when no canvas is above this one.
    bool IsRootCanvas() const;
    // The topmost canvas of this one's chain (itself for a root canvas).
    Canvas* RootCanvas();

private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Camera> worldCamera_;
};

class GraphicRaycaster : public Component {};

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    // False makes every Selectable below non-interactable.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // False lets pointer events pass through every graphic below.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    // True stops the groups above from acting on this subtree.
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

class RectMask2D : public Component {};

/* SUBTREE QUERIES (enabled components only) */
// The product of the alphas of the groups that act on the object.
float GroupAlpha(const SceneObject* object);
// False when a group acting on the object is not interactable.
bool GroupsAllowInteraction(const SceneObject* object);
// False when a group acting on the object lets raycasts pass.
bool GroupsBlockRaycasts(const SceneObject* object);
// The canvas that draws the object: the nearest enabled Canvas at or above it
// whose chain of canvases up to the root is enabled and active; nullptr when
// the object is not drawn by any canvas.
Canvas* DrawingCanvas(const SceneObject* object);

}  // namespace engine::ui
