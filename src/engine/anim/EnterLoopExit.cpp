/*
 * Builds a one-layer controller from a shape: states first, then the transitions linking them by
 * name. ScaleIn only stores look functions in the shape, so it must run before MakeEnterLoopExit,
 * which calls them while adding states.
 */
#include "engine/anim/EnterLoopExit.h"

namespace engine {

std::shared_ptr<AnimatorController> MakeEnterLoopExit(const EnterLoopExit& shape)
{
    auto c = std::make_shared<AnimatorController>();
    if (shape.triggers) {
        if (!shape.startInEnter) c->AddTrigger("Enter");
        c->AddTrigger("Exit");
    }
    auto& base = c->AddLayer("Base Layer");
    auto add = [&](const std::string& name, double seconds, bool loop, const std::function<void(AnimatorState&)>& look) {
        auto& state = base.AddState(name, seconds, loop);
        // Filled in at once, since the next AddState may grow the vector and leave this reference
        // dangling.
        if (look) look(state);
    };
    // The first state added is the default, so rest goes in here or, with startInEnter, last.
    if (!shape.startInEnter) add(shape.rest, 1.0, true, shape.restLook);
    add("Enter", shape.enterSeconds, false, shape.enterLook);
    add("Loop", shape.loopSeconds, true, shape.loopLook);
    add("Exit", shape.exitSeconds, false, shape.exitLook);
    if (shape.startInEnter) add(shape.rest, 1.0, true, shape.restLook);

    if (shape.triggers && !shape.startInEnter) base.AddTransition(shape.rest, "Enter").When("Enter");
    base.AddTransition("Enter", "Loop").AtExitTime();
    if (shape.triggers) {
        if (shape.startInEnter) {
            // An empty source matches any state, Enter included, so exitFromEnter is not consulted
            // here.
            base.AddTransition("", "Exit").When("Exit");
        } else {
            base.AddTransition("Loop", "Exit").When("Exit");
            if (shape.exitFromEnter) base.AddTransition("Enter", "Exit").When("Exit");
        }
    }
    base.AddTransition("Exit", shape.rest).AtExitTime();
    return c;
}

// Replaces the enter, loop and exit looks already set; restLook is replaced only when
// hiddenAtRest.
void ScaleIn(EnterLoopExit& shape, std::string path, float from, float overshoot, bool hiddenAtRest)
{
    if (hiddenAtRest)
        shape.restLook = [path](AnimatorState& s) { s.Curve(AnimatedProperty::Scale, {{0, 0}}, path); };
    shape.enterLook = [path, from, overshoot](AnimatorState& s) {
        // With enterSeconds 0.25, the 0.7 key peaks at 0.175 seconds.
        if (overshoot != 1)
            s.Curve(AnimatedProperty::Scale, {{0, from}, {0.7f, overshoot}, {1, 1}}, path);
        else
            s.Curve(AnimatedProperty::Scale, {{0, from}, {1, 1}}, path);
    };
    shape.loopLook = [path](AnimatorState& s) { s.Curve(AnimatedProperty::Scale, {{0, 1}}, path); };
    shape.exitLook = [path, from](AnimatorState& s) { s.Curve(AnimatedProperty::Scale, {{0, 1}, {1, from}}, path); };
}

}  // namespace engine
