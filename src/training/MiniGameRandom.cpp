/*
 * Holds the one shared generator, seeded from random_device on first use.
 */
#include "training/MiniGameRandom.h"

std::mt19937& MiniGameRandom::Generator()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
