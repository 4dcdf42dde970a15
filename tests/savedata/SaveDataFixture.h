#pragma once
// SaveDataTest: a fresh data folder for each test and key material made from a
// seed, installed for the cipher; the log is captured.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "savedata/cipher/LookupTable.h"
#include "support/TempDir.h"

namespace tn_test {

inline std::vector<std::uint8_t> SeededBytes(std::uint32_t seed, std::size_t n)
{
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(rng());
    return out;
}

// Key material for tests: 1024-byte tables, a 1024-character pixel text.
inline std::shared_ptr<const LookupTable> SeededTable(std::uint32_t seed)
{
    return std::make_shared<const LookupTable>(SeededBytes(seed, 1024), SeededBytes(seed + 1, 1024),
                                               SeededBytes(seed + 2, 768), 100, 500);
}

class SaveDataTest : public ::testing::Test {
protected:
    SaveDataTest()
    {
        engine::Application::SetDataPath(dir_ / "data");
        LookupTable::Install(SeededTable(7));
    }
    ~SaveDataTest() override
    {
        LookupTable::Install(nullptr);
        engine::Application::Reset();
    }

    engine::LogCapture log_;
    TempDir dir_;
};

}  // namespace tn_test
