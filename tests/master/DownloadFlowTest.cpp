// The master data download against tn-devserver serving a copy of the shipped
// tables: what a run fetches, what it stores and what a failed run leaves.

#include <gtest/gtest.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "frame/Common.h"
#include "master/CitiesMaster.h"
#include "master/DownloadMasterFlow.h"
#include "master/DownloadScene.h"
#include "master/HashtagsMaster.h"
#include "master/MasterSupport.h"
#include "master/MasterTables.h"
#include "savedata/cipher/Encryptor.h"
#include "savedata/cipher/LookupTable.h"
#include "server/Network.h"
#include "server/Server.h"
#include "support/DevServer.h"
#include "support/TempDir.h"
#include "support/game/GameFixture.h"

namespace {

namespace fs = std::filesystem;
using TN::Network::SceneResultCode;

struct Window {
    std::string title;
    std::string content;
    Network::WindowButtons buttons;
    int touchBlockCount;
};
// The window function is installed globally and reaches the current fixture's list through this
// pointer; while it is null, nothing is recorded.
std::vector<Window>* g_windows = nullptr;

// The shipped tables, copied so that a test may change them.
fs::path CopyOfContent(const fs::path& root)
{
    // Creating root/master creates root as well. Returning root lets the fixture make the copy
    // inside its initializer list, before the server starts on it.
    fs::create_directories(root / "master");
    for (const auto& entry : fs::directory_iterator(fs::path(TN_SOURCE_DIR) / "content" / "master"))
        fs::copy_file(entry.path(), root / "master" / entry.path().filename());
    return root;
}

std::string ReadFile(const fs::path& path)
{
    // A file that does not exist reads as an empty string, which the tests use to see that no
    // index was written. Binary mode keeps the bytes exact for the comparisons.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Drives the real download flow from end to end. The server serves a copy of the tables in a
// temporary folder, Run steps the engine until the flow ends and reads from the log which tables
// it fetched, and LoadsAll loads the resulting cache into the tables. Tests change a table or set
// a fault on the server between runs, then compare the result code, the windows, the index and the
// cache files.
class DownloadFlowTest : public tn_test::GameTest {
protected:
    DownloadFlowTest() : server_(CopyOfContent(dir_ / "content"))
    {
        Boot(false);
        engine::Application::SetDataPath(dir_ / "data");
        // The client takes its keys from the dev server's own key folder, so both ends encrypt and
        // decrypt with the same tables.
        LookupTable::Install(LookupTable::LoadFromFolder(tn_test::DevServer::KeysDir()));
        TN::Network::Server::EncFunction = [](const std::string& s) { return Encryptor::EncryptServerString(s); };
        TN::Network::Server::DecFunction = [](const std::string& s) { return Encryptor::DecryptServerString(s); };
        TN::Network::Server::SetBaseURL(server_.BaseUrl());
        engine::net::HttpSettings settings;
        settings.pollWaitMs = 2;
        Eng().GetHttp().SetSettings(settings);
        g_windows = &windows_;
        // Takes the player's place: the window is recorded and answered one frame later. Ok is the
        // answer only where it is the sole button; other windows get Cancel, so none can keep a
        // run waiting for input.
        Network::SetErrorWindowFunction([](Network::WindowButtons buttons, std::string title,
                                           std::string content) -> engine::Task<Network::DialogResult> {
            if (g_windows) g_windows->push_back({title, content, buttons, Common::Instance()->TouchBlockCount()});
            co_await engine::NextFrame();
            co_return buttons == Network::WindowButtons::Ok ? Network::DialogResult::Ok : Network::DialogResult::Cancel;
        });
        MasterTables::ResetAll();
        // A marker value: a test can tell from it whether a run has set the address, as the failed
        // list request must leave it in place.
        DownloadScene::DownloadUrl = "UrlMisettei";
    }
    ~DownloadFlowTest() override
    {
        // The window function goes before the pointer it uses is cleared, and the engine goes
        // before the tables, the cipher functions, the keys and the data path are reset, so they
        // are still in place while it shuts down.
        Network::SetErrorWindowFunction({});
        g_windows = nullptr;
        engine_.reset();
        MasterTables::ResetAll();
        TN::Network::Server::EncFunction = nullptr;
        TN::Network::Server::DecFunction = nullptr;
        TN::Network::Server::Init();
        LookupTable::Install(nullptr);
        engine::Application::Reset();
    }

    // One run of the flow; the tables it fetched go to fetched_.
    SceneResultCode Run(std::optional<std::vector<std::string>> filter = std::nullopt, int maxFrames = 3000)
    {
        // Clearing the log limits fetched_ and the tests' log checks to this run.
        log_.Clear();
        DownloadMasterFlow flow;
        // The task is declared after the flow and so destroyed before it, also when the frame
        // limit ends the wait with the run unfinished.
        auto task = flow.Execute(std::move(filter));
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, maxFrames)) << "the run did not end";
        fetched_.clear();
        for (const auto& e : log_.Entries()) {
            const std::string prefix = "マスターデータ ";
            const std::string suffix = " を取得しました";
            // The name is what stands between the two texts: "マスターデータ mst_cities を取得しました" gives
            // "mst_cities". If the flow's log message is reworded, fetched_ stays empty.
            if (e.message.starts_with(prefix) && e.message.ends_with(suffix))
                fetched_.push_back(e.message.substr(prefix.size(), e.message.size() - prefix.size() - suffix.size()));
        }
        // An unfinished task has no result to read, so a run that hit the frame limit counts as
        // Error.
        return task.IsDone() ? task.Result() : SceneResultCode::Error;
    }
    void ChangeTable(const std::string& name, const std::string& text)
    {
        std::ofstream(dir_ / "content" / "master" / (name + ".json"), std::ios::binary | std::ios::trunc) << text;
    }
    void Fault(const std::string& name, const std::string& fault)
    {
        httplib::Client client("127.0.0.1", server_.Port());
        // The body is the table and the fault with a space between, such as "mst_hashtags short";
        // the fault "none" lifts it again.
        auto reply = client.Post("/_faults/master", name + " " + fault, "text/plain");
        ASSERT_TRUE(reply && reply->status == 200);
    }
    bool LoadsAll()
    {
        auto load = MasterTables::LoadAllFromServerCache();
        // Not finishing within 60 frames and finishing with an exception both count as a failed
        // load.
        if (!RunUntil([&] { return load.IsDone(); }, 60)) return false;
        return !load.IsFaulted();
    }
    std::string IndexBytes() { return ReadFile(DownloadMasterFlow::GetIndexCachePathInfo().FullPath); }
    std::string CacheBytes(const std::string& name)
    {
        // A cache file is named by the MD5 of its table's name, not by the name itself.
        return ReadFile(MasterSupport::CacheDirectory() + DownloadMasterFlow::GetMD5HashedString(name));
    }
    void ExpectFailedRunWindow()
    {
        // An ASSERT, since the lines below read the first entry. Exactly one window may have
        // opened since the list was last cleared.
        ASSERT_EQ(windows_.size(), 1u);
        EXPECT_EQ(windows_[0].title, "エラー");
        EXPECT_EQ(windows_[0].content, "通信に失敗しました。");
        EXPECT_EQ(windows_[0].buttons, Network::WindowButtons::Ok);
        EXPECT_EQ(windows_[0].touchBlockCount, 0);  // the touch block was lifted first
    }

    // The order matters: server_ is built from a path inside dir_, so the folder must exist first,
    // and it is removed only after the server is gone.
    tn_test::TempDir dir_;
    tn_test::DevServer server_;
    std::vector<Window> windows_;
    std::vector<std::string> fetched_;
    const std::string hashtags_ = R"([{"id":1,"name":"ナチュラル","name_kana":"なちゅらる","order":1},)"
                                  R"({"id":9,"name":"レトロ","name_kana":"れとろ","order":9}])";
    // One row in place of the shipped 47, so the row count tells which version was loaded.
    const std::string cities_ = R"([{"id":1,"name":"北海道","code":"01"}])";
};

TEST_F(DownloadFlowTest, FreshThenUnchangedThenOneChangedTable)
{
    ASSERT_EQ(Run(), SceneResultCode::Success);
    // Nothing is cached yet, so each of the 29 tables has to come from the server.
    EXPECT_EQ(fetched_.size(), 29u);
    EXPECT_EQ(DownloadScene::DownloadUrl, server_.BaseUrl() + "content/assets/");
    EXPECT_TRUE(windows_.empty());
    EXPECT_EQ(Common::Instance()->TouchBlockCount(), 0);
    ASSERT_TRUE(LoadsAll());
    EXPECT_EQ(CitiesMaster::Instance().Items->size(), 47u);

    // The same list again: nothing to fetch.
    ASSERT_EQ(Run(), SceneResultCode::Success);
    EXPECT_TRUE(fetched_.empty());

    // One table changed on the server: it alone is fetched, and loads.
    ChangeTable("mst_hashtags", hashtags_);
    ASSERT_EQ(Run(), SceneResultCode::Success);
    EXPECT_EQ(fetched_, std::vector<std::string>{"mst_hashtags"});
    ASSERT_TRUE(LoadsAll());
    EXPECT_EQ(HashtagsMaster::Instance().GetItem(9).name, "レトロ");
}

TEST_F(DownloadFlowTest, AFailedTableEndsTheRunAndKeepsTheIndexAndTheGoodFiles)
{
    ASSERT_EQ(Run(), SceneResultCode::Success);
    const std::string index = IndexBytes();
    const std::string oldHashtags = CacheBytes("mst_hashtags");

    // Both rounds write the same texts. mst_cities is still fetched in the second one, because the
    // first round failed and left an index that describes the old table.
    for (const char* fault : {"short", "digest"}) {
        SCOPED_TRACE(fault);
        windows_.clear();
        // Two changed tables; the later one (in the list's order) fails.
        ChangeTable("mst_cities", cities_);
        ChangeTable("mst_hashtags", hashtags_);
        Fault("mst_hashtags", fault);
        EXPECT_EQ(Run(), SceneResultCode::ReturnToTitle);
        // mst_cities comes first in the list and is complete before mst_hashtags fails, so it
        // alone is logged as fetched.
        EXPECT_EQ(fetched_, std::vector<std::string>{"mst_cities"});
        ExpectFailedRunWindow();
        EXPECT_EQ(IndexBytes(), index);                      // not rewritten
        EXPECT_EQ(CacheBytes("mst_hashtags"), oldHashtags);  // the earlier good file stays
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "mst_hashtags"));
        // Lifted here so that the run after the loop can succeed.
        Fault("mst_hashtags", "none");
    }

    // With the index as it was, the next run fetches both again.
    windows_.clear();
    ASSERT_EQ(Run(), SceneResultCode::Success);
    EXPECT_EQ(fetched_, (std::vector<std::string>{"mst_cities", "mst_hashtags"}));
    ASSERT_TRUE(LoadsAll());
    EXPECT_EQ(CitiesMaster::Instance().Items->size(), 1u);
    EXPECT_EQ(HashtagsMaster::Instance().GetItem(9).name, "レトロ");
}

TEST_F(DownloadFlowTest, ACacheFileThatNoLongerReadsIsFetchedAgain)
{
    ASSERT_EQ(Run(), SceneResultCode::Success);
    const fs::path file = MasterSupport::CacheDirectory() + DownloadMasterFlow::GetMD5HashedString("mst_cities");
    const std::string good = CacheBytes("mst_cities");
    // Three kinds of damage; the last keeps the file's length, so comparing sizes would not reveal
    // it.
    const std::pair<const char*, std::string> damages[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"other bytes", std::string(good.size(), 'A')},
    };
    for (const auto& [what, bytes] : damages) {
        SCOPED_TRACE(what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        // Makes sure the damage really stops the load; otherwise the fetch below would prove
        // nothing.
        ASSERT_FALSE(LoadsAll());  // what a login after the damage met
        ASSERT_EQ(Run(), SceneResultCode::Success);
        // The index still describes this table as current and the server has not changed, so only
        // the state of the file itself can have caused the fetch.
        EXPECT_EQ(fetched_, std::vector<std::string>{"mst_cities"});
        EXPECT_EQ(CacheBytes("mst_cities"), good);
        EXPECT_TRUE(LoadsAll());
    }
}

TEST_F(DownloadFlowTest, ACacheFolderThatCannotBeMadeShowsTheWindow)
{
    // A file stands where the cache's data folder belongs.
    const fs::path folder = fs::path(AppFilePathUtility::GetCacheDataDirectory()) / "Data";
    // The folder may exist already, and a file can take its path only once it is gone.
    fs::remove_all(folder);
    std::ofstream(folder) << "in the way";
    EXPECT_EQ(Run(), SceneResultCode::ReturnToTitle);
    ExpectFailedRunWindow();
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "キャッシュフォルダ"));
    EXPECT_TRUE(fetched_.empty());
}

TEST_F(DownloadFlowTest, AStalledTableEndsAfterTheTimeOut)
{
    Fault("mst_cities", "stall");
    // Twice the usual frame limit, so that the flow's own time-out ends the run and not the wait
    // in Run.
    EXPECT_EQ(Run(std::nullopt, 6000), SceneResultCode::ReturnToTitle);
    EXPECT_GE(Eng().GetTime().UnscaledTimeSinceStart(), DownloadMasterFlow::downloadTimeoutMs / 1000);
    ExpectFailedRunWindow();
    EXPECT_TRUE(log_.Contains("タイムアウト"));
    // This was the first run, so empty means that no index was ever written.
    EXPECT_TRUE(IndexBytes().empty());
    EXPECT_EQ(DownloadScene::DownloadUrl, server_.BaseUrl() + "content/assets/");  // set all the same
}

TEST_F(DownloadFlowTest, AnEmptyListFetchesNothingAndWritesTheIndex)
{
    // The folder is made again empty, so the server has a list to give but no table in it.
    fs::remove_all(dir_ / "content" / "master");
    fs::create_directories(dir_ / "content" / "master");
    ASSERT_EQ(Run(), SceneResultCode::Success);
    EXPECT_TRUE(fetched_.empty());
    // An empty list is still a successful run, and its index is written like any other.
    EXPECT_FALSE(IndexBytes().empty());
}

TEST_F(DownloadFlowTest, AFilteredRunFetchesOnlyItsTablesAndMarksOnlyThoseCurrent)
{
    // The outer braces make the optional, the inner ones the list of names.
    ASSERT_EQ(Run({{"mst_cities"}}), SceneResultCode::Success);
    EXPECT_EQ(fetched_, std::vector<std::string>{"mst_cities"});
    EXPECT_FALSE(IndexBytes().empty());
    // The tables the filter skipped are not current: the next full run fetches them all.
    ASSERT_EQ(Run(), SceneResultCode::Success);
    // 29 tables less the one the filtered run fetched. Had that run marked the whole list as
    // current, this would be 0.
    EXPECT_EQ(fetched_.size(), 28u);
    EXPECT_EQ(std::count(fetched_.begin(), fetched_.end(), "mst_cities"), 0);
}

TEST_F(DownloadFlowTest, AFileTheIndexDoesNotDescribeIsFetchedAgain)
{
    ASSERT_EQ(Run(), SceneResultCode::Success);
    // A damaged index counts as none: everything again, and it is logged.
    std::ofstream(DownloadMasterFlow::GetIndexCachePathInfo().FullPath, std::ios::trunc) << "garbage";
    ASSERT_EQ(Run(), SceneResultCode::Success);
    // The cache files are intact and the server is unchanged, yet all 29 are fetched, since
    // nothing describes the files any more.
    EXPECT_EQ(fetched_.size(), 29u);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "インデックス"));
}

TEST_F(DownloadFlowTest, AFailedListRequestChangesNothing)
{
    // The fault hits the request for the list, before a table can be asked for.
    server_.Fault(R"({"path":"master/share/version","kind":"status","status":500})");
    // Any result but Success will do here; what counts is that the address, the index and the
    // tables stay untouched.
    EXPECT_NE(Run(), SceneResultCode::Success);
    EXPECT_TRUE(fetched_.empty());
    EXPECT_EQ(DownloadScene::DownloadUrl, "UrlMisettei");
    EXPECT_TRUE(IndexBytes().empty());
}

}  // namespace
