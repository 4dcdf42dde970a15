// Replays the level files the build ships, and a fixed set of mutations of
// each, through the level-file fuzz target's body (the libFuzzer build runs
// the same body under the fuzzer, seeded with the same files).

#include "support/FuzzReplay.h"

TEST(LevelFuzzReplay, TheReaderAndEveryLevelCheckSurviveTheShippedLevelsAndTheirMutations)
{
    tn_test::ReplayCorpus(TN_FUZZ_LEVEL_CORPUS_DIR, 31, 80, 10);
}
