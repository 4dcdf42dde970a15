/*
 * Runs the shared asset store and its catalogue parser end to end. Files in a temporary content
 * folder or on a local HTTP server are described by JSON entries, parsed into a catalogue, added
 * to the store, then loaded or downloaded. Operations complete on later frames, so a test starts
 * one, pumps frames until it is done and then reads its status, result or error. Entries carry the
 * size and SHA-1 of their bytes, and bad assets are made by letting the two disagree. Store,
 * template registry and application paths are process-wide, so the fixture resets them around its
 * tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/crypto/Digest.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "support/EngineFixture.h"
#include "support/StaticHttpServer.h"
#include "support/TempDir.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;
using namespace engine::assets;

namespace {

// Gives the digest as 40 lower-case hex digits, the form a catalogue entry carries. The same
// string is the name under which the store caches the content, so tests also use it to find cache
// files.
std::string Sha1Hex(const std::string& data)
{
    auto d = engine::crypto::Sha1(engine::crypto::AsBytes(data));
    std::string out;
    // The zero padding matters: byte 0x0a must give "0a", or the text would come out shorter than
    // two digits per byte.
    for (uint8_t b : d) out += fmt::format("{:02x}", b);
    return out;
}

// Encodes a real image in memory, with four channels per pixel and every channel byte set to 200,
// so that decoding can succeed and the size can be checked.
std::string Png(int w, int h)
{
    std::string out;
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4), 200);
    // The callback must be a plain function pointer, so the lambda captures nothing and gets the
    // output string through ctx. It appends, which works however many pieces the encoder hands
    // over. The last argument is the row stride in bytes, 16 for a width of 4.
    stbi_write_png_to_func([](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    }, &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

// Builds one catalogue entry whose size and hash come from data. Passing other bytes than those
// stored or served gives an entry that its content cannot satisfy. The labels go in as raw JSON,
// and no argument is escaped, so a caller must escape for JSON itself.
std::string Entry(const std::string& key, const std::string& kind, const std::string& location, const std::string& data,
                  const std::string& labels = "[]")
{
    // The doubled braces are how fmt writes literal ones; single braces are the placeholders.
    return fmt::format(R"({{"key":"{}","kind":"{}","labels":{},"size":{},"hash":"{}","location":"{}"}})", key, kind,
                       labels, data.size(), Sha1Hex(data), location);
}

// Gives a test an emptied store with its own data and content folders. The folder member is built
// before the constructor body runs and destroyed after the destructor body, so the paths set here
// exist for as long as the store is using them.
class AssetStoreTest : public tn_test::EngineTest {
protected:
    AssetStoreTest()
    {
        engine::Application::SetDataPath(dir_ / "data");
        // The store outlives a single test, so whatever was left in it goes before this test sets
        // its own content folder.
        Store().Reset();
        Store().SetContentFolder(dir_ / "content");
        fs::create_directories(dir_ / "content");
        engine::net::HttpSettings settings;
        settings.pollWaitMs = 10;
        Eng().GetHttp().SetSettings(settings);
    }
    ~AssetStoreTest() override
    {
        // This body runs before the temporary folder and the engine base are destroyed, so the
        // store lets go of its state while both still exist.
        Store().Reset();
        ObjectTemplates::Shared().Clear();
        engine::Application::Reset();
    }
    static AssetStore& Store() { return AssetStore::Shared(); }
    // Creates the parent folders that the name needs, "pics" for "pics/a.png". Binary mode keeps
    // the bytes as given, so size and hash still match the entry. The temporary stream closes at
    // the end of its statement, so the file is complete on return.
    void Write(const std::string& name, const std::string& data)
    {
        fs::create_directories((dir_ / "content" / name).parent_path());
        std::ofstream(dir_ / "content" / name, std::ios::binary) << data;
    }
    // Adds comma-joined entries as a shipped catalogue: the empty base address means that their
    // locations are files in the content folder. A failed assertion leaves this helper but not the
    // calling test.
    void Local(const std::string& entries)
    {
        std::string error;
        auto c = Catalog::Parse(R"({"entries":[)" + entries + "]}", "", &error);
        ASSERT_TRUE(c) << error;
        Store().AddCatalog(std::move(*c));
    }
    // Pumps frames until the operation is done, with a bound so that a stuck one fails an
    // assertion instead of hanging. Done does not mean succeeded, since a failed operation is done
    // too; callers check the status separately.
    bool Finish(const OperationHandle& h) { return RunUntil([&] { return h.IsDone(); }, 3000); }

    tn_test::TempDir dir_;
};

}  // namespace

TEST(AssetCatalogTest, RefusesLocationsThatLeaveTheirFolderOrAreNotHttp)
{
    const std::string data = "x";
    // The backslash case is escaped twice, once for C++ and once for JSON, so the parser sees a\b.
    const char* bad[] = {"../secret", "a/../../b", "/etc/passwd", "a\\\\b", "file:///etc/passwd",
                         "ftp://host/x", "a//b", "./a", "a/", "C:x"};
    for (const char* location : bad) {
        // The rest of the entry is valid and a base address is given, so the location alone can be
        // the reason for the refusal.
        std::string text = R"({"entries":[)" + Entry("k", "bytes", location, data) + "]}";
        std::string error;
        EXPECT_FALSE(Catalog::Parse(text, "http://h/base", &error)) << location;
        EXPECT_FALSE(error.empty());
    }
    // A shipped catalogue may not name a remote address at all.
    EXPECT_FALSE(Catalog::Parse(R"({"entries":[)" + Entry("k", "bytes", "https://h/x", data) + "]}", ""));
    // The same entry as above, now accepted because the catalogue itself has a base address.
    EXPECT_TRUE(Catalog::Parse(R"({"entries":[)" + Entry("k", "bytes", "https://h/x", data) + "]}", "http://h"));
    EXPECT_TRUE(Catalog::Parse(R"({"entries":[)" + Entry("k", "bytes", "bundles/a-1_b.bin", data) + "]}", ""));

    // Damaged catalogues: each gives an error, not a half catalogue.
    const char* damaged[] = {
        "", "[]", R"({"entries":{}})", R"({"entries":[{"kind":"text"}]})",
        R"({"entries":[{"key":"a","kind":"movie","size":1,"hash":"00","location":"a"}]})",
        R"({"entries":[{"key":"a","kind":"text","size":-1,"hash":"0000000000000000000000000000000000000000","location":"a"}]})",
        R"({"entries":[{"key":"a","kind":"text","size":1,"hash":"XYZ","location":"a"}]})",
    };
    // The causes run from an empty text, a wrong root and entries that are not an array to a
    // missing key, an unknown kind, a negative size and a malformed hash. The negative size comes
    // with a well-formed hash, so the size is what gets refused. No error pointer is passed, which
    // Parse has to accept.
    for (const char* text : damaged) EXPECT_FALSE(Catalog::Parse(text, "")) << text;
}

TEST_F(AssetStoreTest, LoadsEachKindAndSharesOneOperationPerAsset)
{
    const std::string png = Png(4, 3), text = "hello", json = R"({"a":1})";
    Write("pics/a.png", png);
    Write("t.txt", text);
    Write("d.json", json);
    // Keys and locations differ on purpose: loads go by key, and the location just says where the
    // bytes are. The data entry has no label, so the label query below must not return it.
    Local(Entry("Pics/a", "sprite", "pics/a.png", png, R"(["thumbs"])") + "," +
          Entry("Texts/t", "text", "t.txt", text, R"(["thumbs"])") + "," + Entry("Data/d", "data", "d.json", json));

    auto sprite = Store().LoadAssetAsync<engine::ui::Sprite>("Pics/a");
    auto again = Store().LoadAssetAsync<engine::ui::Sprite>("Pics/a");
    // The second request arrives while the first is still running and joins it instead of starting
    // its own.
    EXPECT_EQ(sprite, again);
    EXPECT_FALSE(sprite.IsDone());  // results come on a later frame
    ASSERT_TRUE(Finish(sprite));
    ASSERT_EQ(sprite.Status(), OperationStatus::Succeeded) << sprite.Error();
    EXPECT_EQ(sprite.Result()->Name(), "a");
    EXPECT_EQ(sprite.Result()->Size().x, 4);
    EXPECT_EQ(sprite.Result()->Size().y, 3);
    EXPECT_EQ(sprite.PercentComplete(), 1.0f);
    // Sharing still counts: two load calls on one operation make two references, so two releases
    // are due.
    EXPECT_EQ(Store().ReferenceCount(sprite), 2);

    auto data = Store().LoadAssetAsync<TextAsset>("Data/d");
    auto labelled = Store().LoadAssetsAsync<TextAsset>("thumbs");  // a label: only the text entry is a TextAsset
    ASSERT_TRUE(Finish(data) && Finish(labelled));
    EXPECT_EQ(data.Result()->text, json);
    ASSERT_EQ(labelled.Result().size(), 1u);
    EXPECT_EQ(labelled.Result()[0]->text, text);

    // Releasing every reference lets a later load start a new operation.
    Store().Release(sprite);
    // One release would leave a count of 1 and the operation alive; the second brings it to 0, and
    // the next load gets a different handle.
    Store().Release(again);
    EXPECT_NE(Store().LoadAssetAsync<engine::ui::Sprite>("Pics/a"), sprite);
}

TEST_F(AssetStoreTest, BadContentAndUnknownKeysFailWithAnError)
{
    const std::string png = Png(2, 2);
    Write("wrong.png", png);
    Write("notpng.png", "not a png");
    Write("bad.json", "{oops");
    // Each entry fails at a different stage. "Tampered" is a valid image, but its entry describes
    // one byte more, so the check against the entry must catch it. "NotPng" and "Bad" match their
    // size and hash and fail in decoding. "Missing" has no file, and "Unknown" below has no entry.
    Local(Entry("Tampered", "sprite", "wrong.png", png + "x") + "," + Entry("NotPng", "sprite", "notpng.png", "not a png") +
          "," + Entry("Bad", "data", "bad.json", "{oops") + "," + Entry("Missing", "text", "none.txt", "q"));
    struct Case {
        const char* key;
        bool sprite;
    } cases[] = {{"Tampered", true}, {"NotPng", true}, {"Bad", false}, {"Missing", false}, {"Unknown", false}};
    for (const Case& c : cases) {
        // The two loads return different handle types, so both are converted to the common one to
        // fit a single conditional.
        OperationHandle h = c.sprite ? OperationHandle(Store().LoadAssetAsync<engine::ui::Sprite>(c.key))
                                     : OperationHandle(Store().LoadAssetAsync<TextAsset>(c.key));
        ASSERT_TRUE(Finish(h)) << c.key;
        EXPECT_EQ(h.Status(), OperationStatus::Failed) << c.key;
        EXPECT_FALSE(h.Error().empty()) << c.key;
    }
    // A key of another kind is not handed out as this kind.
    auto wrongKind = Store().LoadAssetAsync<engine::audio::AudioClip>("Bad");
    ASSERT_TRUE(Finish(wrongKind));
    EXPECT_EQ(wrongKind.Status(), OperationStatus::Failed);
}

TEST_F(AssetStoreTest, RemoteCatalogueDownloadsChecksAndCaches)
{
    tn_test::StaticHttpServer server;
    const std::string a = "bundle-a-content", b = std::string(3000, 'b');
    server.Put("/Android/a.bin", a);
    server.Put("/Android/b.bin", b);
    // "tampered" and "original" are both 8 bytes long, so the size agrees with the entry and the
    // hash has to tell them apart.
    server.Put("/Android/evil.bin", "tampered");
    // Locations are relative to the catalogue's own folder: "a.bin" is fetched from
    // /Android/a.bin.
    server.Put("/Android/catalog_1.0.json",
               R"({"entries":[)" + Entry("A", "bytes", "a.bin", a, R"(["Remote"])") + "," +
                   Entry("B", "text", "b.bin", b, R"(["Remote"])") + "," +
                   Entry("Evil", "bytes", "evil.bin", "original", R"(["Bad"])") + "]}");

    auto catalog = Store().LoadContentCatalogAsync(server.Url("/Android/catalog_1.0.json"));
    ASSERT_TRUE(Finish(catalog));
    ASSERT_EQ(catalog.Status(), OperationStatus::Succeeded) << catalog.Error();
    // Clearing first leaves the store with exactly this catalogue, whatever it held before.
    Store().RemoveAllCatalogs();
    Store().AddCatalog(*catalog.Result());

    auto size = Store().GetDownloadSizeAsync("Remote");
    ASSERT_TRUE(Finish(size));
    // 16 + 3000 = 3016 bytes. The "Evil" entry carries another label and does not count.
    EXPECT_EQ(size.Result(), static_cast<int64_t>(a.size() + b.size()));

    auto download = Store().DownloadDependenciesAsync("Remote");
    ASSERT_TRUE(Finish(download));
    ASSERT_EQ(download.Status(), OperationStatus::Succeeded) << download.Error();
    EXPECT_EQ(download.PercentComplete(), 1.0f);
    auto after = Store().GetDownloadSizeAsync("Remote");
    ASSERT_TRUE(Finish(after));
    // The size asked for is what still has to be fetched, so it falls to 0 once both files are
    // cached.
    EXPECT_EQ(after.Result(), 0);

    // Loads now come from the cache without asking the server.
    int hits = server.Hits();
    auto text = Store().LoadAssetAsync<TextAsset>("B");
    ASSERT_TRUE(Finish(text));
    EXPECT_EQ(text.Result()->text, b);
    EXPECT_EQ(server.Hits(), hits);

    // Content that does not match its entry is refused and not cached.
    auto evil = Store().DownloadDependenciesAsync("Bad");
    ASSERT_TRUE(Finish(evil));
    EXPECT_EQ(evil.Status(), OperationStatus::Failed);
    // A cache file is named after the hash in the entry, not after the bytes received. Both the
    // plain and the compressed name are checked, so the test holds whichever way the store is set
    // to save.
    EXPECT_FALSE(fs::exists(Store().CacheFolder() / Sha1Hex("original")));
    EXPECT_FALSE(fs::exists(Store().CacheFolder() / (Sha1Hex("original") + ".z")));

    // A catalogue that is not there, or garbled, fails the operation.
    server.Put("/Android/garbled.json", "{not json");
    for (const char* path : {"/Android/none.json", "/Android/garbled.json"}) {
        auto c = Store().LoadContentCatalogAsync(server.Url(path));
        ASSERT_TRUE(Finish(c));
        EXPECT_EQ(c.Status(), OperationStatus::Failed) << path;
    }
}

TEST_F(AssetStoreTest, TheCompressionSettingAtTheStartOfADownloadDecidesHowItIsCached)
{
    tn_test::StaticHttpServer server;
    // Parentheses are needed here: with braces the arguments would be read as a list of
    // characters. Long runs of one letter compress very well, which the size check below relies
    // on.
    const std::string packed(20000, 'p'), plain(3000, 'q');
    server.Put("/Android/p.bin", packed);
    server.Put("/Android/q.bin", plain);
    server.Put("/Android/catalog_1.0.json", R"({"entries":[)" + Entry("P", "bytes", "p.bin", packed, R"(["Packed"])") +
                                                "," + Entry("Q", "bytes", "q.bin", plain, R"(["Plain"])") + "]}");
    auto catalog = Store().LoadContentCatalogAsync(server.Url("/Android/catalog_1.0.json"));
    ASSERT_TRUE(Finish(catalog));
    ASSERT_TRUE(catalog.Result()) << catalog.Error();
    Store().AddCatalog(*catalog.Result());
    const fs::path cache = Store().CacheFolder();
    // These are the names of the plain form; the compressed form adds ".z".
    const fs::path p = cache / Sha1Hex(packed), q = cache / Sha1Hex(plain);

    Store().SetCompress(true);
    auto first = Store().DownloadDependenciesAsync("Packed");
    // No frame has run since the download was started, so the switch comes before it can have
    // finished.
    Store().SetCompress(false);  // the running download keeps the setting it started with
    ASSERT_TRUE(Finish(first));
    ASSERT_EQ(first.Status(), OperationStatus::Succeeded) << first.Error();
    auto second = Store().DownloadDependenciesAsync("Plain");
    ASSERT_TRUE(Finish(second));
    ASSERT_EQ(second.Status(), OperationStatus::Succeeded) << second.Error();

    ASSERT_TRUE(fs::exists(fs::path(p.string() + ".z")));
    // The limit is 2000 bytes for 20000 bytes of content, which a copy stored plain could not
    // meet.
    EXPECT_LT(fs::file_size(p.string() + ".z"), packed.size() / 10);
    EXPECT_FALSE(fs::exists(p));
    ASSERT_TRUE(fs::exists(q));
    EXPECT_EQ(fs::file_size(q), plain.size());
    EXPECT_FALSE(fs::exists(fs::path(q.string() + ".z")));

    // Both forms load as they were served, from the cache alone.
    const int hits = server.Hits();
    auto loadP = Store().LoadAssetAsync<TextAsset>("P");
    auto loadQ = Store().LoadAssetAsync<TextAsset>("Q");
    ASSERT_TRUE(Finish(loadP) && Finish(loadQ));
    ASSERT_TRUE(loadP.Result() && loadQ.Result());
    EXPECT_EQ(loadP.Result()->text, packed);
    EXPECT_EQ(loadQ.Result()->text, plain);
    auto size = Store().GetDownloadSizeAsync("Packed");
    ASSERT_TRUE(Finish(size));
    // The compressed copy counts as cached too, so nothing is left to download.
    EXPECT_EQ(size.Result(), 0);
    EXPECT_EQ(server.Hits(), hits);
    // Without this release the load further down would join the finished operation and would not
    // read the damaged file.
    Store().Release(loadP);

    // A damaged compressed copy is fetched again, now stored as it came.
    std::ofstream(p.string() + ".z", std::ios::binary | std::ios::trunc) << "not zlib at all";
    auto again = Store().LoadAssetAsync<TextAsset>("P");
    ASSERT_TRUE(Finish(again));
    ASSERT_TRUE(again.Result()) << again.Error();
    EXPECT_EQ(again.Result()->text, packed);
    // Exactly one more request: the damaged copy was noticed and the content fetched once.
    EXPECT_EQ(server.Hits(), hits + 1);
    // Compression has been off since the first download started, so the new copy is saved plain
    // and the damaged one is gone.
    EXPECT_TRUE(fs::exists(p));
    EXPECT_FALSE(fs::exists(fs::path(p.string() + ".z")));
}

TEST_F(AssetStoreTest, InitialisationMakesTheCacheReadyAndKeepsItsFolderUntilCleared)
{
    // A file where the cache folder belongs.
    const fs::path folder = Store().CacheFolder();
    // Creates the parent alone, leaving the folder's own path free for the file that blocks it.
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "in the way";
    auto blocked = Store().InitializeAsync();
    ASSERT_TRUE(Finish(blocked));
    EXPECT_EQ(blocked.Status(), OperationStatus::Failed);
    EXPECT_NE(blocked.Error().find("asset cache"), std::string::npos) << blocked.Error();
    EXPECT_FALSE(Store().CacheReady());

    // A failed initialisation is not final: once the obstacle is gone, a second call succeeds.
    fs::remove(folder);
    auto init = Store().InitializeAsync();
    ASSERT_TRUE(Finish(init));
    EXPECT_EQ(init.Status(), OperationStatus::Succeeded) << init.Error();
    EXPECT_TRUE(Store().CacheReady());
    EXPECT_TRUE(fs::is_directory(folder));

    // The data folder moves: the resolved cache folder stays until it is cleared.
    engine::Application::SetDataPath(dir_ / "other");
    EXPECT_EQ(Store().CacheFolder(), folder);
    // Drops the remembered folder, so the next request works it out from the current application
    // path.
    Store().ClearRuntimePropertyValues();
    EXPECT_EQ(Store().CacheFolder(), engine::Application::TemporaryCachePath() / "assets");
    // Shows that the move really changed the path; otherwise the two checks before it would prove
    // nothing.
    EXPECT_NE(Store().CacheFolder(), folder);
}

TEST_F(AssetStoreTest, ClearCacheStaysInsideTheCacheFolder)
{
    fs::path outside = dir_ / "outside";
    fs::create_directories(outside / "inner");
    std::ofstream(outside / "keep.txt") << "keep";
    std::ofstream(outside / "inner" / "keep2.txt") << "keep";
    fs::path cache = Store().CacheFolder();
    fs::create_directories(cache / "sub");
    std::ofstream(cache / "file") << "x";
    std::ofstream(cache / "sub" / "file") << "x";
    // The links lead to a folder, to a file and, one level down, to a folder again, so a clear
    // that followed links at any depth would delete the files kept outside.
    fs::create_symlink(outside, cache / "dirlink");
    fs::create_symlink(outside / "keep.txt", cache / "filelink");
    fs::create_directory_symlink(outside, cache / "sub" / "nested");

    EXPECT_TRUE(Store().ClearCache());
    // This also shows that the cache folder itself survives, since is_empty throws on a path that
    // does not exist.
    EXPECT_TRUE(fs::is_empty(cache));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(outside / "inner" / "keep2.txt"));

    // The cache folder itself a link: only the link goes.
    fs::remove(cache);
    fs::create_directory_symlink(outside, cache);
    EXPECT_TRUE(Store().ClearCache());
    // symlink_status looks at the link itself, so even a link left dangling would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(cache)));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(AssetStoreTest, InstantiatesRegisteredTemplatesAndReleasesThem)
{
    // A template is a function that fills a root object handed to it; the name is the key for
    // instantiating it.
    ObjectTemplates::Shared().Register("Windows/Confirm", [](engine::SceneObject& root) { root.CreateChild("Body"); });
    engine::SceneObject* parent = NewObject("Parent");
    InstantiationParameters p;
    p.parent = parent;
    auto instance = Store().InstantiateAsync("Windows/Confirm", p);
    auto missing = Store().InstantiateAsync("Windows/None", p);
    ASSERT_TRUE(Finish(instance) && Finish(missing));
    ASSERT_NE(instance.Result(), nullptr);
    EXPECT_EQ(instance.Result()->Parent(), parent);
    EXPECT_EQ(missing.Status(), OperationStatus::Failed);
    EXPECT_EQ(missing.Result(), nullptr);

    Store().ReleaseInstance(instance);
    // The removal is looked for after two frames, not straight after the release. The empty list
    // also shows that the failed request left no child behind.
    Frames(2);
    EXPECT_TRUE(parent->Children().empty());
}
