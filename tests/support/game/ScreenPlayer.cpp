/*
 * Works from the draw order as it stands at each call and keeps nothing about the screen between
 * calls, so an answer is good only until the next frame. Drawn graphics are turned into texts and
 * controls, Find picks one control from these, and the waits ask Find or Shows again until it
 * holds or the frames run out. Taps and drags are queued on the input system and take effect only
 * as frames are stepped, while typing goes straight to the focused field. The watch callback runs
 * inside the waits.
 */
#include "support/game/ScreenPlayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/text/RichText.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace tn_test {

namespace {

// A handler that is switched off does not count, so the search in ControlOf passes over its object
// and goes on to the parents.
bool HandlesPointer(const engine::SceneObject& object)
{
    for (const auto& c : object.Components())
        if (c->IsEnabled() && (dynamic_cast<engine::ui::IPointerClickHandler*>(c.get()) ||
                               dynamic_cast<engine::ui::IPointerDownHandler*>(c.get())))
            return true;
    return false;
}

// The object whose pointer handler a touch on `object` reaches, as the event
// system looks for it: the nearest one above, itself included.
engine::SceneObject* ControlOf(engine::SceneObject* object)
{
    for (; object; object = object->Parent())
        if (HandlesPointer(*object)) return object;
    return nullptr;
}

bool Interactable(const engine::SceneObject& object)
{
    // An object with no Selectable passes, so a bare tap area can be reachable; a disabled
    // Selectable has no say either.
    for (const auto& c : object.Components())
        if (auto* s = dynamic_cast<engine::ui::Selectable*>(c.get()); s && s->IsEnabled() && !s->IsInteractable())
            return false;
    return true;
}

// A text as it is drawn: its markup read, unless it is drawn plainly.
std::string Plain(const engine::ui::Text& text)
{
    return text.SupportRichText() ? engine::StripRichTextTags(text.GetText()) : text.GetText();
}

// The object's name is `path`, or its end: "Row/Button" names a Button
// whose parent is a Row (or whose nearer ancestors lead to one).
bool NamedBy(const engine::SceneObject& object, std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return object.Name() == path;
    if (object.Name() != path.substr(slash + 1)) return false;
    // The rest of the path is tried on every ancestor, so levels may be skipped: "Row/Button" also
    // fits a Button under a Panel under a Row.
    for (auto* up = object.Parent(); up; up = up->Parent())
        if (NamedBy(*up, path.substr(0, slash))) return true;
    return false;
}

}  // namespace

std::vector<std::string> ScreenPlayer::Texts() const
{
    std::vector<std::string> out;
    for (auto* g : engine::ui::CollectDrawOrder())
        if (auto* t = dynamic_cast<engine::ui::Text*>(g); t && !t->GetText().empty()) out.push_back(Plain(*t));
    return out;
}

bool ScreenPlayer::Shows(std::string_view text) const
{
    for (const auto& t : Texts())
        if (t.find(text) != std::string::npos) return true;
    return false;
}

std::optional<std::string> ScreenPlayer::TextOf(std::string_view objectName) const
{
    std::optional<std::string> found;
    // The loop runs on after a match, so the last one drawn, the topmost, wins. Unlike in Texts,
    // an empty text counts here and gives "" rather than nothing.
    for (auto* g : engine::ui::CollectDrawOrder())
        if (auto* t = dynamic_cast<engine::ui::Text*>(g); t && NamedBy(*t->Owner(), objectName)) found = Plain(*t);
    return found;
}

std::vector<ScreenPlayer::Control> ScreenPlayer::Controls() const
{
    std::vector<Control> out;
    // The pointer given back points into `out` and goes stale at the next push_back, so it is used
    // only within one turn of the loop below.
    auto find = [&](engine::SceneObject* object) -> Control* {
        for (auto& c : out)
            if (c.object == object) return &c;
        return nullptr;
    };
    for (auto* g : engine::ui::CollectDrawOrder()) {
        auto* object = ControlOf(g->Owner());
        if (!object) continue;
        Control* control = find(object);
        if (!control) {
            // A control's own rectangle is preferred; without one, that of its first drawn graphic
            // stands in.
            auto* rect = object->GetComponent<engine::ui::RectTransform>();
            if (!rect) rect = g->GetRectTransform();
            if (!rect) continue;
            out.push_back({object, rect->WorldRect(), "", false});
            control = &out.back();
        }
        if (auto* t = dynamic_cast<engine::ui::Text*>(g); t && !t->GetText().empty())
            control->label += (control->label.empty() ? "" : " ") + Plain(*t);
    }
    // The hit test may land on a child such as the caption, so its result is led up to its control
    // before comparing. A hit on nothing gives null, which matches no control.
    for (auto& c : out)
        c.reachable = Interactable(*c.object) && ControlOf(engine::ui::RaycastTop(c.rect.Center())) == c.object;
    return out;
}

std::optional<ScreenPlayer::Control> ScreenPlayer::Find(std::string_view text) const
{
    // Four passes: exact and reachable, exact but covered, partial and reachable, partial but
    // covered. An exact name therefore beats reachability: with "OK" covered and "OK, next" free,
    // "OK" finds the covered one, and a wait goes on until it is uncovered.
    auto controls = Controls();
    auto matches = [&](const Control& c, bool exact) {
        if (exact) return NamedBy(*c.object, text) || c.label == text;
        return c.label.find(text) != std::string::npos;
    };
    // Topmost first: a dialog's button before the screen's under it.
    for (bool exact : {true, false})
        for (bool reachable : {true, false})
            for (auto it = controls.rbegin(); it != controls.rend(); ++it)
                if (it->reachable == reachable && matches(*it, exact)) return *it;
    return std::nullopt;
}

std::string ScreenPlayer::Describe() const
{
    std::string out = "texts:\n";
    for (const auto& t : Texts()) out += "  \"" + t + "\"\n";
    out += "controls:\n";
    for (const auto& c : Controls()) {
        char rect[64];
        std::snprintf(rect, sizeof rect, " at %.0f,%.0f %.0fx%.0f", c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        out += "  " + c.object->Name() + (c.label.empty() ? "" : " \"" + c.label + "\"") + rect +
               (c.reachable ? "" : " (not reachable)") + "\n";
    }
    return out;
}

bool ScreenPlayer::Watched(bool condition) const
{
    // The watch is skipped once the condition holds, so it cannot queue a tap on the very check
    // that ends the wait.
    if (!condition && watch_) watch_();
    return condition;
}

bool ScreenPlayer::WaitForText(std::string_view text, int maxFrames)
{
    return engine_.RunUntil([&] { return Watched(Shows(text)); }, maxFrames);
}

bool ScreenPlayer::WaitUntilTappable(std::string_view control, int maxFrames)
{
    return engine_.RunUntil(
        [&] {
            auto c = Find(control);
            return Watched(c && c->reachable);
        },
        maxFrames);
}

bool ScreenPlayer::Tap(std::string_view control, int maxFrames)
{
    if (!WaitUntilTappable(control, maxFrames)) return false;
    // The centre is read after the wait, so a control that moved meanwhile is tapped where it
    // stands now.
    TapAt(Find(control)->rect.Center());
    return true;
}

// Steps no frames itself, which lets a watch call it from within a wait; TapAt would step the
// engine inside the wait's own stepping.
void ScreenPlayer::QueueTap(engine::Vec2 point) { engine_.GetInput().QueueTap(point); }

void ScreenPlayer::TapAt(engine::Vec2 point)
{
    QueueTap(point);
    engine_.StepFrames(2);  // down, then up
}

namespace {

engine::ui::InputField* EditedField()
{
    // Null at any step (no event system, nothing selected, no field on the selected object, a
    // field without focus) means that nothing is being edited.
    auto* events = engine::ui::EventSystem::Current();
    auto* selected = events ? events->SelectedObject() : nullptr;
    auto* field = selected ? selected->GetComponent<engine::ui::InputField>() : nullptr;
    return field && field->IsFocused() ? field : nullptr;
}

}  // namespace

bool ScreenPlayer::Type(std::string_view text)
{
    auto* field = EditedField();
    if (!field) return false;
    field->Type(text);
    engine_.StepFrames(1);
    return true;
}

bool ScreenPlayer::Backspace(int times)
{
    auto* field = EditedField();
    if (!field) return false;
    // All the deletions happen before the one frame that follows, so the screen never shows the
    // steps between.
    for (int i = 0; i < times; ++i) field->Backspace();
    engine_.StepFrames(1);
    return true;
}

void ScreenPlayer::Drag(engine::Vec2 from, engine::Vec2 to, int frames)
{
    auto& input = engine_.GetInput();
    // The press gets a frame of its own, so it is applied before the first move is queued.
    input.QueueTouchDown(0, from);
    engine_.StepFrames(1);
    // Zero or less still makes one move, so the finger reaches `to` before its release. The whole
    // drag takes `frames` + 2 frames, 12 by default.
    frames = std::max(frames, 1);
    for (int i = 1; i <= frames; ++i) {
        // Runs from 1/frames to exactly 1: from x 100 to 300 in 10 frames, the moves go to 120,
        // 140 and so on up to 300.
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        input.QueueTouchMove(0, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        engine_.StepFrames(1);
    }
    input.QueueTouchUp(0, to);
    engine_.StepFrames(1);
}

}  // namespace tn_test
