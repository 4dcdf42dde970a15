// Replays the fuzz corpus of the save-file reader, and a fixed set of
// mutations of it, through the fuzz target's body (the libFuzzer build runs
// the same body under the fuzzer).

#include "savedata/SaveDataFixture.h"
#include "support/FuzzReplay.h"

namespace {

class FuzzReplayTest : public tn_test::SaveDataTest {};

}  // namespace

TEST_F(FuzzReplayTest, SaveFileReaderSurvivesTheCorpusAndItsMutations)
{
    tn_test::ReplayCorpus(TN_FUZZ_CORPUS_DIR, 11, 40, 10);
}
