#pragma once
// CommonWindowAnimation: the opening and closing of a window, with its sound.
//
// Open: holds a touch block for the whole call, plays the open sound (the
// error sound in Error mode), fires the animator's trigger "Enter" and waits
// until the state "Base Layer.Enter" has been entered and left again. Close
// does the same with the close sound, "Exit" and "Base Layer.Exit". Without
// an animator both only play their sound.
//
// The waits are bounded: an animator that does not reach its state within
// engine::kStateWaitSeconds (or does not leave it within its length plus that) is
// logged and the call finishes as if it had, so a broken animation never
// keeps the screen blocked.

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

class CommonWindowAnimation : public engine::Component {
public:
    enum class WindowMode {
        Normal = 0,  // the open sound
        Error = 1,   // the error sound
    };
    static constexpr WindowMode defaultMode = WindowMode::Normal;

    engine::Ref<engine::Animator> windowAnimator;  // editor value; may be empty

    engine::Animator* WindowAnimator() const { return windowAnimator.Get(); }

    engine::Task<void> Open(WindowMode windowMode = defaultMode);
    engine::Task<void> Close();

    // A controller with what this component expects: Idle → (trigger "Enter")
    // Enter → Loop → (trigger "Exit") Exit → Idle, on the layer "Base Layer".
    // The windows' usual paces (0.25 or 0.2 s in, 0.2 s out) give the game's
    // shipped controllers.
    static std::shared_ptr<const engine::AnimatorController> MakeController(double enterSeconds, double exitSeconds);

private:
    int enterId = engine::Animator::StringToHash("Enter");
    int enterHash = engine::Animator::StringToHash("Base Layer.Enter");
    int exitId = engine::Animator::StringToHash("Exit");
    int exitHash = engine::Animator::StringToHash("Base Layer.Exit");
};

// The controller a window of a screen (InteriorWindowBase) plays by name:
// "Reset" (closed, no size), "Enter" until "Loop", "Exit" until "Reset".
std::shared_ptr<const engine::AnimatorController> InteriorWindowAnimation();

// The length in seconds of the state with that full-path hash on layer 0 of
// the animator's controller (at the animator's speed); 0 when unknown.
double AnimatorStateSeconds(const engine::Animator& animator, int fullPathHash);
