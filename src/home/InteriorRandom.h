#pragma once
// The random draws of the room (cat choices, item slots, the camera's focus
// cat), from one generator so that a test can script them.
//
//   int r = InteriorRandom::Range(0, 100);          // 0..99
//   float t = InteriorRandom::Range(0.0f, 15.0f);   // 0..15
//
//   InteriorRandom::Script({9, 42}, {1.5f});        // tests: the next draws
//
// A scripted draw is taken as it stands, clamped into the asked range; when
// the script of that kind is used up the generator draws again.

#include <cstddef>
#include <cstdint>
#include <deque>

class InteriorRandom {
public:
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);

    /* TESTS */
    static void Script(std::deque<int> ints, std::deque<float> floats = {});
    // Forgets the script and seeds the generator.
    static void Reset(std::uint32_t seed = 5489u);
    static size_t ScriptedLeft();
};
