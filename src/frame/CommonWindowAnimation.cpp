#include "frame/CommonWindowAnimation.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "frame/DialogServices.h"

namespace {

// Fires the trigger and waits through the state; touches nothing of the
// component, which may be destroyed meanwhile.
engine::Task<void> PlayThrough(engine::Ref<engine::Animator> animator, int triggerId, int stateHash,
                               std::string what)
{
    if (!animator) co_return;
    animator->SetTrigger(triggerId);
    double length = AnimatorStateSeconds(*animator, stateHash);
    bool entered =
        co_await engine::WaitForState(animator, stateHash, engine::kStateWaitSeconds, what);
    if (!entered) co_return;
    co_await engine::WaitForStateExit(animator, stateHash, length + engine::kStateWaitSeconds, what);
}

std::string Describe(const engine::Component& c, const char* step)
{
    return std::string("window '") + (c.Owner() ? c.Owner()->Name() : std::string()) + "' " + step;
}

}  // namespace

double AnimatorStateSeconds(const engine::Animator& animator, int fullPathHash)
{
    auto* controller = animator.Controller();
    if (!controller || controller->layers.empty()) return 0;
    const auto& layer = controller->layers.front();
    for (const auto& s : layer.states) {
        if (engine::Animator::StringToHash(layer.name + "." + s.name) != fullPathHash) continue;
        double speed = animator.Speed() * s.speed;
        return speed > 0 ? s.length / speed : 0;
    }
    return 0;
}

engine::Task<void> CommonWindowAnimation::Open(WindowMode windowMode)
{
    auto block = DialogServices::OpenTouchBlock();
    DialogServices::PlayWindowSound(windowMode == WindowMode::Error ? DialogServices::WindowSound::Error
                                                                    : DialogServices::WindowSound::Open);
    co_await PlayThrough(windowAnimator, enterId, enterHash, Describe(*this, "opening"));
}

engine::Task<void> CommonWindowAnimation::Close()
{
    auto block = DialogServices::OpenTouchBlock();
    DialogServices::PlayWindowSound(DialogServices::WindowSound::Close);
    co_await PlayThrough(windowAnimator, exitId, exitHash, Describe(*this, "closing"));
}

std::shared_ptr<const engine::AnimatorController> CommonWindowAnimation::MakeController(double enterSeconds,
                                                                                        double exitSeconds)
{
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddTrigger("Enter");
    controller->AddTrigger("Exit");
    using engine::AnimatedProperty;
    auto& base = controller->AddLayer("Base Layer");
    base.AddState("Idle", 1.0, true);
    // Opening grows the window from 60 % past its size and back; closing shrinks it again.
    base.AddState("Enter", enterSeconds).Curve(AnimatedProperty::Scale, {{0, 0.6f}, {0.7, 1.04f}, {1, 1}});
    base.AddState("Loop", 1.0, true).Curve(AnimatedProperty::Scale, {{0, 1}});
    base.AddState("Exit", exitSeconds).Curve(AnimatedProperty::Scale, {{0, 1}, {1, 0.6f}});
    base.AddTransition("Idle", "Enter").When("Enter");
    base.AddTransition("Enter", "Loop").AtExitTime(1.0);
    base.AddTransition("Loop", "Exit").When("Exit");
    base.AddTransition("Exit", "Idle").AtExitTime(1.0);
    return controller;
}
