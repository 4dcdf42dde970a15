#pragma once
// The mini-games' one source of random draws (cats, voices, kinds), seedable
// so that a test can replay a session.

#include <cstdint>
#include <random>

namespace MiniGameRandom {

std::mt19937& Generator();
inline void Seed(uint32_t seed) { Generator().seed(seed); }
// A uniform integer in [0, n); 0 when n is 0 or less.
inline int Range(int n)
{
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}

}  // namespace MiniGameRandom
