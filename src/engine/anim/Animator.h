#pragma once
// Animator: a state machine driven by a controller description.
//
// A controller has parameters (trigger, bool, float, int) and layers; a layer
// has states (name, length in seconds, loop, speed) and transitions (from a
// state or from any state, conditions on parameters, optional exit time).
// Each frame the animator advances the current state's time and takes at most
// one transition per layer; a trigger is used up by the transition it fires.
// Transitions are instant (no blending).
//
// A state may carry curves: keyframes over the state's normalized time that
// set a property of the animator's object or of an object below it (by a
// path of child names, "" for the animator's own object). The animator writes
// them each frame after it advanced, so the state that is current at the end
// of the frame decides what is shown. A looping state repeats its curves; one
// that does not loop holds its last values. A state may also name a float
// parameter (its speed multiplier parameter) whose value multiplies how fast
// the state advances, together with the state's own speed and the animator's.
//
// A state may carry events: a handler called at a normalized time of the
// state, once each time the state passes that moment (an event at 0 on the
// frame the state is entered, one at 1 of a state that does not loop when it
// reaches its end). A frame that steps over the moment still calls it, once
// per pass it stepped over; a looping state calls it again on each pass. The
// handlers run after the frame's curves were written, in the order the
// moments were passed. A handler gets the animator; it may set parameters or
// play states, which count from the next frame.
//
//   auto ctrl = std::make_shared<engine::AnimatorController>();
//   ctrl->AddTrigger("Enter");
//   auto& base = ctrl->AddLayer("Base Layer");
//   base.AddState("Idle", 1.0, true);
//   base.AddState("Open", 0.25)
//       .Curve(engine::AnimatedProperty::Scale, {{0, 0.8f}, {1, 1}})
//       .Curve(engine::AnimatedProperty::ColorA, {{0, 0}, {1, 1}}, "Frame")
//       .Event(1, "Opened", [](engine::Animator& a) { a.SetBool("Shown", true); });
//   base.AddState("Play", 1.0, true).SetSpeedParameter("Speed");
//   base.AddTransition("Idle", "Open").When("Enter");
//   animator->SetController(ctrl);
//
// State queries name states by their full path "Base Layer.Open" or by their
// short name "Open"; hashes come from Animator::StringToHash.
//
// The controllers a game ships are declared as ShippedController
// (ShippedController.h), so that a check can walk them all; the shape that
// windows, pops and actions share comes from MakeEnterLoopExit (EnterLoopExit.h).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {

enum class AnimatorParameterType {
    Float,
    Int,
    Bool,
    Trigger,
};

struct AnimatorCondition {
    enum class Mode {
        If,        // bool or trigger set
        IfNot,     // bool clear
        Greater,   // number above threshold
        Less,      // number below threshold
        Equals,    // int equal to threshold
        NotEqual,  // int not equal to threshold
    };
    Mode mode = Mode::If;
    std::string parameter;
    double threshold = 0;
};

// The properties a curve can set. Positions of an object with a
// RectTransform are its anchored position (z: the local position), others
// the local position.
enum class AnimatedProperty {
    PositionX,   // anchored or local position
    PositionY,
    PositionZ,   // local position
    Scale,       // local scale, all three axes
    ScaleX,      // local scale, one axis
    ScaleY,
    ScaleZ,
    RotationZ,   // local rotation about z, degrees (x and y set to 0)
    ColorR,      // the colour of the object's graphic (ui::Graphic)
    ColorG,
    ColorB,
    ColorA,
    GroupAlpha,  // the alpha of the object's ui::CanvasGroup
    FillAmount,  // the fill amount of the object's ui::Image
    Active,      // the object's own active state: above 0.5 is active
};

// A curve bound to a property of the animator's object or of an object below it.
struct AnimatorCurve {
    std::string path;  // child names separated by "/", from the animator's object; "" for itself
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;  // over the state's normalized time, 0..1

    // The curve's value at t; Active steps (the value of the last key at or
    // before t) instead of following the curve.
    float Evaluate(float normalizedTime) const;
};

class Animator;

// A call at a moment of a state (see the top of this file).
struct AnimationEvent {
    float time = 0;     // normalized time of the state, 0..1
    std::string name;   // what it does, for logs and checks
    std::function<void(Animator&)> handler;
};

struct AnimatorState {
    std::string name;
    double length = 1.0;  // seconds at speed 1
    bool loop = false;
    double speed = 1.0;
    // A float parameter that multiplies the speed; empty: none.
    std::string speedParameter;
    std::vector<AnimatorCurve> curves;
    std::vector<AnimationEvent> events;  // in time order

    // Straight lines through the points (only their times and values count).
    AnimatorState& Curve(AnimatedProperty property, std::vector<Keyframe> points, std::string path = {});
    // A curve with its own tangents.
    AnimatorState& Curve(AnimatedProperty property, AnimationCurve curve, std::string path = {});
    AnimatorState& SetSpeedParameter(std::string parameter)
    {
        speedParameter = std::move(parameter);
        return *this;
    }
    // Active curves over the whole state: the children in `shown` on, the
    // other `children` off.
    AnimatorState& ShowOnly(const std::vector<std::string>& children, const std::vector<std::string>& shown);
    // An event at a normalized time (clamped to 0..1).
    AnimatorState& Event(float normalizedTime, std::string eventName, std::function<void(Animator&)> handler);
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    double exitTime = 1.0;  // normalized time of the source state

    AnimatorTransition& When(std::string parameter, AnimatorCondition::Mode mode = AnimatorCondition::Mode::If,
                             double threshold = 0)
    {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
    AnimatorTransition& AtExitTime(double normalized = 1.0)
    {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;  // the first is the default state
    std::vector<AnimatorTransition> transitions;

    AnimatorState& AddState(std::string stateName, double length = 1.0, bool loop = false, double speed = 1.0);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    const AnimatorState* FindState(std::string_view stateName) const;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    double defaultValue = 0;  // the value a new animator starts with
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    AnimatorLayer& AddLayer(std::string layerName);
    void AddParameter(std::string parameterName, AnimatorParameterType type, double defaultValue = 0);
    void AddTrigger(std::string parameterName) { AddParameter(std::move(parameterName), AnimatorParameterType::Trigger); }
    void AddBool(std::string parameterName) { AddParameter(std::move(parameterName), AnimatorParameterType::Bool); }
    void AddFloat(std::string parameterName, double defaultValue = 0)
    {
        AddParameter(std::move(parameterName), AnimatorParameterType::Float, defaultValue);
    }
    void AddInt(std::string parameterName) { AddParameter(std::move(parameterName), AnimatorParameterType::Int); }
};

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    double normalizedTime = 0;  // grows past 1 for looping states
    double length = 0;
    std::string fullPath;  // "Base Layer.Open"
    std::string name;      // "Open"
    bool IsName(std::string_view nameOrPath) const { return nameOrPath == name || nameOrPath == fullPath; }
};

enum class AnimatorUpdateMode {
    Normal,        // scaled game time
    UnscaledTime,  // frame time whatever the time scale
};

class Animator : public Component {
public:
    static int StringToHash(std::string_view text);

    /* CONTROLLER */
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }
    // Back to the start: every layer in its default state at time 0 and every
    // parameter at the controller's default value (triggers cleared). The
    // default states' curves are written at once (at time 0), also while the
    // animator is disabled; their events at 0 are called on the next advance.
    void Rebind();
    AnimatorUpdateMode UpdateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    double Speed() const { return speed_; }
    void SetSpeed(double speed) { speed_ = speed; }

    /* PARAMETERS (unknown names are ignored, as the engine's animator does) */
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetFloat(std::string_view name, double value);
    double GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;

    /* STATES */
    // Jumps to a state (short name or full path) at a normalized time; layer
    // -1 plays the first layer that has the state. False when none has it.
    bool Play(std::string_view state, int layer = 0, double normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    int LayerCount() const { return static_cast<int>(layers_.size()); }

    // Advances by `delta` seconds (the frame does this with its own delta),
    // takes the transitions that hold and writes the current states' curves.
    void Advance(double delta);

    int UpdateOrder() const override { return 1000; }  // after the scripts that set parameters

protected:
    void Update() override;

private:
    struct Parameter {
        std::string name;
        int hash;
        AnimatorParameterType type;
        double value = 0;
    };
    struct LayerState {
        int state = 0;
        double time = 0;  // seconds in the current state
        // The state's moment at `time` has not been passed yet (just entered
        // or played): its events there are still due.
        bool startDue = true;
    };
    struct DueEvent {
        const AnimationEvent* event;
        double at;  // normalized time passed, across passes of a loop
    };
    Parameter* FindParameter(std::string_view name);
    Parameter* FindParameter(int hash);
    const Parameter* FindParameter(std::string_view name) const;
    const Parameter* FindParameter(int hash) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    double StateSpeed(const AnimatorState& state) const;
    void ApplyCurves(const AnimatorState& state, double normalizedTime);
    // The events of `state` passed from normalized time `from` to `to`.
    static void CollectEvents(const AnimatorState& state, double from, double to, bool fromIncluded,
                              std::vector<DueEvent>& due);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    std::vector<LayerState> layers_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    double speed_ = 1.0;
};

// The usual bound of a wait for an animation state (unscaled seconds).
inline constexpr double kStateWaitSeconds = 5.0;

// Waits until the layer's current state is the given one (a full-path hash,
// or a name or path as AnimatorStateInfo::IsName takes it), or with
// WaitForStateExit until it no longer is. Gives true once it is (at once when
// it already is); gives false, after logging a warning naming `what`, when
// `timeoutSeconds` of unscaled time pass first or the animator is destroyed.
// A cancelled token ends the wait with OperationCanceled.
Task<bool> WaitForState(Ref<Animator> animator, int fullPathHash, double timeoutSeconds, std::string what,
                        int layer = 0, CancellationToken token = {});
Task<bool> WaitForState(Ref<Animator> animator, std::string stateName, double timeoutSeconds, std::string what,
                        int layer = 0, CancellationToken token = {});
Task<bool> WaitForStateExit(Ref<Animator> animator, int fullPathHash, double timeoutSeconds, std::string what,
                            int layer = 0, CancellationToken token = {});

}  // namespace engine
