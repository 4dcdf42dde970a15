#pragma once
// Replays a fuzz target's seed corpus, and a fixed set of mutations of each
// seed, through the target's body, so that the default preset runs what the
// libFuzzer build fuzzes. The first byte of a seed (its mode) is kept.
//
//   tn_test::ReplayCorpus(TN_FUZZ_CORPUS_DIR, 11, 40, 10);   // seed, mutations per seed, fewest seeds

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace tn_test {

inline int RunFuzzInput(const std::string& input)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

inline void ReplayCorpus(const std::filesystem::path& corpus, unsigned seed, int mutationsPerSeed, size_t fewestSeeds)
{
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        seeds.push_back(engine::files::ReadWholeFile(entry.path()));
    ASSERT_GE(seeds.size(), fewestSeeds);
    std::mt19937 rng(seed);
    for (const auto& s : seeds) {
        EXPECT_EQ(RunFuzzInput(s), 0);
        for (int i = 0; i < mutationsPerSeed; ++i) {
            std::string mutated = s;
            switch (rng() % 4) {
            case 0:  // flip a byte (never the mode byte)
                if (mutated.size() > 1) mutated[1 + rng() % (mutated.size() - 1)] ^= static_cast<char>(1 + rng() % 255);
                break;
            case 1:  // cut
                mutated.resize(rng() % (mutated.size() + 1));
                break;
            case 2:  // insert a JSON-ish byte
                mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(rng() % (mutated.size() + 1)),
                               "{}[]\",:-019e.\\"[rng() % 15]);
                break;
            default:  // repeat the tail
                mutated += mutated.substr(mutated.size() / 2);
                break;
            }
            EXPECT_EQ(RunFuzzInput(mutated), 0);
        }
    }
}

}  // namespace tn_test
