// The animation content the game ships: every state of every shipped
// animator controller that the code can play shows something over its
// length. An empty state (a banner without its word, a pose that stands
// still, an action that freezes the cat) fails here.
//
// A state the code can play is any state but a layer's default one: it shows
// something when one of its curves changes over the state's length, or when
// it holds what a state leading into it ended with (a window kept open, a
// screen kept covered). The default state is where a layer rests; when the
// code leads into it by a condition (a trigger, a bool, a number it sets) it
// sets at least something (the spinner hidden, the marker back at the start).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ShippedController.h"

namespace {

using engine::AnimatorCurve;
using engine::AnimatorLayer;
using engine::AnimatorState;

// The moments a curve is looked at: its keys and points between.
std::vector<float> Moments(const AnimatorCurve& curve)
{
    std::vector<float> at = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const auto& key : curve.curve.Keys())
        if (key.time >= 0 && key.time <= 1) at.push_back(key.time);
    return at;
}

bool Changes(const AnimatorCurve& curve)
{
    const float first = curve.Evaluate(0);
    for (float t : Moments(curve))
        if (std::abs(curve.Evaluate(t) - first) > 1e-4f) return true;
    return false;
}

bool ChangesSomething(const AnimatorState& state)
{
    return std::any_of(state.curves.begin(), state.curves.end(), Changes);
}

// The states with a transition into `state`: its own sources, and every
// other state for a transition from any state.
std::vector<const AnimatorState*> Sources(const AnimatorLayer& layer, const AnimatorState& state)
{
    std::vector<const AnimatorState*> sources;
    for (const auto& t : layer.transitions) {
        if (t.to != state.name) continue;
        for (const auto& s : layer.states)
            if (s.name != state.name && (t.from.empty() || t.from == s.name)) sources.push_back(&s);
    }
    return sources;
}

// Constant curves that keep what a state leading in ended with: of the
// properties both set, each keeps its value, and there is at least one.
bool Holds(const AnimatorLayer& layer, const AnimatorState& state)
{
    if (state.curves.empty() || ChangesSomething(state)) return false;
    for (const AnimatorState* source : Sources(layer, state)) {
        bool keeps = true;
        int shared = 0;
        for (const auto& held : state.curves) {
            auto same = std::find_if(source->curves.begin(), source->curves.end(), [&](const AnimatorCurve& c) {
                return c.path == held.path && c.property == held.property;
            });
            if (same == source->curves.end()) continue;
            ++shared;
            keeps = keeps && std::abs(same->Evaluate(1) - held.Evaluate(0)) < 1e-4f;
        }
        if (keeps && shared > 0) return true;
    }
    return false;
}

bool LedIntoByCode(const AnimatorLayer& layer, const AnimatorState& state)
{
    return std::any_of(layer.transitions.begin(), layer.transitions.end(),
                       [&](const auto& t) { return t.to == state.name && !t.conditions.empty(); });
}

}  // namespace

TEST(AnimationContent, EveryStateTheCodePlaysShowsSomethingOverItsLength)
{
    const auto& shipped = engine::ShippedController::All();
    std::set<std::string> names;
    for (const auto* entry : shipped) {
        SCOPED_TRACE(entry->Name());
        EXPECT_TRUE(names.insert(entry->Name()).second) << "two controllers are shipped under one name";
        auto controller = entry->Get();
        ASSERT_NE(controller, nullptr);
        for (const auto& layer : controller->layers)
            for (size_t i = 0; i < layer.states.size(); ++i) {
                const auto& state = layer.states[i];
                if (i > 0) {
                    EXPECT_TRUE(ChangesSomething(state) || Holds(layer, state))
                        << layer.name << "." << state.name << " shows nothing over its length";
                } else if (LedIntoByCode(layer, state)) {
                    EXPECT_FALSE(state.curves.empty()) << layer.name << "." << state.name << " sets nothing";
                }
            }
    }
    // The walk reaches the moments the players are shown most (the program
    // holds every scene builder: this test program runs the whole game).
    for (const char* name : {"Training/Banner", "Training/Countdown", "Training/Dance/Trainer", "Interior/Gift",
                             "Interior/CatBody"})
        EXPECT_TRUE(names.count(name)) << name << " is not among the shipped controllers";
}
