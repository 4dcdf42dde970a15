/*
 * Runs a window's opening and closing and builds the animator controllers that windows play. Open
 * and Close share one path: take a touch block, play the sound, then let PlayThrough fire a
 * trigger and wait for its state to be entered and left. The exit wait is bounded by the state's
 * length, which AnimatorStateSeconds reads from the controller. State and layer names must
 * therefore agree between the controllers and the hashes the component keeps.
 */
#include "frame/CommonWindowAnimation.h"

#include <string>

#include "engine/anim/EnterLoopExit.h"
#include "engine/anim/ShippedController.h"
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
    // Read before the first wait, while the animator is known to exist; afterwards the reference
    // may be empty.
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

// Compares hashes of "layer.state" on the first layer only. The length is divided by the
// animator's speed times the state's: 0.25 s at speeds 2 and 1 gives 0.125 s. A zero or negative
// speed gives 0, which also avoids a division by zero.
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
    // The local lives in the coroutine's frame, so touches stay blocked across the wait and are
    // released on every way out, an exception included.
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

namespace {

// Opening grows the window from 60 % past its size and back; closing shrinks it again.
std::shared_ptr<const engine::AnimatorController> WindowController(double enterSeconds, double exitSeconds)
{
    engine::EnterLoopExit shape;
    shape.rest = "Idle";
    shape.enterSeconds = enterSeconds;
    shape.exitSeconds = exitSeconds;
    engine::ScaleIn(shape, "", 0.6f, 1.04f, false);
    return engine::MakeEnterLoopExit(shape);
}

const engine::ShippedController kWindow{"Frame/Window", [] { return WindowController(0.25, 0.2); }};
const engine::ShippedController kQuickWindow{"Frame/QuickWindow", [] { return WindowController(0.2, 0.2); }};

// Closed it has no size; it opens from 60 % past its size and closes the same way.
const engine::ShippedController kInteriorWindow{"Frame/InteriorWindow", [] {
    engine::EnterLoopExit shape;
    // Without triggers nothing starts by itself; the window plays the states by name.
    shape.triggers = false;
    engine::ScaleIn(shape, "", 0.6f, 1.04f, true);
    return engine::MakeEnterLoopExit(shape);
}};

}  // namespace

std::shared_ptr<const engine::AnimatorController> InteriorWindowAnimation() { return kInteriorWindow.Get(); }

std::shared_ptr<const engine::AnimatorController> CommonWindowAnimation::MakeController(double enterSeconds,
                                                                                        double exitSeconds)
{
    // The exact comparison works because callers' literals give the same doubles. A computed 0.3 -
    // 0.1 differs slightly from 0.2 and gets a newly built controller instead.
    if (exitSeconds == 0.2 && enterSeconds == 0.25) return kWindow.Get();
    if (exitSeconds == 0.2 && enterSeconds == 0.2) return kQuickWindow.Get();
    return WindowController(enterSeconds, exitSeconds);
}
