// The parts of the master download: which tables need a fetch, the index
// file, the text a table is stored as, and one table's GET with its checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/json/Json.h"
#include "engine/net/Http.h"
#include "master/DownloadMasterFlow.h"
#include "master/MasterFixture.h"
#include "master/MasterSupport.h"
#include "support/StaticHttpServer.h"
#include "savedata/PathInfo.h"
#include "savedata/TextFileSerializer.h"

namespace {

using List = DownloadMasterFlow::ListResponse;

List::Data Entry(const std::string& name, const std::string& hash = "h", int size = 10, const std::string& url = "u")
{
    return {name, hash, size, url};
}

class DownloadPartsTest : public tn_test::MasterTest {
protected:
    DownloadPartsTest()
    {
        engine::net::HttpSettings settings;
        settings.pollWaitMs = 2;
        Eng().GetHttp().SetSettings(settings);
    }
    // Runs a download to its end; the text, or nullopt with the failure in lastError_.
    std::optional<std::string> Download(const std::string& url, const std::string& text, int maxFrames = 3000)
    {
        auto task = DownloadMasterFlow::DownloadTextAsync(url, static_cast<int>(text.size()),
                                                          DownloadMasterFlow::GetSHA1HashedString(text), 1);
        if (!RunUntil([&] { return task.IsDone(); }, maxFrames)) {
            lastError_ = "did not end";
            return std::nullopt;
        }
        try {
            return task.Result();
        } catch (const std::exception& e) {
            lastError_ = e.what();
            return std::nullopt;
        }
    }
    tn_test::StaticHttpServer server_;
};

TEST_F(DownloadPartsTest, WhichTablesNeedAFetch)
{
    const std::string present = (dir_ / "present").string();
    std::ofstream(present) << "x";
    const std::string missing = (dir_ / "missing").string();
    List response;
    response.param.version = 5;
    const List::Data item = Entry("mst_a", "abc", 10, "http://s/a");

    struct Case {
        const char* name;
        const std::string* path;
        int localVersion;
        std::optional<List::Data> localEntry;
        bool need;
    };
    const Case cases[] = {
        {"current", &present, 5, item, false},
        {"a newer index counts as current", &present, 9, item, false},
        {"file missing", &missing, 5, item, true},
        {"older index version", &present, 4, item, true},
        {"hash differs", &present, 5, Entry("mst_a", "abd", 10, "http://s/a"), true},
        {"hash differs in case only", &present, 5, Entry("mst_a", "ABC", 10, "http://s/a"), true},
        {"size differs", &present, 5, Entry("mst_a", "abc", 11, "http://s/a"), true},
        {"url differs", &present, 5, Entry("mst_a", "abc", 10, "http://s/A"), true},
        {"no entry for the table", &present, 5, Entry("mst_b", "abc", 10, "http://s/a"), true},
        {"no entries at all", &present, 5, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        List::Body local;
        local.version = c.localVersion;
        if (c.localEntry) local.data.push_back(*c.localEntry);
        EXPECT_EQ(DownloadMasterFlow::CheckNeedToDownload(response, local, item, *c.path), c.need);
    }
}

TEST_F(DownloadPartsTest, TheIndexFile)
{
    const auto path = DownloadMasterFlow::GetIndexCachePathInfo();
    EXPECT_EQ(path.FullPath, MasterSupport::CacheDirectory() + "6a992d5529f459a44fee58c733255e86");
    EXPECT_EQ(DownloadMasterFlow::LoadTableIndexCache(path).version, 0);  // no file

    List::Body body;
    body.version = 3;
    body.data = {Entry("mst_cities", "aa", 5, "http://x/c")};
    body.resourceUrl = "http://x/res";
    const std::string text = engine::json::ToJsonText(body);
    EXPECT_EQ(text, R"({"version":3,"data":[{"mstName":"mst_cities","hash":"aa","size":5,"url":"http://x/c"}],)"
                    R"("resourceUrl":"http://x/res"})");
    Utilities::TextFileSerializer(DownloadMasterFlow::serializerName).Write(path, text);
    auto read = DownloadMasterFlow::LoadTableIndexCache(path);
    EXPECT_EQ(read.version, 3);
    ASSERT_EQ(read.data.size(), 1u);
    EXPECT_EQ(read.data[0].url, "http://x/c");
    // Written as the cache files are: a byte-order mark, then Base64 with no line break.
    std::ifstream in(path.FullPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.find_first_of("\r\n"), std::string::npos);

    // An empty text, or an index that does not read, is no index; the second is logged.
    for (const std::string& stored : {std::string(), std::string("not json"), std::string(R"({"version":"x"})")}) {
        Utilities::TextFileSerializer(DownloadMasterFlow::serializerName).Write(path, stored);
        EXPECT_EQ(DownloadMasterFlow::LoadTableIndexCache(path).data.size(), 0u);
    }
    WriteBytes(path.FullPath, "\xEF\xBB\xBFnot base64 !!");
    log_.Clear();
    auto broken = DownloadMasterFlow::LoadTableIndexCache(path);
    EXPECT_EQ(broken.version, 0);
    EXPECT_TRUE(broken.data.empty());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "インデックス"));
}

TEST_F(DownloadPartsTest, TheIndexMarksCurrentOnlyTheTablesMadeCurrent)
{
    List::Body server;
    server.version = 7;
    server.resourceUrl = "http://x/res";
    server.data = {Entry("mst_a", "a2"), Entry("mst_b", "b2"), Entry("mst_c", "c2")};
    List::Body local;
    local.version = 6;
    local.data = {Entry("mst_b", "b1"), Entry("mst_old", "o1")};

    auto index = DownloadMasterFlow::IndexToWrite(server, local, {"mst_a"});
    EXPECT_EQ(index.version, 7);
    EXPECT_EQ(index.resourceUrl, "http://x/res");
    ASSERT_EQ(index.data.size(), 2u);
    EXPECT_EQ(index.data[0].hash, "a2");  // fetched: the server's entry
    EXPECT_EQ(index.data[1].hash, "b1");  // skipped: the earlier entry, so it still differs
    // mst_c had no earlier entry and gets none; mst_old left the list.
}

TEST_F(DownloadPartsTest, TheTextATableIsStoredAs)
{
    // A valid text keeps its escapes: unescaping would break its strings.
    const std::string valid = R"([{"id":1,"name":"a\"b\\c\nd","code":"\u3042"}])";
    EXPECT_EQ(DownloadMasterFlow::TextToStore("mst_cities", valid), valid);
    // A text escaped once more as a whole is unescaped, and then reads.
    const std::string escaped = R"([{\"id\":1,\"name\":\"\u3042\"}])";
    EXPECT_EQ(DownloadMasterFlow::TextToStore("mst_cities", escaped), R"([{"id":1,"name":"あ"}])");
    // A text that reads neither way is not stored.
    EXPECT_FALSE(DownloadMasterFlow::TextToStore("mst_cities", R"([{"id":1,)"));
    EXPECT_FALSE(DownloadMasterFlow::TextToStore("mst_cities", R"([{\q}])"));
    EXPECT_FALSE(DownloadMasterFlow::TextToStore("mst_cities", R"([{"id":"one"}])"));
}

TEST_F(DownloadPartsTest, ADownloadChecksSizeAndDigest)
{
    const std::string text = R"([{"id":1,"name":"北海道"}])";
    server_.Put("/good", text);
    EXPECT_EQ(Download(server_.Url("/good"), text), text) << lastError_;

    server_.Put("/short", {text, 200, "application/json", tn_test::StaticHttpServer::Mode::OneByteShort});
    EXPECT_FALSE(Download(server_.Url("/short"), text));
    EXPECT_EQ(lastError_, "テキストダウンロードに失敗しました。");

    // The digest compares exactly: upper-case hex is another digest.
    std::string upper = DownloadMasterFlow::GetSHA1HashedString(text);
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto task = DownloadMasterFlow::DownloadTextAsync(server_.Url("/good"), static_cast<int>(text.size()), upper, 1);
    ASSERT_TRUE(Finish(task, 3000));
    EXPECT_TRUE(task.IsFaulted());

    EXPECT_FALSE(Download(server_.Url("/absent"), text));  // 404
    EXPECT_EQ(server_.Hits("/absent"), 1);                 // one attempt per table

    // No request at all for an address that is not http(s), or with no attempt allowed.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "/tmp/x"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(Download(url, text));
    }
    auto none = DownloadMasterFlow::DownloadTextAsync(server_.Url("/good"), 1, "h", 0);
    EXPECT_TRUE(none.IsFaulted());
    EXPECT_EQ(server_.Hits("/good"), 2);
}

TEST_F(DownloadPartsTest, AStalledDownloadEndsAfterTenSecondsOfUnscaledTime)
{
    server_.Put("/stall", {"[]", 200, "application/json", tn_test::StaticHttpServer::Mode::Stall});
    Eng().GetTime().SetTimeScale(0);  // a paused game does not stop the time-out
    auto task = DownloadMasterFlow::DownloadTextAsync(server_.Url("/stall"), 2,
                                                      DownloadMasterFlow::GetSHA1HashedString("[]"), 1);
    Eng().RunFor(9.9);
    EXPECT_FALSE(task.IsDone());
    Eng().RunFor(0.2);
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "タイムアウト"));

    // A cancelled token ends it at once with a cancellation.
    engine::CancellationSource source;
    auto canceled = DownloadMasterFlow::DownloadTextAsync(server_.Url("/stall"), 2, "h", 1, source.Token());
    Frames(2);
    source.Cancel();
    ASSERT_TRUE(RunUntil([&] { return canceled.IsDone(); }, 60));
    EXPECT_THROW(canceled.Result(), engine::OperationCanceled);
}

}  // namespace
