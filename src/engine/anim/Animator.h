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
//   base.AddState("Enter", 0.25)
//       .Curve(engine::AnimatedProperty::Scale, {{0, 0.8f}, {1, 1}})
//       .Curve(engine::AnimatedProperty::ColorA, {{0, 0}, {1, 1}}, "Frame");
//   base.AddState("Play", 1.0, true).SetSpeedParameter("Speed");
//
//   auto ctrl = std::make_shared<engine::AnimatorController>();
//   ctrl->AddTrigger("Enter");
//   auto& base = ctrl->AddLayer("Base Layer");
//   base.AddState("Idle", 1.0, true);
//   base.AddState("Open", 0.25);
//   base.AddTransition("Idle", "Open").When("Enter");
//   animator->SetController(ctrl);
//
// State queries name states by their full path "Base Layer.Open" or by their
// short name "Open"; hashes come from Animator::StringToHash.

#include <cstdint>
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

struct AnimatorState {
    std::string name;
    double length = 1.0;  // seconds at speed 1
    bool loop = false;
    double speed = 1.0;
    // A float parameter that multiplies the speed; empty: none.
    std::string speedParameter;
    std::vector<AnimatorCurve> curves;

    // Straight lines through the points (only their times and values count).
    AnimatorState& Curve(AnimatedProperty property, std::vector<Keyframe> points, std::string path = {});
    // A curve with its own tangents.
    AnimatorState& Curve(AnimatedProperty property, AnimationCurve curve, std::string path = {});
    AnimatorState& SetSpeedParameter(std::string parameter)
    {
        speedParameter = std::move(parameter);
        return *this;
    }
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
    // Back to the start: every layer in its default state at time 0, every
    // parameter 0 and every trigger cleared.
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
    };
    Parameter* FindParameter(std::string_view name);
    Parameter* FindParameter(int hash);
    const Parameter* FindParameter(std::string_view name) const;
    const Parameter* FindParameter(int hash) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    double StateSpeed(const AnimatorState& state) const;
    void ApplyCurves(const AnimatorState& state, double normalizedTime);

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
