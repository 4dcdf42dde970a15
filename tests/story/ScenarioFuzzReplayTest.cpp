// Replays the fuzz corpus of the scenario file reader, and a fixed set of
// mutations of it, through the fuzz target's body (the libFuzzer build runs
// the same body under the fuzzer).

#include "support/FuzzReplay.h"

TEST(ScenarioFuzzReplay, ScenarioReaderSurvivesTheCorpusAndItsMutations)
{
    tn_test::ReplayCorpus(TN_FUZZ_SCENARIO_CORPUS_DIR, 23, 60, 10);
}
