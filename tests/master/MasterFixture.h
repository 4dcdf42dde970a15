#pragma once
// MasterTest: an engine on a manual clock, a fresh data folder (its cache
// folder holds the master cache files), key material for the cipher and no
// master table singletons left from an earlier test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace tn_test {

class MasterTest : public EngineTest {
protected:
    MasterTest();
    ~MasterTest() override;

    // The cache file of a table (the MD5 name of fileName in the cache folder).
    std::filesystem::path CachePath(const std::string& fileName) const;
    // Writes a table's cache file as the master download does (BOM + cipher
    // text), or the plain text itself when enciphered is false.
    void WriteCache(const std::string& fileName, const std::string& text, bool enciphered = true) const;
    void WriteBytes(const std::filesystem::path& path, const std::string& bytes) const;
    // content/master/<fileName>.json of the source tree.
    static std::string ContentText(const std::string& fileName);

    // Steps frames until the task ends (at most maxFrames); false when it did not.
    template <typename T>
    bool Finish(engine::Task<T>& task, int maxFrames = 120)
    {
        return RunUntil([&] { return task.IsDone(); }, maxFrames);
    }
    // Finishes the task and tells whether it succeeded (a failure's text goes to lastError_).
    bool Succeeds(engine::Task<void> task);

    // Loads a table from a plain cache file holding json and gives its rows.
    template <typename Table>
    std::vector<typename Table::Row> Rows(const std::string& json)
    {
        WriteCache(Table::fileName, json, false);
        EXPECT_TRUE(Succeeds(Table::Instance().LoadFromServerCache())) << Table::fileName << ": " << lastError_;
        return Table::Instance().Items ? *Table::Instance().Items : std::vector<typename Table::Row>{};
    }

    TempDir dir_;
    std::string lastError_;
};

}  // namespace tn_test
