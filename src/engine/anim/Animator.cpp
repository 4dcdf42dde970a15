/*
 * Plays the states of a controller on a scene object and lets coroutines wait for them. The
 * controller is a shared description that is only read; the animator keeps its own parameter
 * values and, for each layer, the current state and its time in seconds. Update passes the frame's
 * time to Advance, which moves each layer, takes at most one transition, writes the curves of the
 * state now current and then calls the event handlers. Setters and Play only change parameters or
 * layer state, so their effect on the object shows at the next Advance.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"

namespace engine {

// Being active is a switch, so the value is held from key to key and not blended. With keys 1 at 0
// and 0 at 0.5, the result is 1 at 0.49 and 0 from 0.5 on. Before the first key its value applies.
float AnimatorCurve::Evaluate(float t) const
{
    if (property != AnimatedProperty::Active) return curve.Evaluate(t);
    const auto& keys = curve.Keys();
    if (keys.empty()) return 0;
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

// Joins the points with straight lines by giving each key the slopes of its neighbouring segments;
// tangents passed in are overwritten. For (0,0), (0.5,1), (1,1) the middle key arrives with slope
// 2 and leaves with 0.
AnimatorState& AnimatorState::Curve(AnimatedProperty property, std::vector<Keyframe> points, std::string path)
{
    // The slopes need neighbours in time order, so sorting cannot be left to the curve's
    // constructor.
    std::stable_sort(points.begin(), points.end(), [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
    auto slope = [&](size_t i) {  // of the segment from point i to i + 1
        float dt = points[i + 1].time - points[i].time;
        return dt > 0 ? (points[i + 1].value - points[i].value) / dt : 0.0f;
    };
    for (size_t i = 0; i < points.size(); ++i) {
        // The outer tangents are 0 and have no effect, because the curve is constant outside its
        // keys.
        points[i].inTangent = i > 0 ? slope(i - 1) : 0;
        points[i].outTangent = i + 1 < points.size() ? slope(i) : 0;
    }
    return Curve(property, AnimationCurve(std::move(points)), std::move(path));
}

AnimatorState& AnimatorState::Curve(AnimatedProperty property, AnimationCurve curve, std::string path)
{
    curves.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

// Every name in "children" gets a curve, 1 or 0 over the whole state, so a child shown by an
// earlier state is switched off again. A name found only in "shown" has no effect.
AnimatorState& AnimatorState::ShowOnly(const std::vector<std::string>& children, const std::vector<std::string>& shown)
{
    for (const auto& child : children) {
        const float on = std::find(shown.begin(), shown.end(), child) != shown.end() ? 1.0f : 0.0f;
        Curve(AnimatedProperty::Active, {{0, on}, {1, on}}, child);
    }
    return *this;
}

AnimatorState& AnimatorState::Event(float normalizedTime, std::string eventName, std::function<void(Animator&)> handler)
{
    // Clamped to one pass of the state, since a time beyond 1 would never be reached by a state
    // that does not loop.
    AnimationEvent e{std::clamp(normalizedTime, 0.0f, 1.0f), std::move(eventName), std::move(handler)};
    // Events of equal time stay in the order they were added, which is also the order their
    // handlers run in.
    auto at = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(at, std::move(e));
    return *this;
}

// Give each state of a layer its own name: Play takes the first state of a name, while a
// transition goes to the last one.
AnimatorState& AnimatorLayer::AddState(std::string stateName, double length, bool loop, double speed)
{
    AnimatorState state;
    state.name = std::move(stateName);
    state.length = length;
    state.loop = loop;
    state.speed = speed;
    states.push_back(std::move(state));
    return states.back();
}

// An empty "from" stands for any state except the target itself. Transitions are tried in the
// order added, so the more urgent one goes first.
AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to)
{
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions.push_back(std::move(t));
    return transitions.back();
}

const AnimatorState* AnimatorLayer::FindState(std::string_view stateName) const
{
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

AnimatorLayer& AnimatorController::AddLayer(std::string layerName)
{
    layers.push_back({std::move(layerName), {}, {}});
    return layers.back();
}

// Animators copy the parameters in SetController; one added afterwards does not reach an animator
// that already has this controller.
void AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type, double defaultValue)
{
    parameters.push_back({std::move(parameterName), type, defaultValue});
}

int Animator::StringToHash(std::string_view text)
{
    uint32_t h = 2166136261u;  // FNV-1a
    // Bytes are taken as unsigned so that characters beyond ASCII hash alike on every platform.
    // The result may be negative.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Starts over: parameters go back to their defaults and the layers' progress is lost, even when
// the same controller is set again. There is one layer entry per controller layer, so an index
// valid in one is valid in the other.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    controller_ = std::move(controller);
    parameters_.clear();
    layers_.clear();
    if (!controller_) return;
    for (auto& p : controller_->parameters) parameters_.push_back({p.name, StringToHash(p.name), p.type, p.defaultValue});
    layers_.resize(controller_->layers.size());
}

void Animator::Rebind()
{
    // This copy also keeps the states alive while their curves are applied below.
    auto controller = controller_;
    SetController(controller);
    if (!controller) return;
    // Shows the first state's opening pose at once, instead of leaving the old look until the next
    // Advance.
    for (const auto& layer : controller->layers)
        if (!layer.states.empty() && !layer.states.front().curves.empty()) ApplyCurves(layer.states.front(), 0);
}

// An unknown name gives null. The setters then do nothing and the getters answer false or 0, so a
// misspelt name goes unnoticed.
Animator::Parameter* Animator::FindParameter(std::string_view name)
{
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const
{
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

// Hashes are not checked for clashes: of two names with the same hash, the first parameter is
// found.
Animator::Parameter* Animator::FindParameter(int hash)
{
    for (auto& p : parameters_)
        if (p.hash == hash) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(int hash) const
{
    for (auto& p : parameters_)
        if (p.hash == hash) return &p;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name)
{
    // A trigger is a value of 1 that stays until Advance takes a transition conditioned on it or
    // ResetTrigger clears it. Setting it twice before then counts once.
    if (auto* p = FindParameter(name)) p->value = 1;
}
void Animator::SetTrigger(int hash)
{
    if (auto* p = FindParameter(hash)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name)
{
    if (auto* p = FindParameter(name)) p->value = 0;
}
bool Animator::IsTriggerSet(std::string_view name) const
{
    auto* p = FindParameter(name);
    return p && p->value != 0;
}
void Animator::SetBool(std::string_view name, bool value)
{
    // Parameters of all types share one number, and the type is not checked here; a bool is 1 or
    // 0.
    if (auto* p = FindParameter(name)) p->value = value ? 1 : 0;
}
void Animator::SetBool(int hash, bool value)
{
    if (auto* p = FindParameter(hash)) p->value = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view name) const
{
    auto* p = FindParameter(name);
    return p && p->value != 0;
}
bool Animator::GetBool(int hash) const
{
    auto* p = FindParameter(hash);
    return p && p->value != 0;
}
void Animator::SetFloat(std::string_view name, double value)
{
    if (auto* p = FindParameter(name)) p->value = value;
}
double Animator::GetFloat(std::string_view name) const
{
    auto* p = FindParameter(name);
    return p ? p->value : 0;
}
void Animator::SetInteger(std::string_view name, int value)
{
    if (auto* p = FindParameter(name)) p->value = value;
}
int Animator::GetInteger(std::string_view name) const
{
    auto* p = FindParameter(name);
    // Cuts towards zero: 2.9 reads as 2.
    return p ? static_cast<int>(p->value) : 0;
}

// Jumps to a state without looking at transitions. The name may carry its layer, as in
// "Layer.State", and normalizedTime counts in lengths of the state: 0.5 of a 2 second state starts
// at 1 second. False means no such state, and nothing changed.
bool Animator::Play(std::string_view state, int layer, double normalizedTime)
{
    // Layer -1 means the first layer that has the state; the layers after it are left alone.
    if (controller_ && layer == -1) {
        for (int i = 0; i < static_cast<int>(layers_.size()); ++i)
            if (Play(state, i, normalizedTime)) return true;
        return false;
    }
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    const auto& l = controller_->layers[layer];
    auto dot = state.find('.');
    // The part before the dot is dropped only when it is this layer's name, so a state whose own
    // name contains a dot can still be found.
    if (dot != std::string_view::npos && state.substr(0, dot) == l.name) state = state.substr(dot + 1);
    for (size_t i = 0; i < l.states.size(); ++i) {
        if (l.states[i].name == state) {
            layers_[layer].state = static_cast<int>(i);
            layers_[layer].time = normalizedTime * l.states[i].length;
            // Tells the next Advance to include an event lying exactly at the start, which would
            // otherwise count as already passed.
            layers_[layer].startDue = true;
            return true;
        }
    }
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    AnimatorStateInfo info;
    // Without a controller or with a layer out of range the answer is a default info, not an
    // error.
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const auto& l = controller_->layers[layer];
    if (l.states.empty()) return info;
    const auto& s = l.states[layers_[layer].state];
    info.name = s.name;
    info.fullPath = l.name + "." + s.name;
    // The same hash StringToHash gives for "Layer.State", so callers can compute it once and
    // compare.
    info.fullPathHash = StringToHash(info.fullPath);
    info.shortNameHash = StringToHash(s.name);
    info.length = s.length;
    // Not wrapped for a looping state: 2.5 means halfway through the third pass. A state without
    // length counts as finished.
    info.normalizedTime = s.length > 0 ? layers_[layer].time / s.length : 1.0;
    return info;
}

// All conditions must hold, and an empty list holds. It only reads: triggers are cleared by
// Advance once the transition is really taken, so a failed attempt does not use them up.
bool Animator::ConditionsHold(const AnimatorTransition& t) const
{
    using Mode = AnimatorCondition::Mode;
    for (auto& c : t.conditions) {
        auto* p = FindParameter(c.parameter);
        // A condition on an unknown parameter fails, so its transition is never taken.
        if (!p) return false;
        switch (c.mode) {
        case Mode::If:
            if (p->value == 0) return false;
            break;
        case Mode::IfNot:
            if (p->value != 0) return false;
            break;
        case Mode::Greater:
            if (!(p->value > c.threshold)) return false;
            break;
        case Mode::Less:
            if (!(p->value < c.threshold)) return false;
            break;
        case Mode::Equals:
            if (p->value != c.threshold) return false;
            break;
        case Mode::NotEqual:
            if (p->value == c.threshold) return false;
            break;
        }
    }
    return true;
}

namespace {

double NormalizedTime(const AnimatorState& state, double seconds)
{
    // A state without length is complete from the start, so an exit time up to 1 is reached at
    // once.
    return state.length > 0 ? seconds / state.length : 1.0;
}

}  // namespace

// Adds the events between two normalized times. The start is left out unless fromIncluded, so an
// event on the border of two steps fires once. For a loop going from 0.9 to 1.3 with an event at
// 0.25, pass 0 gives 0.25, too early, and pass 1 gives 1.25, which is due.
void Animator::CollectEvents(const AnimatorState& state, double from, double to, bool fromIncluded,
                             std::vector<DueEvent>& due)
{
    // Time running backwards fires no events.
    if (state.events.empty() || to < from) return;
    // Marks where this call's entries begin, so the sort below leaves those of earlier layers in
    // place.
    const size_t first = due.size();
    auto passed = [&](double at) { return (fromIncluded ? at >= from : at > from) && at <= to; };
    for (const auto& e : state.events) {
        if (!state.loop) {
            if (passed(e.time)) due.push_back({&e, e.time});
            continue;
        }
        // Pass k of a loop reaches the event at k + its time.
        for (double k = std::max(0.0, std::floor(from - e.time)); k + e.time <= to; ++k)
            if (passed(k + e.time)) due.push_back({&e, k + e.time});
    }
    // The loop above goes event by event, so a step over several passes lists all moments of the
    // first event before the second; sorting puts them back in time order.
    std::stable_sort(due.begin() + static_cast<std::ptrdiff_t>(first), due.end(),
                     [](const DueEvent& x, const DueEvent& y) { return x.at < y.at; });
}

// The order within a layer matters: the clock moves, a transition is chosen, the events of the
// state being left are collected before the state changes, and the curves are applied last so a
// new state shows in the same step.
void Animator::Advance(double delta)
{
    if (!controller_) return;
    auto controller = controller_;  // a handler may change the controller: its events stay alive until called
    std::vector<DueEvent> due;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const auto& l = controller->layers[li];
        if (l.states.empty()) continue;
        auto& ls = layers_[li];
        const auto& current = l.states[ls.state];
        const double before = NormalizedTime(current, ls.time);
        ls.time += delta * StateSpeed(current);
        // A state that does not loop stops at its end, so its normalized time never passes 1 and
        // an exit time above 1 is not reached.
        if (!current.loop && ls.time > current.length) ls.time = current.length;
        // Played backwards, a loop comes in again from its end: with length 2, a time of -0.5
        // becomes 1.5. Other states stop at 0.
        if (ls.time < 0) ls.time = current.loop && current.length > 0 ? std::fmod(ls.time, current.length) + current.length : 0;
        double normalized = NormalizedTime(current, ls.time);
        const AnimatorTransition* taken = nullptr;
        int target = -1;
        for (auto& t : l.transitions) {
            if (!t.from.empty() && t.from != current.name) continue;
            if (t.from.empty() && t.to == current.name) continue;  // any-state into itself
            // The tolerance covers rounding, so a sum of frame times just below the exit time does
            // not wait for another frame.
            if (t.hasExitTime && normalized + 1e-9 < t.exitTime) continue;
            // A transition with neither a condition nor an exit time would fire at once, so it is
            // ignored.
            if (t.conditions.empty() && !t.hasExitTime) continue;
            if (!ConditionsHold(t)) continue;
            for (size_t i = 0; i < l.states.size(); ++i)
                if (l.states[i].name == t.to) target = static_cast<int>(i);
            // A target name the layer does not have skips this transition, and the next one gets
            // its chance.
            if (target < 0) continue;
            taken = &t;
            break;
        }
        // A state left at its exit time has passed that moment, even when the
        // clock stopped a hair short of it.
        const double passed = taken && taken->hasExitTime ? std::max(normalized, taken->exitTime) : normalized;
        // Up to "passed" and not "normalized", so an event placed at the exit time still fires
        // when the state is left there.
        CollectEvents(current, before, passed, ls.startDue, due);
        ls.startDue = false;
        if (taken) {
            // Only triggers are used up; bools and numbers stay. Parameters are shared by the
            // layers, so a later layer no longer sees the trigger in this step.
            for (auto& c : taken->conditions)
                if (auto* p = FindParameter(c.parameter); p && p->type == AnimatorParameterType::Trigger) p->value = 0;
            ls.state = target;
            // Time beyond the exit is dropped; the new state begins at 0.
            ls.time = 0;
            const auto& entered = l.states[static_cast<size_t>(target)];
            // Fires the events at 0 right away. As startDue is already false, the next step does
            // not repeat them. A state without length has all its events due here.
            CollectEvents(entered, 0, NormalizedTime(entered, 0), true, due);
        }
        const auto& shown = l.states[ls.state];
        if (shown.curves.empty()) continue;
        double t = NormalizedTime(shown, ls.time);
        // A loop's clock keeps growing, so only the part within the pass is used: 2.25 becomes
        // 0.25.
        if (shown.loop) t -= std::floor(t);
        ApplyCurves(shown, std::clamp(t, 0.0, 1.0));
    }
    // Handlers run after every layer is done, because they may call Play or change the controller,
    // which would alter the layers in the middle of the loop. All collected events are still
    // called, layer by layer.
    for (const auto& d : due)
        if (d.event->handler) d.event->handler(*this);
}

// The three factors multiply: a negative product plays backwards, 0 stands still. A speedParameter
// the animator does not have reads as 0 and so stops the state.
double Animator::StateSpeed(const AnimatorState& state) const
{
    double speed = speed_ * state.speed;
    if (!state.speedParameter.empty()) speed *= GetFloat(state.speedParameter);
    return speed;
}

// Takes a normalized time from 0 to 1. Targets are looked up on each call, and a child or
// component that is not there is skipped. When two curves drive the same property, the later one
// wins.
void Animator::ApplyCurves(const AnimatorState& state, double t)
{
    SceneObject* owner = Owner();
    if (!owner) return;
    for (const auto& curve : state.curves) {
        SceneObject* target = curve.path.empty() ? owner : owner->Find(curve.path);
        if (!target) continue;
        float v = curve.Evaluate(static_cast<float>(t));
        auto& tr = target->GetTransform();
        auto* rect = target->GetComponent<ui::RectTransform>();
        auto setPosition = [&](int axis) {
            // On a UI object x and y are the anchored position; depth, and objects without a
            // RectTransform, use the local position.
            if (rect && axis < 2) {
                Vec2 p = rect->AnchoredPosition();
                (axis == 0 ? p.x : p.y) = v;
                rect->SetAnchoredPosition(p);
            } else {
                (axis == 0 ? tr.localPosition.x : axis == 1 ? tr.localPosition.y : tr.localPosition.z) = v;
            }
        };
        auto setColor = [&](float Color::*channel) {
            if (auto* g = target->GetComponent<ui::Graphic>()) {
                // Reads the colour back and changes one channel, so separate curves can drive the
                // channels without undoing each other.
                Color c = g->GetColor();
                c.*channel = v;
                g->SetColor(c);
            }
        };
        switch (curve.property) {
        case AnimatedProperty::PositionX: setPosition(0); break;
        case AnimatedProperty::PositionY: setPosition(1); break;
        case AnimatedProperty::PositionZ: setPosition(2); break;
        case AnimatedProperty::Scale: tr.localScale = {v, v, v}; break;
        case AnimatedProperty::ScaleX: tr.localScale.x = v; break;
        case AnimatedProperty::ScaleY: tr.localScale.y = v; break;
        case AnimatedProperty::ScaleZ: tr.localScale.z = v; break;
        // Replaces the whole rotation, so a turn around x or y set elsewhere is lost.
        case AnimatedProperty::RotationZ: tr.localRotation = Quat::Euler({0, 0, v}); break;
        case AnimatedProperty::ColorR: setColor(&Color::r); break;
        case AnimatedProperty::ColorG: setColor(&Color::g); break;
        case AnimatedProperty::ColorB: setColor(&Color::b); break;
        case AnimatedProperty::ColorA: setColor(&Color::a); break;
        case AnimatedProperty::GroupAlpha:
            if (auto* group = target->GetComponent<ui::CanvasGroup>()) group->SetAlpha(v);
            break;
        case AnimatedProperty::FillAmount:
            if (auto* image = target->GetComponent<ui::Image>()) image->SetFillAmount(v);
            break;
        case AnimatedProperty::Active:
            target->SetActive(v > 0.5f);  // an animator may switch its own object off, and stops with it
            break;
        }
    }
}

void Animator::Update()
{
    auto* engine = Engine::Current();
    if (!engine) return;
    const auto& time = engine->GetTime();
    // Any mode but Normal runs on unscaled time, so it is not affected by the time scale.
    Advance(updateMode_ == AnimatorUpdateMode::Normal ? time.DeltaTime() : time.UnscaledDeltaTime());
}

namespace {

// Shared by the waits for entering and leaving. Arguments come by value because the coroutine goes
// on after its caller's temporaries are gone.
Task<bool> WaitForStateImpl(Ref<Animator> animator, std::function<bool(const AnimatorStateInfo&)> isState,
                            std::string stateText, double timeoutSeconds, std::string what, int layer, bool exit,
                            CancellationToken token)
{
    // Named awaiter: GCC 12 destroys a lambda made inside a co_await expression twice.
    auto settled = WaitUntil(
        [animator, isState, layer, exit] {
            auto* a = animator.Get();
            // Ends when "is in the state" differs from "exit": on a match when waiting to reach
            // it, on a mismatch when waiting to leave. A destroyed animator ends the wait too,
            // instead of letting it run to the timeout.
            return !a || isState(a->GetCurrentAnimatorStateInfo(layer)) != exit;
        },
        WaitBound{timeoutSeconds, DelayType::Unscaled, fmt::format("{}: the animation to {} {}", what, exit ? "leave" : "reach", stateText)},
        std::move(token));
    bool done = co_await settled;
    // The condition also holds when the animator is gone, so "done" alone cannot tell that from
    // success.
    if (!animator) {
        Log::Warning("{}: the animator is gone", what);
        co_return false;
    }
    co_return done;
}

std::function<bool(const AnimatorStateInfo&)> HasHash(int fullPathHash)
{
    // Compares the full path: the hash must come from "Layer.State", as that of the bare state
    // name does not match.
    return [fullPathHash](const AnimatorStateInfo& s) { return s.fullPathHash == fullPathHash; };
}

}  // namespace

Task<bool> WaitForState(Ref<Animator> animator, int fullPathHash, double timeoutSeconds, std::string what, int layer,
                        CancellationToken token)
{
    // A name cannot be recovered from its hash, so the timeout text says only "its state".
    return WaitForStateImpl(animator, HasHash(fullPathHash), "its state", timeoutSeconds, std::move(what), layer,
                            false, std::move(token));
}

Task<bool> WaitForState(Ref<Animator> animator, std::string stateName, double timeoutSeconds, std::string what,
                        int layer, CancellationToken token)
{
    // Built before the next line moves the name away.
    std::string stateText = fmt::format("state \"{}\"", stateName);
    auto isState = [name = std::move(stateName)](const AnimatorStateInfo& s) { return s.IsName(name); };
    return WaitForStateImpl(animator, isState, std::move(stateText), timeoutSeconds, std::move(what), layer, false,
                            std::move(token));
}

Task<bool> WaitForStateExit(Ref<Animator> animator, int fullPathHash, double timeoutSeconds, std::string what,
                            int layer, CancellationToken token)
{
    // The condition already holds while another state is current, so a caller that has just asked
    // for the state waits for it to be reached first.
    return WaitForStateImpl(animator, HasHash(fullPathHash), "its state", timeoutSeconds, std::move(what), layer,
                            true, std::move(token));
}

}  // namespace engine
