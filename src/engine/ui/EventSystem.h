#pragma once
// Pointer events: hit tests over the canvases and the dispatch of touches to
// the UI, as a phone's canvas UI does it.
//
// Drawing order (back to front): canvases sorted by sorting order, ties in
// tree order (scenes in load order, roots and children in sibling order);
// root canvases and canvases that override the sorting sort on their own,
// other nested canvases draw in place. Inside a canvas, graphics draw in tree
// order, so a later sibling covers an earlier one.
//
// A hit test goes through the drawn graphics front to back and takes every
// raycast target whose rectangle holds the point, skipping those under a
// switched-off GraphicRaycaster, under a CanvasGroup that lets raycasts
// pass, or clipped away by a RectMask2D. The first of them, the topmost, is
// what the pointer is over, whether or not anything there handles pointers:
// a full-screen image swallows every tap beneath it.
//
// Dispatch (the EventSystem component, one per run, on a persistent scene):
//   touch down   the topmost hit's nearest handler of "down" (or else of
//                "click") becomes the pressed object and gets OnPointerDown;
//                the nearest ISelectHandler becomes the selection.
//   touch move   past the drag threshold (10 px), the nearest drag handler
//                gets OnBeginDrag and then OnDrag; when it is not the pressed
//                object, the press ends (OnPointerUp) and no click follows.
//   touch up     the pressed object gets OnPointerUp, and OnPointerClick when
//                the topmost hit at the release point has that same object as
//                its nearest click handler. A drag ends with OnEndDrag.
// Touches come from the input system (QueueTap and friends) and are applied
// at the start of the next frame, before Start and Update.

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
namespace input {
struct Touch;
class InputSystem;
}  // namespace input
}  // namespace engine

namespace engine::ui {

class Graphic;

struct PointerEventData {
    int fingerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since the last event of this finger
    SceneObject* currentRaycast = nullptr;  // the topmost hit at `position`
    SceneObject* pointerPress = nullptr;    // the pressed object, if any
    bool dragging = false;
};

/* HANDLERS (implemented by components) */
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

struct RaycastResult {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
};

/* HIT TESTS (over the scenes of the running engine) */
// Every drawn graphic, back to front.
std::vector<Graphic*> CollectDrawOrder();
// The raycast targets at a screen point, topmost first.
std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
// The object of the topmost raycast target at the point; nullptr over nothing.
SceneObject* RaycastTop(Vec2 screenPoint);

class EventSystem : public Component {
public:
    static constexpr float kDefaultDragThreshold = 10;  // pixels

    // The event system that dispatches; nullptr when none is enabled.
    static EventSystem* Current();

    float PixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    /* SELECTION */
    SceneObject* SelectedObject() const { return selected_.Get(); }
    // Deselects the old selection (IDeselectHandler) and selects the new one.
    void SetSelectedObject(SceneObject* object);

    /* QUERIES */
    // True when a finger is down over a raycast target of the UI.
    bool IsPointerOverUi(int fingerId) const;
    // The pressed object of a finger that is down; nullptr otherwise.
    SceneObject* PressedObject(int fingerId) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        Vec2 pressPosition;
        Vec2 position;
        Ref<SceneObject> pressRaycast;
        Ref<SceneObject> press;
        Ref<SceneObject> drag;
        bool dragging = false;
        bool eligibleForClick = true;
    };
    void HandleTouch(const input::Touch& touch);
    void Down(int fingerId, Vec2 position);
    void Move(int fingerId, Vec2 position);
    void Up(int fingerId, Vec2 position, bool canceled);
    PointerEventData MakeData(int fingerId, const Pointer& p, Vec2 position, Vec2 delta, SceneObject* hit) const;

    std::map<int, Pointer> pointers_;
    Ref<SceneObject> selected_;
    float dragThreshold_ = kDefaultDragThreshold;
    input::InputSystem* input_ = nullptr;
    int touchHandler_ = 0;
};

}  // namespace engine::ui
