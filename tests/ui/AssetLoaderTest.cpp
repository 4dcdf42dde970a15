/*
 * Exercises the shared loader and the instance caches against three small text assets written to a
 * temporary folder. The fixture describes those files in a catalog and gives it to the
 * process-wide asset store, so loads in the tests read real files. Callbacks arrive while frames
 * run, so a test starts its loads, pumps frames until its counters match, and then looks at
 * handles and reference counts. Loader, store and templates are shared state, which is why the
 * fixture empties them around a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/crypto/Digest.h"
#include "engine/tasks/Cancellation.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "ui/assets/AssetReferenceInstanceCache.h"
#include "ui/assets/InteriorAssetLoader.h"

namespace fs = std::filesystem;
using engine::assets::AssetStore;
using engine::assets::TextAsset;

namespace {

class AssetLoaderTest : public tn_test::EngineTest {
protected:
    AssetLoaderTest()
    {
        // The store outlives a single test, so what an earlier one left is dropped before the
        // folder and catalog are set.
        AssetStore::Shared().Reset();
        AssetStore::Shared().SetContentFolder(dir_.Path());
        std::string entries;
        for (const char* name : {"a", "b", "c"}) {
            std::string data = std::string("text ") + name;
            std::ofstream(dir_ / name) << data;
            // Size and hash come from the same string that was written to the file, so the entry
            // matches the content. For "a" the text is "text a", giving key T/a, size 6 and
            // location a.
            auto d = engine::crypto::Sha1(engine::crypto::AsBytes(data));
            std::string hex;
            for (uint8_t x : d) hex += fmt::format("{:02x}", x);
            if (!entries.empty()) entries += ",";
            // Doubled braces are literal braces to fmt, and {0} is used twice: behind the T/
            // prefix as the key and bare as the file's location.
            entries += fmt::format(R"({{"key":"T/{0}","kind":"text","labels":["all"],"size":{1},"hash":"{2}","location":"{0}"}})",
                                   name, data.size(), hex);
        }
        auto c = engine::assets::Catalog::Parse(R"({"entries":[)" + entries + "]}", "");
        EXPECT_TRUE(c);
        AssetStore::Shared().AddCatalog(std::move(*c));
    }
    ~AssetLoaderTest() override
    {
        // The loader lets go of its handles while the store that counts them is still filled; the
        // store is reset after that.
        InteriorAssetLoader::Clear();
        AssetStore::Shared().Reset();
        engine::assets::ObjectTemplates::Shared().Clear();
    }
    // As a member it exists before the constructor body writes into it, and it is removed after
    // the destructor body has reset the store.
    tn_test::TempDir dir_;
};

}  // namespace

TEST_F(AssetLoaderTest, RepeatedLoadsKeepOneHandleUntilClear)
{
    std::vector<std::string> got;
    int failed = 0;
    std::vector<float> updates;
    // The callbacks capture locals by reference, so the loads that use them have to finish within
    // the test.
    auto onText = [&](auto t) { got.push_back(t->text); };
    InteriorAssetLoader::Load<TextAsset>("T/a", [&](float f) { updates.push_back(f); }, onText, [&] { ++failed; });
    InteriorAssetLoader::Load<TextAsset>("T/a", onText, [&] { ++failed; });
    InteriorAssetLoader::Load<TextAsset>("T/none", onText, [&] { ++failed; });
    InteriorAssetLoader::Load<TextAsset>("T/none", nullptr, nullptr);  // absent callbacks are skipped
    EXPECT_TRUE(got.empty());  // callbacks come later
    // Two loads of T/a succeed and one of T/none fails. The load without callbacks adds to neither
    // counter.
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2 && failed == 1; }, 20));

    EXPECT_EQ(got, (std::vector<std::string>{"text a", "text a"}));
    // The number of progress steps is left open; just the first value, 0, and the last, 1, are
    // fixed.
    ASSERT_GE(updates.size(), 2u);
    EXPECT_EQ(updates.front(), 0.0f);
    EXPECT_EQ(updates.back(), 1.0f);
    auto loader = InteriorAssetLoader::FindLoader<TextAsset>();
    ASSERT_TRUE(loader);
    // The load without callbacks gives no signal to wait for, so two more frames pass before the
    // handles are counted.
    Frames(2);
    ASSERT_EQ(loader->Handles().size(), 2u);  // one per distinct asset, the failed one kept too
    auto handle = loader->Handles().front();
    // T/a was loaded twice, yet the store counts a single reference: the repeated load leaves no
    // extra one behind.
    EXPECT_EQ(AssetStore::Shared().ReferenceCount(handle), 1);

    // A list load of the same type has a loader of its own.
    std::vector<std::string> listed;
    // A plain string selects by label, and the three catalog entries carry "all". The vector
    // overload below takes keys and a merge mode instead.
    InteriorAssetLoader::Loads<TextAsset>("all", [&](auto list) {
        for (auto& t : list) listed.push_back(t->text);
    }, nullptr);
    InteriorAssetLoader::Loads<TextAsset>(std::vector<std::string>{"T/a", "T/c"}, engine::assets::MergeMode::Union,
                                          [&](auto list) { listed.push_back(std::to_string(list.size())); }, nullptr);
    // Three texts from the label load plus one string holding the size of the key load make four
    // entries.
    ASSERT_TRUE(RunUntil([&] { return listed.size() == 4; }, 20));
    EXPECT_EQ(listed, (std::vector<std::string>{"text a", "text b", "text c", "2"}));
    EXPECT_NE(InteriorAssetLoader::FindListLoader<TextAsset>(), nullptr);
    // One loader serves the single loads and one serves both list loads, although they asked for
    // different things.
    EXPECT_EQ(InteriorAssetLoader::LoaderCount(), 2u);

    InteriorAssetLoader::Clear();
    EXPECT_EQ(InteriorAssetLoader::LoaderCount(), 0u);
    // The copied handle can still be asked about after the clear, and it shows that the loader
    // held the last reference.
    EXPECT_EQ(AssetStore::Shared().ReferenceCount(handle), 0);
    EXPECT_EQ(AssetStore::Shared().LiveOperationCount(), 0u);
}

TEST_F(AssetLoaderTest, CancellationCallsOnCancelledAndReportsOnlyFinishedListLoads)
{
    // Cancelled before any load starts, so the loads below get a token that is already set.
    engine::CancellationSource cancel;
    cancel.Cancel();
    int cancelled = 0, succeeded = 0, listCancelled = 0, listSucceeded = 0;
    InteriorAssetLoader::Load<TextAsset>("T/b", cancel.Token(), [&] { ++cancelled; }, nullptr,
                                         [&](auto) { ++succeeded; }, nullptr);
    InteriorAssetLoader::Loads<TextAsset>("all", cancel.Token(), [&] { ++listCancelled; }, nullptr,
                                          [&](auto) { ++listSucceeded; }, nullptr);
    Frames(3);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(listCancelled, 1);
    EXPECT_EQ(listSucceeded, 0);  // not done at the cancellation: no result callback
    // The handles stay held all the same.
    EXPECT_EQ(InteriorAssetLoader::FindLoader<TextAsset>()->Handles().size(), 1u);
    EXPECT_EQ(InteriorAssetLoader::FindListLoader<TextAsset>()->Handles().size(), 1u);

    // The same list load, done by now: cancelled, and its result reported too.
    InteriorAssetLoader::Loads<TextAsset>("all", cancel.Token(), [&] { ++listCancelled; }, nullptr,
                                          [&](auto list) { listSucceeded += static_cast<int>(list.size()); }, nullptr);
    // One frame is enough here, because the list was loaded under the first call and its handle is
    // still held.
    Frames(1);
    EXPECT_EQ(listCancelled, 2);
    // The callback adds the list size, so 3 means one call with the three assets.
    EXPECT_EQ(listSucceeded, 3);
    // A single load is never reported once cancelled, done or not.
    InteriorAssetLoader::Load<TextAsset>("T/b", cancel.Token(), [&] { ++cancelled; }, nullptr,
                                         [&](auto) { ++succeeded; }, nullptr);
    Frames(1);
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(succeeded, 0);
}

TEST_F(AssetLoaderTest, LoadStillRunningAtClearReleasesItsHandle)
{
    int succeeded = 0;
    InteriorAssetLoader::Load<TextAsset>("T/c", [&](auto) { ++succeeded; }, nullptr);
    // No frame has run since the load began, so the clear meets it in progress. The load still
    // reports its success afterwards.
    InteriorAssetLoader::Clear();
    ASSERT_TRUE(RunUntil([&] { return succeeded == 1; }, 20));
    // The release may follow the success callback, so one more frame runs before the operations
    // are counted.
    Frames(1);
    EXPECT_EQ(AssetStore::Shared().LiveOperationCount(), 0u);
}

TEST_F(AssetLoaderTest, InstanceCacheOwnsOneInstanceUntilDisposed)
{
    // An empty builder is enough: the cache needs a template it can instantiate, not any content.
    engine::assets::ObjectTemplates::Shared().Register("Windows/W", [](engine::SceneObject&) {});
    engine::SceneObject* parent = NewObject("Parent");
    AssetReferenceInstanceCache cache("Windows/W", parent);
    // True means there is still something to wait for, and until then the result is null.
    EXPECT_TRUE(cache.MoveNext());
    EXPECT_EQ(cache.Result(), nullptr);
    auto wait = tn_test::Go([&]() -> engine::Task<bool> { co_return co_await cache.Wait(); });
    ASSERT_TRUE(RunUntil([&] { return wait.IsDone(); }, 20));
    EXPECT_TRUE(wait.Result());
    ASSERT_NE(cache.Result(), nullptr);
    EXPECT_EQ(cache.Result()->Parent(), parent);
    EXPECT_EQ(cache.Current(), cache.Result());
    cache.Dispose();
    // The instance leaves its parent in the frames after the disposal, so the children are checked
    // after two of them.
    Frames(2);
    EXPECT_TRUE(parent->Children().empty());

    AssetReferenceInstanceCache missing("Windows/None", parent);
    AssetReferenceInstanceCache empty;
    // A cache made without a key has nothing to wait for and says so at once.
    EXPECT_FALSE(empty.MoveNext());
    auto failed = tn_test::Go([&]() -> engine::Task<bool> { co_return co_await missing.Wait(); });
    ASSERT_TRUE(RunUntil([&] { return failed.IsDone(); }, 20));
    // A key with no template ends the wait with false and a null result instead of leaving it
    // pending.
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(missing.Result(), nullptr);
    missing.Dispose();

    LoadedAssetCache<TextAsset> loaded("T/a");
    // This cache is driven by polling alone: MoveNext turns false once the asset is there.
    ASSERT_TRUE(RunUntil([&] { return !loaded.MoveNext(); }, 20));
    EXPECT_EQ(loaded.Current()->text, "text a");
    loaded.Dispose();
    EXPECT_EQ(AssetStore::Shared().LiveOperationCount(), 0u);
}
