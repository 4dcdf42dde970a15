#pragma once
// EnterLoopExit: the one shape of controller that windows, pops, effects and
// actions share. On its layer "Base Layer":
//
//   rest  --"Enter"-->  Enter  --(end)-->  Loop  --"Exit"-->  Exit  --(end)-->  rest
//
// The rest state (named by the caller, "Reset" unless said otherwise) is the
// default state; with `startInEnter` the animator starts in Enter instead (an
// effect that plays as soon as it appears) and "Exit" leads out of any state.
// With `triggers` the triggers "Enter" and "Exit" drive it (only "Exit" when
// it starts in Enter); without them the code plays "Enter" and "Exit" by name. The looks fill each state with its
// curves and events:
//
//   engine::EnterLoopExit shape;
//   shape.enterSeconds = 0.25;
//   engine::ScaleIn(shape, "Panel", 0.6f, 1.04f, true);   // the usual window look
//   auto controller = engine::MakeEnterLoopExit(shape);

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"

namespace engine {

struct EnterLoopExit {
    std::string rest = "Reset";  // the state before Enter and after Exit
    double enterSeconds = 0.2;
    double loopSeconds = 1.0;   // Loop repeats
    double exitSeconds = 0.2;
    bool triggers = true;        // "Enter" and "Exit" are triggers of the controller
    bool exitFromEnter = false;  // "Exit" also cuts Enter short
    bool startInEnter = false;   // starts in Enter; "Exit" leads from any state
    // What each state shows; an empty look adds nothing.
    std::function<void(AnimatorState&)> restLook, enterLook, loopLook, exitLook;
};

std::shared_ptr<AnimatorController> MakeEnterLoopExit(const EnterLoopExit& shape);

// The usual look: the object at `path` grows from `from` times its size past
// it (to `overshoot`, at seven tenths of Enter; 1: no overshoot) to its size,
// keeps its size in Loop and shrinks to `from` again in Exit; at rest it has
// no size when `hiddenAtRest`, else the rest state sets nothing.
void ScaleIn(EnterLoopExit& shape, std::string path, float from, float overshoot, bool hiddenAtRest);

}  // namespace engine
