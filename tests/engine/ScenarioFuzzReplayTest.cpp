// Replays the fuzz corpus of the scenario file reader, and a fixed set of
// mutations of it, through the fuzz target's body (the libFuzzer build runs
// the same body under the fuzzer).

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int RunInput(const std::string& input)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

TEST(ScenarioFuzzReplay, ScenarioReaderSurvivesTheCorpusAndItsMutations)
{
    std::vector<std::string> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(TN_SCENARIO_FUZZ_CORPUS_DIR))
        seeds.push_back(engine::files::ReadWholeFile(entry.path()));
    ASSERT_GE(seeds.size(), 10u);
    std::mt19937 rng(23);
    for (const auto& seed : seeds) {
        EXPECT_EQ(RunInput(seed), 0);
        for (int i = 0; i < 60; ++i) {
            std::string mutated = seed;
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
            EXPECT_EQ(RunInput(mutated), 0);
        }
    }
}
