/*
 * Turns mouse buttons or touches into one set of gesture events: Pressed, LongPress, Dragged and
 * Released, each with an index, a time and a position. Awake picks the input source, and Update
 * polls it and raises the events, the index being the mouse button or the finger id. inputFlag
 * marks a running sequence; its first press decides uiJudgmentFlag, which lasts until everything
 * is released. Losing focus, pausing or removing a device releases the taken touch slots by force.
 * InputControl subscribes to these events and prints them into text objects.
 */
#include "ui/TouchGestureRecognizer.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"

using engine::Vec2;
using engine::Vec3;
using engine::input::InputSystem;
using engine::input::TouchPhase;

namespace {

InputSystem* Input()
{
    auto* e = engine::Engine::Current();
    return e ? &e->GetInput() : nullptr;
}

Vec3 ToVec3(Vec2 p) { return {p.x, p.y, 0}; }

// Positions differ from a squared distance of 1e-10 square pixels on.
bool Differs(Vec2 a, Vec2 b)
{
    float dx = a.x - b.x;
    float dy = a.y - b.y;
    return dx * dx + dy * dy >= 1e-10f;
}

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

TouchGestureRecognizer::TouchGestureRecognizer() = default;
TouchGestureRecognizer::~TouchGestureRecognizer() = default;

// Stamps mouse events, holds, drags and forced releases; touch presses and releases carry the time
// of the touch record instead.
double TouchGestureRecognizer::Now() { return engine::Now(engine::DelayType::Realtime); }

// A handheld uses touch, anything else the mouse. Without a mouse at this point no button history
// is made, and Update then skips the mouse step.
void TouchGestureRecognizer::Awake()
{
    auto* input = Input();
    if (input && input->IsHandheld()) {
        useMouse = false;
        useTouch = true;
    } else {
        useMouse = true;
        useTouch = false;
        if (!mouseRecords[0] && input && input->IsMousePresent()) {
            for (int b = 0; b < maxmMouseType; ++b) {
                mouseRecords[b] = std::make_unique<engine::input::ControlStateHistory>(input, b, 2);
                mouseRecords[b]->StartRecording();
            }
        }
    }
    if (numberOfFingers < 0) numberOfFingers = 0;
    if (numberOfFingers != 0) {
        // -1 marks a free slot. Ids are counted up from 1, so a taken slot cannot be mistaken for
        // a free one.
        touchId.assign(static_cast<size_t>(numberOfFingers), -1);
        draggedTouchPos.assign(static_cast<size_t>(numberOfFingers), Vec2{});
    }
    touchIdCount = 0;
    inputFlag = false;
    uiJudgmentFlag = false;
    mouseInputFlag = {};
}

void TouchGestureRecognizer::OnEnable()
{
    auto* input = Input();
    if (!input) return;
    // Enabling again resumes the mouse recording that disabling stopped.
    for (auto& r : mouseRecords)
        if (r) r->StartRecording();
    deviceHandler_ = input->OnDeviceChange.Add(
        [this](engine::input::InputDevice* d, engine::input::DeviceChange c) { ForcedInputRelease(d, c); });
    focusHandler_ = input->FocusChanged.Add([this](bool focus) { OnFocus(focus); });
}

void TouchGestureRecognizer::OnDisable()
{
    for (auto& r : mouseRecords)
        if (r) r->StopRecording();
    if (auto* input = Input()) {
        input->OnDeviceChange.Remove(deviceHandler_);
        input->FocusChanged.Remove(focusHandler_);
    }
    // The ids are valid for one enable; OnEnable adds the handlers anew and stores fresh ones.
    deviceHandler_ = focusHandler_ = 0;
}

void TouchGestureRecognizer::OnDestroy()
{
    for (auto& r : mouseRecords)
        if (r) r->Dispose();
}

void TouchGestureRecognizer::OnApplicationPause(bool paused)
{
    if (paused)
        ForcedInputRelease();
    else
        ResetData();
}

void TouchGestureRecognizer::OnFocus(bool focus)
{
    if (!focus)
        ForcedInputRelease();
    else
        ResetData();
}

// Tells whether any UI lies under the point and leaves the hits in raycastResults. Without an
// event system the answer is no.
bool TouchGestureRecognizer::UIJudgment(float x, float y)
{
    raycastResults.clear();
    if (!engine::ui::EventSystem::Current()) return false;
    raycastResults = engine::ui::RaycastAll({x, y});
    return !raycastResults.empty();
}

// Frees every slot without raising events, so listeners that still need a release must get it from
// ForcedInputRelease first.
void TouchGestureRecognizer::ResetData()
{
    for (auto& id : touchId) id = -1;
    inputFlag = false;
    uiJudgmentFlag = false;
}

// Raises Released for each taken slot, even while muted, with a zero position because no touch
// record is at hand. The slots stay taken: clearing them is left to ResetData, which pause and
// focus call on the way back.
void TouchGestureRecognizer::ForcedInputRelease()
{
    for (int i = 0; i < numberOfFingers && i < static_cast<int>(touchId.size()); ++i)
        if (touchId[static_cast<size_t>(i)] != -1) Released.Invoke(i, Now(), Vec3{});
}

void TouchGestureRecognizer::ForcedInputRelease(engine::input::InputDevice*, engine::input::DeviceChange change)
{
    if (change != engine::input::DeviceChange::Removed) return;
    // The release has to come before the reset, which wipes the ids that tell which fingers are
    // down.
    ForcedInputRelease();
    ResetData();
}

void TouchGestureRecognizer::Update()
{
    if (useMouse && mouseRecords[0]) MouseStep();
    if (useTouch) TouchStep();
}

void TouchGestureRecognizer::MouseStep()
{
    for (int b = 0; b < maxmMouseType; ++b) MouseButtonStep(b);
    auto* input = Input();
    bool anyPressed = false;
    for (int b = 0; b < maxmMouseType; ++b)
        if (mouseRecords[b]->Count() > 0 && input && input->IsMouseButtonPressed(b)) anyPressed = true;
    // The sequence ends after the button steps, so the release that finishes it is still tested
    // against the UI result of its first press.
    if (!anyPressed && (inputFlag || uiJudgmentFlag)) {
        inputFlag = false;
        uiJudgmentFlag = false;
    }
}

// Raises the events of one button. The records stay in the history until the release clears them,
// so a held button goes on raising LongPress in every Update, once per record, unless muted.
void TouchGestureRecognizer::MouseButtonStep(int b)
{
    auto* input = Input();
    if (!input) return;
    auto& history = *mouseRecords[b];
    auto& flag = mouseInputFlag[static_cast<size_t>(b)];
    // Each record only triggers the tests; they read the button as it is now.
    size_t count = history.Count();
    for (size_t r = 0; r < count; ++r) {
        bool pressed = input->IsMouseButtonPressed(b);
        Vec2 pos = input->MousePosition();
        if (pressed && !flag) {
            flag = true;
            // The UI test runs for the first button of a sequence; a second button pressed
            // meanwhile shares its result.
            if (!inputFlag) {
                inputFlag = true;
                if (useUIJudgement) uiJudgmentFlag = UIJudgment(pos.x, pos.y);
            }
            // Starting from the press position keeps the press itself from counting as a drag.
            draggedMousePos = pos;
            if (!Muted()) Pressed.Invoke(b, Now(), ToVec3(pos));
        }
        if (!Muted() && flag) LongPress.Invoke(b, Now(), ToVec3(pos));
        if (!Muted() && flag && Differs(pos, draggedMousePos)) {
            draggedMousePos = pos;
            Dragged.Invoke(b, Now(), ToVec3(pos));
        }
        if (!pressed && flag) {
            flag = false;
            if (!Muted()) Released.Invoke(b, Now(), ToVec3(pos));
            // The remaining passes were counted on the records just cleared, so the loop has to
            // end here.
            history.Clear();
            break;
        }
    }
}

// Handles each finger in the order press, hold, drag, release, so a tap that begins and ends
// within one frame still gives Pressed, one LongPress for its Began record and Released, and
// leaves its slot free.
void TouchGestureRecognizer::TouchStep()
{
    if (numberOfFingers == 0) return;
    auto* input = Input();
    // The list as it stands at the start of the step: handlers run inside it.
    std::vector<engine::input::Touch> fingers;
    if (input && input->CurrentTouchscreen()) fingers = input->Touches();
    const auto& touches = fingers;  // the active touches: the same records here
    for (int i = 0; i < numberOfFingers; ++i) {
        if (i >= static_cast<int>(fingers.size())) break;
        const auto& f = fingers[static_cast<size_t>(i)];
        int k = f.fingerId;
        // The finger id is the slot index, so ids beyond the configured number of fingers are
        // ignored.
        if (k < 0 || k >= numberOfFingers) continue;
        auto ks = static_cast<size_t>(k);
        Vec3 pos = ToVec3(f.position);
        // Press: the oldest Began record while the slot is free, at that
        // record's time (a tap that also ended in this frame keeps the time
        // the finger came down).
        for (auto it = f.history.rbegin(); it != f.history.rend(); ++it) {
            if (it->phase != TouchPhase::Began || touchId[ks] != -1) continue;
            touchId[ks] = ++touchIdCount;
            // Only the first finger of a sequence is tested against the UI; fingers that join
            // later inherit the result.
            if (!inputFlag) {
                inputFlag = true;
                if (useUIJudgement) uiJudgmentFlag = UIJudgment(f.position.x, f.position.y);
            }
            draggedTouchPos[ks] = f.position;
            if (!Muted()) Pressed.Invoke(k, it->time, pos);
            break;
        }
        // Hold: once per Began or Moved record of the history.
        for (const auto& rec : f.history) {
            if (Muted()) break;
            if (rec.phase == TouchPhase::Began || rec.phase == TouchPhase::Moved) LongPress.Invoke(k, Now(), pos);
        }
        // Drag.
        if (!Muted() && Differs(f.position, draggedTouchPos[ks])) {
            // Measured from the last reported position, so a resting finger raises no further
            // drags.
            draggedTouchPos[ks] = f.position;
            Dragged.Invoke(k, Now(), pos);
        }
        // Release. A touch the system cancels releases like an ended one, so
        // its slot does not stay taken and a muted sequence can end.
        if (IsOver(f.phase)) {
            // The slot is freed even while muted; otherwise the sequence could not end and the
            // muting would stay.
            touchId[ks] = -1;
            if (!Muted()) Released.Invoke(k, f.time, pos);
        } else if (i < static_cast<int>(touches.size()) && IsOver(touches[static_cast<size_t>(i)].phase)) {
            const auto& t = touches[static_cast<size_t>(i)];
            if (t.fingerId >= 0 && t.fingerId < numberOfFingers) touchId[static_cast<size_t>(t.fingerId)] = -1;
            if (!Muted()) Released.Invoke(t.fingerId, t.time, ToVec3(t.position));
        }
    }
    // The sequence lasts while any slot is taken. Clearing the UI result as soon as one of two
    // fingers lifts would change the muting for the other one halfway.
    bool anyTaken = false;
    for (int id : touchId)
        if (id != -1) anyTaken = true;
    if (anyTaken) {
        inputFlag = true;
    } else {
        inputFlag = false;
        uiJudgmentFlag = false;
    }
}

/* INPUT CONTROL */

std::string InputControl::Format(int finger, double time, Vec3 pos)
{
    return fmt::format("FingerIndex = {}\nTime = {}\nPos = ({:.1f}, {:.1f}, {:.1f})", finger, time, pos.x, pos.y,
                       pos.z);
}

// The position in the collected list decides which finger a text shows: the first text found
// serves finger 0, the next finger 1. Reordering the hierarchy therefore reassigns them.
void InputControl::Start()
{
    if (auto* root = debugTexts.Get()) {
        text.clear();
        // Hierarchy order: the object, then its children depth first.
        std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
            if (auto* t = o->GetComponent<engine::ui::Text>()) text.emplace_back(t);
            for (auto& c : o->Children()) walk(c.get());
        };
        walk(root);
    }
}

// The use flags are read here alone, so changing one takes effect at the next enable. Each handler
// is stored with its event, since an id means nothing without the event that issued it.
void InputControl::OnEnable()
{
    auto* rec = inputManager.Get();
    if (!rec) return;
    auto add = [&](bool use, GestureEvent& e) {
        if (use) handlers_.emplace_back(&e, e.Add([this](int f, double t, Vec3 p) { Show(f, t, p); }));
    };
    add(usePressed, rec->Pressed);
    add(useLongPress, rec->LongPress);
    add(useDragged, rec->Dragged);
    add(useOnReleased, rec->Released);
}

void InputControl::OnDisable()
{
    // The stored pointers lead into the recognizer's own events, so they are followed only while
    // it still exists. The list is cleared either way, ready for the next enable.
    if (inputManager)
        for (auto& [e, id] : handlers_) e->Remove(id);
    handlers_.clear();
}

void InputControl::Show(int finger, double time, Vec3 pos)
{
    // A finger without a text is ignored, as is any event that arrives before Start has filled the
    // list.
    if (finger < 0 || finger >= static_cast<int>(text.size())) return;
    if (auto* t = text[static_cast<size_t>(finger)].Get()) t->SetText(Format(finger, time, pos));
}
