// Replays the seed corpus of the master-cache fuzz target through its body
// (the libFuzzer build runs the same body under the fuzzer).

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "master/MasterFixture.h"
#include "master/MasterTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

class MasterCacheFuzzReplayTest : public tn_test::MasterTest {
protected:
    ~MasterCacheFuzzReplayTest() override { MasterTables::ResetAll(); }
};

TEST_F(MasterCacheFuzzReplayTest, TheSeedCorpusReadsWithoutFault)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TN_FUZZ_MASTER_CORPUS_DIR)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string input = engine::files::ReadWholeFile(entry.path());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
        ++seeds;
    }
    EXPECT_GE(seeds, 8);
}

}  // namespace
