// The generic table: loads from the cache file, the loaded flag, lookups,
// the built-in copy, the legacy CSV loader and the load of all tables.

#include <gtest/gtest.h>

#include <filesystem>

#include "master/CitiesMaster.h"
#include "master/DownloadMasterFlow.h"
#include "master/FanranksMaster.h"
#include "master/GiftItemMaster.h"
#include "master/MasterFixture.h"
#include "master/MasterSupport.h"
#include "master/MasterTables.h"
#include "savedata/cipher/Encryptor.h"

namespace {

const std::string kTwoCities = R"([{"id":1,"name":"北海道","code":"01"},{"id":2,"name":"青森県","code":"02"}])";
// These ids do not overlap with those of kTwoCities, so a row count of 3 or a hit on id 7 shows
// that rows of this earlier load are still in place.
const std::string kThreeCities =
    R"([{"id":7,"name":"A","code":"a"},{"id":8,"name":"B","code":"b"},{"id":9,"name":"C","code":"c"}])";

class MasterBaseTest : public tn_test::MasterTest {
protected:
    // The singleton is fetched on each call because tests reset all tables midway; a reference
    // kept across such a reset might no longer belong to the current table.
    CitiesMaster& Cities() { return CitiesMaster::Instance(); }
    bool LoadCities() { return Succeeds(Cities().LoadFromServerCache()); }
};

// Makes two inherited members callable from the tests. A Probe is a table object beside the
// singleton, so what it loads is looked up on the probe itself.
struct Probe : CitiesMaster {
    using CitiesMaster::LoadInternal;
    using CitiesMaster::MakeServerCacheFilePath;
};

// Runs each file state twice, from a table never loaded and from one holding three rows. The
// loaded flag and the rows are separate facts: text that was read but could not be turned into
// rows sets the flag and leaves Items empty, so IsLoaded alone does not mean that there are rows.
TEST_F(MasterBaseTest, CacheFileOutcomes)
{
    enum class File { Enciphered, Plain, OtherItemName, Missing, Oversized };
    struct Case {
        const char* name;
        File file;
        std::string text;
        bool ok;
        bool loadedAfter;  // from a table never loaded
        size_t rows;       // when ok
    };
    // For failures, loadedAfter tells how far the load came. It is false when no text was obtained
    // (missing or oversized file) and true when the text was read but refused. An empty array is a
    // success with 0 rows, unlike an empty file. The id 4294967296 is one above the largest 32-bit
    // value.
    const Case cases[] = {
        {"enciphered", File::Enciphered, kTwoCities, true, true, 2},
        {"plain JSON", File::Plain, kTwoCities, true, true, 2},
        {"plain JSON with a byte-order mark", File::Plain, "\xEF\xBB\xBF" + kTwoCities, true, true, 2},
        // The cipher keeps the whole plain text, so a table spread over lines loads.
        {"enciphered over several lines", File::Enciphered, "[\n{\"id\":1,\"name\":\"x\"},\n{\"id\":2}\n]", true, true,
         2},
        {"empty array", File::Enciphered, "[]", true, true, 0},
        {"empty file", File::Plain, "", false, true, 0},
        {"missing file", File::Missing, "", false, false, 0},
        {"a file past the size limit is not read", File::Oversized, kTwoCities, false, false, 0},
        {"enciphered under another name", File::OtherItemName, kTwoCities, false, true, 0},
        {"an object", File::Plain, R"({"Items":[]})", false, true, 0},
        {"null", File::Plain, "null", false, true, 0},
        {"a text that is no JSON", File::Plain, "[{\"id\":1,", false, true, 0},
        {"a number beyond 32 bits", File::Plain, R"([{"id":4294967296}])", false, true, 0},
        {"a wrong type", File::Plain, R"([{"id":"1"}])", false, true, 0},
    };
    for (const auto& c : cases) {
        for (bool loadedBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (loadedBefore ? ", after a good load" : ", never loaded"));
            // Without this reset the flag and rows of the previous case would carry over and spoil
            // the never loaded runs.
            MasterTables::ResetAll();
            if (loadedBefore) {
                WriteCache(CitiesMaster::fileName, kThreeCities);
                ASSERT_TRUE(LoadCities()) << lastError_;
            }
            // Drops the file of the good load; otherwise the missing file case would find the
            // three cities again.
            std::filesystem::remove(CachePath(CitiesMaster::fileName));
            if (c.file == File::Enciphered) WriteCache(CitiesMaster::fileName, c.text);
            if (c.file == File::Plain) WriteCache(CitiesMaster::fileName, c.text, false);
            // WriteCache enciphers under serializerName, so this case has to build its bytes by
            // hand with another name.
            if (c.file == File::OtherItemName)
                WriteBytes(CachePath(CitiesMaster::fileName), Encryptor::EncryptWithKey("ConfigData", c.text));
            if (c.file == File::Oversized) {
                WriteCache(CitiesMaster::fileName, c.text);
                // Grows the file to one byte past the limit, the smallest size that is refused.
                std::filesystem::resize_file(CachePath(CitiesMaster::fileName), MasterSupport::kMaxTableFileBytes + 1);
            }

            EXPECT_EQ(LoadCities(), c.ok) << lastError_;
            // A failed load does not take the flag back: once true from the good load, it stays
            // true in each case.
            EXPECT_EQ(Cities().IsLoaded(), loadedBefore || c.loadedAfter);
            if (c.ok) {
                ASSERT_TRUE(Cities().Items);
                EXPECT_EQ(Cities().Items->size(), c.rows);
            } else if (loadedBefore) {
                ASSERT_TRUE(Cities().Items);
                EXPECT_EQ(Cities().Items->size(), 3u);  // the earlier rows stay
            } else {
                EXPECT_FALSE(Cities().Items);
            }
        }
    }
}

TEST_F(MasterBaseTest, TheTextIsReadInALaterFrameAndTheRowsStoredAtOnce)
{
    WriteCache(CitiesMaster::fileName, kTwoCities);
    // Starting the load changes nothing yet. Neither the task nor the flag may be done before a
    // frame has run, so callers have to wait for the task.
    auto load = Cities().LoadFromServerCache();
    EXPECT_FALSE(load.IsDone());
    EXPECT_FALSE(Cities().IsLoaded());
    // One frame is enough for reading, parsing and storing; when the task is done, the flag and
    // the rows are both in place.
    Frames(1);
    ASSERT_TRUE(load.IsDone());
    EXPECT_TRUE(Cities().IsLoaded());
    ASSERT_TRUE(Cities().Items);
    EXPECT_EQ((*Cities().Items)[1].name, "青森県");
}

TEST_F(MasterBaseTest, ASecondLoadReplacesTheWholeArray)
{
    WriteCache(CitiesMaster::fileName, kThreeCities);
    ASSERT_TRUE(LoadCities());
    // Copies the handle to the array, not the rows. The second load puts a new array in its place
    // and leaves this one as it was.
    auto before = Cities().Items;  // a reader holding the old array keeps it
    WriteCache(CitiesMaster::fileName, kTwoCities);
    ASSERT_TRUE(LoadCities());
    EXPECT_EQ(before->size(), 3u);
    ASSERT_EQ(Cities().Items->size(), 2u);
    // Id 7 existed only in the first file, so a hit here would mean that the rows had been merged.
    EXPECT_THROW(Cities().GetItem(7), MasterLookupError);
    EXPECT_EQ(Cities().GetItem(2).name, "青森県");
}

TEST_F(MasterBaseTest, GetItemWantsExactlyOneRowAndFindItemLogsAMiss)
{
    EXPECT_THROW(Cities().GetItem(1), MasterLookupError);  // never loaded
    EXPECT_FALSE(Cities().FindItem(1));

    // Id 1 occurs twice and id 3 not at all. Loading accepts both; the lookup by id is what
    // refuses them, in the same way for too many rows as for none.
    WriteCache(CitiesMaster::fileName, R"([{"id":1,"name":"a"},{"id":2,"name":"b"},{"id":1,"name":"c"}])");
    ASSERT_TRUE(LoadCities());
    EXPECT_EQ(Cities().Items->size(), 3u);  // duplicates stay in the rows
    EXPECT_EQ(Cities().GetItem(2).name, "b");
    EXPECT_THROW(Cities().GetItem(1), MasterLookupError);
    EXPECT_THROW(Cities().GetItem(3), MasterLookupError);

    // The FindItem call on the empty table came earlier, so the log is cleared to make the warning
    // below belong to the duplicate id.
    log_.Clear();
    EXPECT_FALSE(Cities().FindItem(1));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "mst_cities"));
    EXPECT_FALSE(Cities().FindItem(3));
    EXPECT_EQ(Cities().FindItem(2)->name, "b");
}

TEST_F(MasterBaseTest, NamesOfTheCacheFiles)
{
    // A cache file is named by the MD5 of the table name, written as 32 lowercase hex digits. A
    // change to this naming would leave existing cache files unfound.
    EXPECT_EQ(DownloadMasterFlow::GetMD5HashedString("mst_cities"), "b61acbb751de7c149c620916826f49df");
    EXPECT_EQ(DownloadMasterFlow::GetIndexFileName(), "6a992d5529f459a44fee58c733255e86");
    EXPECT_EQ(DownloadMasterFlow::GetSHA1HashedString("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(std::string(DownloadMasterFlow::serializerName).size(), 29u);

    Probe probe;
    EXPECT_EQ(probe.MakeServerCacheFilePath("mst_cities"),
              "file://" + MasterSupport::CacheDirectory() + "b61acbb751de7c149c620916826f49df");
    // The closing slash matters because file names are appended to the folder directly, here and
    // in the fixture's CachePath.
    EXPECT_EQ(MasterSupport::CacheDirectory().back(), '/');
    EXPECT_EQ(Cities().masterPath, "/DataMaster/mst_cities");
}

TEST_F(MasterBaseTest, TheBuiltInCopyLoadsFromTheContentFolder)
{
    EXPECT_EQ(Cities().GetStreamingAssetPath(), (dir_ / "content").string());
    // The built-in copy lies at the content folder plus masterPath, as plain JSON under the
    // table's own name, not under its MD5 name.
    WriteBytes(dir_ / "content" / "DataMaster" / "mst_cities", kTwoCities);
    EXPECT_TRUE(Succeeds(Cities().LoadFromStreamingAssets())) << lastError_;
    EXPECT_EQ(Cities().Items->size(), 2u);
}

TEST_F(MasterBaseTest, TextsWithAUtf16MarkAreDecoded)
{
    // "[{"id":5,"name":"あ"}]" in UTF-16 LE with its mark.
    std::string utf16 = "\xFF\xFE";
    // Writes each unit with its low byte first: あ is U+3042 and gives the bytes 42 30, and the
    // bracket gives 5B 00.
    for (char16_t c : std::u16string(u"[{\"id\":5,\"name\":\"あ\"}]")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    WriteCache(CitiesMaster::fileName, utf16, false);
    ASSERT_TRUE(LoadCities()) << lastError_;
    EXPECT_EQ(Cities().GetItem(5).name, "あ");
}

TEST_F(MasterBaseTest, LoadTextReadsLocalFilesOnly)
{
    for (const char* path : {"http://127.0.0.1:1/mst_cities", "https://example.invalid/x", "ftp://host/x"}) {
        SCOPED_TRACE(path);
        // A path with a network scheme ends in a faulted task, not in an exception from the call
        // itself.
        auto read = Cities().LoadText(path);
        ASSERT_TRUE(Finish(read));
        EXPECT_TRUE(read.IsFaulted());
        // No local file is there: the legacy loader is not started, and nothing throws.
        EXPECT_FALSE(MasterSupport::FileExists(path));
        Probe probe;
        EXPECT_NO_THROW(probe.LoadInternal(path));
    }
    EXPECT_FALSE(Cities().IsLoaded());
}

TEST_F(MasterBaseTest, TheLegacyCsvLoader)
{
    // Each call overwrites the same file and loads it into the same table, so the checks that
    // follow build on the rows of the last call that succeeded.
    auto csv = [&](const std::string& text) {
        WriteBytes(dir_ / "gift.csv", text);
        return Succeeds(GiftItemMaster::Instance().Load((dir_ / "gift.csv").string()));
    };
    // The first line is dropped even when it holds a row; a break at the end makes no line.
    ASSERT_TRUE(csv("1,1,a,,,x,1,2,0,-1,1,5,6\r\n2,3,b,,,y,0,0,0,0,0,70,80\n")) << lastError_;
    auto& gifts = GiftItemMaster::Instance();
    // Two lines go in and one row comes out, since the row with id 1 stands where the header is
    // expected. The lines end in different breaks, and both are accepted.
    ASSERT_EQ(gifts.Items->size(), 1u);
    // A copy, because the next load replaces the array that the row came from.
    GiftItem row = (*gifts.Items)[0];
    EXPECT_EQ(row.Id(), 2u);
    EXPECT_EQ(row.Grade, 3);
    EXPECT_EQ(row.Asset, "y");
    EXPECT_EQ(row.AddFollowerNum, 80);
    EXPECT_TRUE(gifts.IsLoaded());

    // A like flag counts only as 1 here, while JSON counts every value above 0.
    ASSERT_TRUE(csv("h\n3,1,c,,,z,1,2,-1,0,1,0,0\n"));
    // The five flags are 1, 2, -1, 0, 1, so the first and the last are true. The 2 gives false
    // here but would be true in JSON.
    row = (*gifts.Items)[0];
    EXPECT_TRUE(row.LikeTove);
    EXPECT_FALSE(row.LikeOrla);
    EXPECT_FALSE(row.LikeNanse);
    EXPECT_FALSE(row.LikePell);
    EXPECT_TRUE(row.LikeKelda);

    // A blank line, a short line or a number out of its width fails the whole file.
    for (const char* bad : {"h\n4,1,c,,,z,0,0,0,0,0,0,0\n\n5,1,c,,,z,0,0,0,0,0,0,0\n", "h\n4,1,c\n",
                            "h\n4,70000,c,,,z,0,0,0,0,0,0,0\n", "h\n-4,1,c,,,z,0,0,0,0,0,0,0\n"}) {
        SCOPED_TRACE(bad);
        // The bad files have an empty line between two rows, 3 fields where 13 are needed, 70000
        // as Grade, and a negative id. Numbers are refused here, not cut down as the JSON tables
        // do.
        EXPECT_FALSE(csv(bad));
        EXPECT_EQ(gifts.GetItem(3).Asset, "z");  // the rows of the last good file stay
    }

    // LoadInternal starts the loader only when the file exists.
    Probe probe;
    WriteBytes(dir_ / "cities.csv", "id,name,code\n9,x,y\n");
    probe.LoadInternal((dir_ / "none.csv").string());
    probe.LoadInternal((dir_ / "cities.csv").string());
    // No task is held here, so the test steps frames itself. The load has to end before probe goes
    // out of scope, as the fixture stops the engine only later.
    Frames(2);
    ASSERT_TRUE(probe.Items);
    EXPECT_EQ(probe.GetItem(9).name, "x");
}

TEST_F(MasterBaseTest, TheLoadOfAllTablesWaitsForEveryTableAndFailsForABrokenOne)
{
    // Uses the real table texts of the source tree, so each table that MasterTables names needs a
    // readable JSON file there.
    for (const auto& name : MasterTables::FileNames()) WriteCache(name, ContentText(name));
    EXPECT_TRUE(Succeeds(MasterTables::LoadAllFromServerCache())) << lastError_;

    // Clears the rows of the good load; otherwise the fan ranks would keep them and the check for
    // empty Items would fail.
    MasterTables::ResetAll();
    WriteCache("mst_fanranks", "[{\"id\":1,");
    EXPECT_FALSE(Succeeds(MasterTables::LoadAllFromServerCache()));
    EXPECT_FALSE(lastError_.empty());
    // One broken table fails the joint task but does not stop the others. The 47 below is the row
    // count of the cities in the source tree and has to follow changes to that file.
    EXPECT_FALSE(FanranksMaster::Instance().Items);
    // The other tables loaded all the same.
    EXPECT_EQ(CitiesMaster::Instance().Items->size(), 47u);
    EXPECT_TRUE(GiftItemMaster::Instance().Items);
}

}  // namespace
