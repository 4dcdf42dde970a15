#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/tasks/Scheduler.h"

namespace engine {

AnimatorState& AnimatorLayer::AddState(std::string stateName, double length, bool loop, double speed)
{
    states.push_back({std::move(stateName), length, loop, speed});
    return states.back();
}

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

void AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type)
{
    parameters.emplace_back(std::move(parameterName), type);
}

int Animator::StringToHash(std::string_view text)
{
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller)
{
    controller_ = std::move(controller);
    parameters_.clear();
    layers_.clear();
    if (!controller_) return;
    for (auto& [name, type] : controller_->parameters) parameters_.push_back({name, StringToHash(name), type, 0});
    layers_.resize(controller_->layers.size());
}

void Animator::Rebind()
{
    auto controller = controller_;
    SetController(std::move(controller));
}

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

Animator::Parameter* Animator::FindParameter(int hash)
{
    for (auto& p : parameters_)
        if (p.hash == hash) return &p;
    return nullptr;
}

void Animator::SetTrigger(std::string_view name)
{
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
    return p ? static_cast<int>(p->value) : 0;
}

bool Animator::Play(std::string_view state, int layer, double normalizedTime)
{
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    const auto& l = controller_->layers[layer];
    auto dot = state.find('.');
    if (dot != std::string_view::npos && state.substr(0, dot) == l.name) state = state.substr(dot + 1);
    for (size_t i = 0; i < l.states.size(); ++i) {
        if (l.states[i].name == state) {
            layers_[layer].state = static_cast<int>(i);
            layers_[layer].time = normalizedTime * l.states[i].length;
            return true;
        }
    }
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const auto& l = controller_->layers[layer];
    if (l.states.empty()) return info;
    const auto& s = l.states[layers_[layer].state];
    info.name = s.name;
    info.fullPath = l.name + "." + s.name;
    info.fullPathHash = StringToHash(info.fullPath);
    info.shortNameHash = StringToHash(s.name);
    info.length = s.length;
    info.normalizedTime = s.length > 0 ? layers_[layer].time / s.length : 1.0;
    return info;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const
{
    using Mode = AnimatorCondition::Mode;
    for (auto& c : t.conditions) {
        auto* p = FindParameter(c.parameter);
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

void Animator::Advance(double delta)
{
    if (!controller_) return;
    for (size_t li = 0; li < layers_.size(); ++li) {
        const auto& l = controller_->layers[li];
        if (l.states.empty()) continue;
        auto& ls = layers_[li];
        const auto& current = l.states[ls.state];
        ls.time += delta * speed_ * current.speed;
        if (!current.loop && ls.time > current.length) ls.time = current.length;
        double normalized = current.length > 0 ? ls.time / current.length : 1.0;
        for (auto& t : l.transitions) {
            if (!t.from.empty() && t.from != current.name) continue;
            if (t.from.empty() && t.to == current.name) continue;  // any-state into itself
            if (t.hasExitTime && normalized + 1e-9 < t.exitTime) continue;
            if (t.conditions.empty() && !t.hasExitTime) continue;
            if (!ConditionsHold(t)) continue;
            int target = -1;
            for (size_t i = 0; i < l.states.size(); ++i)
                if (l.states[i].name == t.to) target = static_cast<int>(i);
            if (target < 0) continue;
            for (auto& c : t.conditions)
                if (auto* p = FindParameter(c.parameter); p && p->type == AnimatorParameterType::Trigger) p->value = 0;
            ls.state = target;
            ls.time = 0;
            break;
        }
    }
}

void Animator::Update()
{
    auto* engine = Engine::Current();
    if (!engine) return;
    const auto& time = engine->GetTime();
    Advance(updateMode_ == AnimatorUpdateMode::Normal ? time.DeltaTime() : time.UnscaledDeltaTime());
}

namespace {
Task<bool> WaitForStateImpl(Ref<Animator> animator, int hash, double timeoutSeconds, std::string what, int layer,
                            bool exit)
{
    auto* engine = Engine::Current();
    double deadline = engine->GetTime().UnscaledTimeSinceStart() + timeoutSeconds;
    while (true) {
        auto* a = animator.Get();
        if (!a) {
            Log::Warning("{}: the animator is gone", what);
            co_return false;
        }
        bool inState = a->GetCurrentAnimatorStateInfo(layer).fullPathHash == hash;
        if (inState != exit) co_return true;
        if (engine->GetTime().UnscaledTimeSinceStart() >= deadline) {
            Log::Warning("{}: the animation did not {} its state within {} s", what, exit ? "leave" : "reach",
                         timeoutSeconds);
            co_return false;
        }
        co_await NextFrame();
    }
}
}  // namespace

Task<bool> WaitForState(Ref<Animator> animator, int fullPathHash, double timeoutSeconds, std::string what, int layer)
{
    return WaitForStateImpl(animator, fullPathHash, timeoutSeconds, std::move(what), layer, false);
}

Task<bool> WaitForStateExit(Ref<Animator> animator, int fullPathHash, double timeoutSeconds, std::string what,
                            int layer)
{
    return WaitForStateImpl(animator, fullPathHash, timeoutSeconds, std::move(what), layer, true);
}

}  // namespace engine
