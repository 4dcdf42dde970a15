// Replays the seed corpus of the asset-catalogue fuzz target through its body
// (the libFuzzer build runs the same body under the fuzzer).

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(AssetCatalogFuzzReplay, TheSeedCorpusReadsWithoutFault)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TN_FUZZ_CATALOG_CORPUS_DIR)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string input = engine::files::ReadWholeFile(entry.path());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
        ++seeds;
    }
    EXPECT_GE(seeds, 8);
}
