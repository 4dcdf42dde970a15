/*
 * Serves integer and float draws from one shared state. A draw takes the front of its kind's
 * script if there is one, and otherwise asks the generator. The default seed is fixed, so the
 * sequence repeats from run to run until Reset gives another seed.
 */
#include "home/InteriorRandom.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {
struct State {
    std::mt19937 generator{5489u};
    std::deque<int> ints;
    std::deque<float> floats;
};
State& Get()
{
    static State state;
    return state;
}
}  // namespace

int InteriorRandom::Range(int minInclusive, int maxExclusive)
{
    // An empty range returns before the script is read, so it uses up no scripted draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    auto& s = Get();
    if (!s.ints.empty()) {
        int v = s.ints.front();
        s.ints.pop_front();
        return std::clamp(v, minInclusive, maxExclusive - 1);
    }
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(s.generator);
}

float InteriorRandom::Range(float minInclusive, float maxInclusive)
{
    // Reversed ends are accepted: (5, 2) draws from 2 to 5.
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    auto& s = Get();
    if (!s.floats.empty()) {
        float v = s.floats.front();
        s.floats.pop_front();
        return std::clamp(v, minInclusive, maxInclusive);
    }
    if (maxInclusive == minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, std::nextafter(maxInclusive, maxInclusive + 1))(s.generator);
}

void InteriorRandom::Script(std::deque<int> ints, std::deque<float> floats)
{
    Get().ints = std::move(ints);
    Get().floats = std::move(floats);
}

void InteriorRandom::Reset(std::uint32_t seed)
{
    auto& s = Get();
    s.ints.clear();
    s.floats.clear();
    s.generator.seed(seed);
}

size_t InteriorRandom::ScriptedLeft() { return Get().ints.size() + Get().floats.size(); }
