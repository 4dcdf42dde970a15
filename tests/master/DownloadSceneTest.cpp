/*
 * Exercises the asset download step of DownloadScene end to end: the size text, the confirmation,
 * the progress bar, the retry window and what lands in the asset cache. A fixture builds the
 * scene's canvas by hand, serves a catalogue and bundles from a local HTTP server and replaces the
 * error window with a function that answers from a queue. A test publishes bundles, starts
 * DownloadSequence through Run, and then checks the returned bool, the server's hit counts and the
 * files in the cache folder. The asset store, the download address and the error window function
 * are shared by the whole process, so the fixture sets them up before a test and puts them back
 * after it.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/crypto/Digest.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "frame/ModalLayer.h"
#include "frame/SystemWindow.h"
#include "ui/MenuRoot.h"
#include "master/DeleteCacheWindow.h"
#include "master/DownloadConfirmDialog.h"
#include "master/DownloadScene.h"
#include "server/Network.h"
#include "support/DevServer.h"
#include "support/StaticHttpServer.h"
#include "support/TempDir.h"
#include "support/game/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// Gives the digest as lower-case hex, two digits a byte, so a byte of 0x0a becomes "0a" and the
// text is always 40 characters long. The same text serves as the hash in a catalogue entry and as
// the file name in the cache, which is how Cached finds a bundle.
std::string Sha1Hex(const std::string& data)
{
    std::string out;
    for (uint8_t b : engine::crypto::Sha1(engine::crypto::AsBytes(data))) out += fmt::format("{:02x}", b);
    return out;
}

// The remote side: a catalogue and bundles by path.
class AssetServer : public tn_test::StaticHttpServer {
public:
    // Has no slash at its end. The scene appends "Android" and the catalogue's name, which is why
    // Publish puts its files under /assets/Android/.
    std::string Base() const { return Url("/assets"); }

    // A catalogue of bundles: key -> (label, content).
    void Publish(const std::vector<std::tuple<std::string, std::string, std::string>>& bundles)
    {
        // The bundles' JSON objects, joined by commas. Keys and labels go in unescaped, so they
        // must not hold quotes or backslashes.
        std::string entries;
        for (const auto& [key, label, content] : bundles) {
            Put("/assets/Android/" + key + ".bundle", content);
            if (!entries.empty()) entries += ",";
            // Doubled braces are fmt's way of writing one literal brace. Size and hash are taken
            // from the content given here, so a later Put on the same bundle path makes the bundle
            // disagree with its entry. The location is relative to the folder of the catalogue.
            entries += fmt::format(R"({{"key":"{0}","kind":"bytes","labels":["{1}"],"size":{2},"hash":"{3}","location":"{0}.bundle"}})",
                                   key, label, content.size(), Sha1Hex(content));
        }
        Put("/assets/Android/catalog_1.0.json", R"({"entries":[)" + entries + "]}");
    }
};

// One call of the error window: the texts it was given, and how many touch blocks were in force at
// the moment it was asked for.
struct ErrorWindowSeen {
    std::string title, content;
    int touchBlockCount;
};

// Boots the game with a hand-built download scene. Tests steer it through server_ (what can be
// fetched) and answers_ (what the error window replies), and read the outcome from windows_, the
// scene's widgets and the cache folder.
class DownloadSceneTest : public tn_test::GameTest {
protected:
    DownloadSceneTest()
    {
        Boot(false);
        // The store is one shared object, so catalogues added by an earlier test would otherwise
        // still be known here.
        engine::assets::AssetStore::Shared().Reset();
        engine::net::HttpSettings settings;
        settings.pollWaitMs = 2;
        Eng().GetHttp().SetSettings(settings);
        // The function captures the fixture, so the destructor has to take it out again. Title and
        // content are passed by value and so live on in the coroutine's frame across the wait
        // below.
        Network::SetErrorWindowFunction([this](Network::WindowButtons, std::string title,
                                               std::string content) -> engine::Task<Network::DialogResult> {
            windows_.push_back({title, content, Common::Instance()->TouchBlockCount()});
            // Makes the answer arrive a frame later, so the sequence really has to wait for it.
            co_await engine::NextFrame();
            // With the queue used up the answer is Cancel, so a sequence that keeps failing ends
            // instead of retrying without limit.
            Network::DialogResult answer = Network::DialogResult::Cancel;
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.erase(answers_.begin());
            }
            co_return answer;
        });
        DownloadScene::DownloadUrl = server_.Base();
        Build();
    }
    // The order matters: the engine goes down here and not in the base class, because server_ and
    // the vectors are destroyed before the base destructor runs, and tasks still in flight may use
    // them. The store is reset once the engine is gone.
    ~DownloadSceneTest() override
    {
        Network::SetErrorWindowFunction({});
        DownloadScene::DownloadUrl = "UrlMisettei";
        engine_.reset();
        engine::assets::AssetStore::Shared().Reset();
    }

    // Builds the least the sequence needs: a canvas with the scene on it, the bar, the percent
    // text and the confirmation with its two buttons. The scene and the canvas share one object,
    // which Canvas() relies on.
    void Build()
    {
        engine::BuildScope build(Eng());
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "DownloadCanvas", 5);
        scene_ = canvas->Owner()->AddComponent<DownloadScene>();
        auto* bar = engine::ui::CreateUiObject(*canvas->Owner(), "Bar")->Owner()->AddComponent<engine::ui::Slider>();
        scene_->downloadBar = engine::Ref<engine::ui::Slider>(bar);
        scene_->currentSize = engine::Ref<engine::ui::Text>(engine::ui::CreateText(*canvas->Owner(), "Percent"));
        auto* layout = engine::ui::CreateStretchedUiObject(*canvas->Owner(), "Layout");
        auto* rect = engine::ui::CreateUiObject(*layout->Owner(), "Confirm");
        dialog_ = rect->Owner()->AddComponent<DownloadConfirmDialog>();
        // The text set here is the template: the dialog replaces {0} with the size each time it
        // opens.
        dialog_->descriptionText =
            engine::Ref<engine::ui::Text>(engine::ui::CreateText(*rect->Owner(), "Description", "{0}をダウンロードしますか？"));
        // Yes comes first, so controls_[0] is Yes and controls_[1] is No. Run picks the button by
        // that index.
        for (auto result : {CommonYesNoDialogResult::Yes, CommonYesNoDialogResult::No}) {
            auto* control = engine::ui::CreateButton(*rect->Owner(), result == CommonYesNoDialogResult::Yes ? "Yes" : "No");
            auto* button = control->Owner()->AddComponent<DownloadConfirmDialogButton>();
            button->result = result;
            dialog_->buttons.emplace_back(button);
            controls_.push_back(control);
        }
        // Starts inactive, since Run takes the dialog being active as the sign that the question
        // has been asked.
        rect->Owner()->SetActive(false);
        scene_->downloadConfirmDialog = engine::Ref<DownloadConfirmDialog>(dialog_);
    }

    engine::ui::Canvas* Canvas() { return scene_->Owner()->GetComponent<engine::ui::Canvas>(); }
    // Where the asset cache keeps a download: as it came, or compressed.
    static fs::path Cached(const std::string& content, bool compressed)
    {
        // The folder is asked for at each call, so after a change of the data path the same
        // content gives another path. Keep the result in a variable to compare the two.
        return engine::assets::AssetStore::Shared().CacheFolder() / (Sha1Hex(content) + (compressed ? ".z" : ""));
    }

    // Runs the sequence; `answer` is pressed when the confirmation opens (nullopt: never opens).
    std::optional<bool> Run(std::optional<CommonYesNoDialogResult> answer, bool fadeOut = false)
    {
        // Starts the sequence and then plays frames until it ends. The outer optional is empty if
        // it did not end in time; the inner bool is the sequence's own result.
        auto task = scene_->DownloadSequence(fadeOut);
        bool asked = false;
        bool ended = RunUntil([&] {
            // Presses once only, and only when an answer was given. With nullopt a dialog that
            // opens anyway is left unanswered, so it shows up as a sequence that does not end.
            if (!asked && answer && !dialog_->IsClosed() && dialog_->Owner()->IsActiveInHierarchy()) {
                Frames(30);  // past the opening
                controls_[*answer == CommonYesNoDialogResult::Yes ? 0 : 1]->Click();
                asked = true;
            }
            return task.IsDone();
        }, 6000);
        EXPECT_TRUE(ended) << "the sequence did not end";
        // Catches the opposite case: an answer was prepared but the question never came, for
        // instance because nothing was left to download.
        EXPECT_EQ(asked, answer.has_value()) << "the confirmation was " << (asked ? "" : "not ") << "shown";
        if (!ended) return std::nullopt;
        return task.Result();
    }

    AssetServer server_;
    DownloadScene* scene_ = nullptr;
    DownloadConfirmDialog* dialog_ = nullptr;
    std::vector<engine::ui::Button*> controls_;
    std::vector<ErrorWindowSeen> windows_;
    std::vector<Network::DialogResult> answers_;
};

}  // namespace

TEST(DownloadSizeTextTest, RoundsAsTheConfirmationShowsIt)
{
    // The unit and the number of decimals follow from the exact byte count, before rounding. So
    // 1073741823 bytes, one short of 1 GiB, read "1024MB" and not "1.0GB", and 10737418239, one
    // short of 10 GiB, still keep their decimal as "10.0GB".
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0.0MB"},
        {10485759, "10.0MB"},           // one byte below 10 MiB: one decimal, the half away from zero
        {10485760, "10MB"},             // exactly 10 MiB: whole number
        {1310720, "1.3MB"},             // 1.25 MiB
        {1049100288, "1000MB"},         // 1000.5 MiB: the half to even
        {1049624576, "1001MB"},         // 1001.0 MiB
        {1050148864, "1002MB"},         // 1001.5 MiB: the half to even, upwards
        {1073741823, "1024MB"},         // just below 1 GiB: still whole MB
        {1073741824, "1.0GB"},
        {10737418239, "10.0GB"},
        {11274289152, "10GB"},          // 10.5 GiB
        {12348030976, "12GB"},          // 11.5 GiB
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(DownloadScene::ConvertDownloadSizeForText(size), text) << size;
}

TEST_F(DownloadSceneTest, DownloadsBothLabelsAfterConfirmationAndThenHasNothingToDo)
{
    // Together 1311570 bytes, and 1311570 / 1048576 is about 1.251, which the dialog shows as
    // 1.3MB. Neither label alone would give that text.
    const std::string a(700000, 'a'), b(611570, 'b');
    server_.Publish({{"a", "RemoteAssets", a}, {"b", "UncompressedRemoteAssets", b}});
    DownloadScene::DownloadUrl = server_.Base() + "/";  // a base address with its slash: still one before "Android"
    Frames(2);
    EXPECT_FALSE(Canvas()->IsEnabled());  // hidden from the start

    auto result = Run(CommonYesNoDialogResult::Yes, true);
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
    EXPECT_EQ(dialog_->Description(), "1.3MBをダウンロードしますか？");  // 1311570 bytes
    EXPECT_EQ(server_.Hits("/assets/Android/a.bundle"), 1);
    EXPECT_EQ(server_.Hits("/assets/Android/b.bundle"), 1);
    EXPECT_FLOAT_EQ(scene_->downloadBar->Value(), 1.0f);
    EXPECT_EQ(scene_->currentSize->GetText(), "100");
    EXPECT_FALSE(Canvas()->IsEnabled());  // hidden after the fade-out
    EXPECT_TRUE(windows_.empty());
    EXPECT_EQ(server_.Hits("/assets/Android/catalog_1.0.json"), 1);
    // Each label was stored as its compression setting says.
    EXPECT_TRUE(fs::exists(Cached(a, true)));
    EXPECT_FALSE(fs::exists(Cached(a, false)));
    EXPECT_TRUE(fs::exists(Cached(b, false)));
    EXPECT_FALSE(fs::exists(Cached(b, true)));
    EXPECT_TRUE(engine::assets::AssetStore::Shared().Compress());  // restored

    // Everything cached now: true at once, without the window.
    auto again = Run(std::nullopt);
    ASSERT_TRUE(again);
    EXPECT_TRUE(*again);
    EXPECT_EQ(server_.Hits("/assets/Android/a.bundle"), 1);
}

TEST_F(DownloadSceneTest, OnlyTheLabelWithBytesIsAskedAndDownloaded)
{
    server_.Publish({{"a", "RemoteAssets", "small"}, {"b", "UncompressedRemoteAssets", std::string(2097152, 'b')}});
    // "a" is in the cache already: a first run fetches it alone, declined afterwards.
    engine::assets::AssetStore::Shared().AddCatalog(
        *engine::assets::Catalog::Parse(R"({"entries":[{"key":"a","kind":"bytes","labels":["RemoteAssets"],"size":5,"hash":")" +
                                            Sha1Hex("small") + R"(","location":"a.bundle"}]})",
                                        server_.Base() + "/Android"));
    auto pre = engine::assets::AssetStore::Shared().DownloadDependenciesAsync("RemoteAssets");
    ASSERT_TRUE(RunUntil([&] { return pre.IsDone(); }, 3000));

    auto declined = Run(CommonYesNoDialogResult::No);
    ASSERT_TRUE(declined);
    EXPECT_FALSE(*declined);
    EXPECT_EQ(dialog_->Description(), "2.0MBをダウンロードしますか？");  // the second label's size alone
    // Declining ends the run before any bundle is requested.
    EXPECT_EQ(server_.Hits("/assets/Android/b.bundle"), 0);

    // Asked again, the template is the first one: the window fills in afresh.
    auto accepted = Run(CommonYesNoDialogResult::Yes);
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(*accepted);
    EXPECT_EQ(dialog_->Description(), "2.0MBをダウンロードしますか？");
    EXPECT_EQ(server_.Hits("/assets/Android/a.bundle"), 1);
    EXPECT_EQ(server_.Hits("/assets/Android/b.bundle"), 1);
    EXPECT_TRUE(engine::assets::AssetStore::Shared().Compress());  // restored after the label without compression
    EXPECT_TRUE(Canvas()->IsEnabled());  // no fade-out asked: the canvas stays
}

TEST_F(DownloadSceneTest, FailuresShowTheRetryWindowAndCancelEndsWithFalse)
{
    // No catalogue: retried once, then cancelled.
    answers_ = {Network::DialogResult::Retry, Network::DialogResult::Cancel};
    auto noCatalogue = Run(std::nullopt);
    ASSERT_TRUE(noCatalogue);
    EXPECT_FALSE(*noCatalogue);
    ASSERT_EQ(windows_.size(), 2u);
    EXPECT_EQ(windows_[0].title, "エラー");
    EXPECT_EQ(windows_[0].content, "通信に失敗しました。");
    EXPECT_EQ(server_.Hits("/assets/Android/catalog_1.0.json"), 2);

    // The placeholder address is never fetched.
    windows_.clear();
    DownloadScene::DownloadUrl = "UrlMisettei";
    auto placeholder = Run(std::nullopt);
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(*placeholder);
    // The queue is empty by now, so the first window is answered with Cancel and there is no
    // second one.
    EXPECT_EQ(windows_.size(), 1u);

    // A bundle that does not match its entry: retried (the progress resumes
    // after the first label), then cancelled.
    DownloadScene::DownloadUrl = server_.Base();
    windows_.clear();
    server_.Publish({{"a", "RemoteAssets", std::string(1000, 'a')}, {"b", "UncompressedRemoteAssets", std::string(3000, 'b')}});
    // Must come after Publish, which puts the matching bundle at this path. The length stays 3000
    // and only the bytes differ, so it is the digest that fails and not the size.
    server_.Put("/assets/Android/b.bundle", std::string(3000, 'x'));
    answers_ = {Network::DialogResult::Retry, Network::DialogResult::Cancel};
    auto broken = Run(CommonYesNoDialogResult::Yes);
    ASSERT_TRUE(broken);
    EXPECT_FALSE(*broken);
    EXPECT_EQ(windows_.size(), 2u);
    // The retry does not fetch the first label again; only b.bundle is requested a second time.
    EXPECT_EQ(server_.Hits("/assets/Android/a.bundle"), 1);
    EXPECT_EQ(server_.Hits("/assets/Android/b.bundle"), 2);
    // 1000 of the 4000 bytes belong to the first label, which gives 0.25.
    EXPECT_GE(scene_->downloadBar->Value(), 0.25f);  // the first label's share stays counted
    EXPECT_TRUE(Canvas()->IsEnabled());              // stays shown after a failed download
    EXPECT_TRUE(engine::assets::AssetStore::Shared().Compress());
}

TEST_F(DownloadSceneTest, EachRunResolvesTheAssetCacheAfresh)
{
    const std::string a(5000, 'a');
    server_.Publish({{"a", "RemoteAssets", a}, {"b", "UncompressedRemoteAssets", "b"}});
    auto first = Run(CommonYesNoDialogResult::Yes);
    ASSERT_TRUE(first && *first);
    // Taken before the data path changes, because Cached would name the new folder afterwards.
    const fs::path before = Cached(a, true);
    ASSERT_TRUE(fs::exists(before));

    // Another data folder (another player on the device): its cache is empty,
    // so the assets are asked for and stored there.
    tn_test::TempDir other;
    engine::Application::SetDataPath(other.Path());
    auto second = Run(CommonYesNoDialogResult::Yes);
    ASSERT_TRUE(second && *second);
    // One fetch for each data folder: the copy in the first folder does not count for the second.
    EXPECT_EQ(server_.Hits("/assets/Android/a.bundle"), 2);
    EXPECT_TRUE(fs::exists(Cached(a, true)));
    EXPECT_NE(Cached(a, true), before);
    EXPECT_TRUE(fs::path(Cached(a, true)).string().starts_with(other.Path().string()));
}

TEST_F(DownloadSceneTest, AnAssetCacheThatCannotBeMadeShowsTheRetryWindow)
{
    server_.Publish({{"a", "RemoteAssets", "x"}});
    const fs::path folder = engine::assets::AssetStore::Shared().CacheFolder();
    fs::remove_all(folder);
    // A plain file now has the folder's name, so the folder cannot be created. The path is read
    // from the store first, since it has to be exactly the one the sequence will use.
    std::ofstream(folder) << "in the way";
    answers_ = {Network::DialogResult::Retry, Network::DialogResult::Cancel};
    auto result = Run(std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    ASSERT_EQ(windows_.size(), 2u);
    EXPECT_EQ(windows_[0].content, "通信に失敗しました。");
    EXPECT_EQ(windows_[0].touchBlockCount, 1);  // the step keeps its block: the window takes taps over it
    // The cache is prepared before anything is requested, so neither attempt reaches the server.
    EXPECT_EQ(server_.Hits("/assets/Android/catalog_1.0.json"), 0);
}

// The real error window, answered as a player does: a tap at its button goes
// through the hit test, and whatever lies above the window takes it instead.
TEST_F(DownloadSceneTest, ThePlayerAnswersTheErrorWindowByTappingItsButton)
{
    // Takes out the fixture's function so that the game's own SystemWindow opens. windows_ and
    // answers_ play no part in this test.
    Network::SetErrorWindowFunction({});
    // No catalogue on the server: the window asks; "リトライ" once, then "キャンセル".
    auto task = scene_->DownloadSequence(false);
    std::vector<const char*> answers = {"リトライ", "キャンセル"};
    std::vector<int> blocksWhileOpen;
    // The window whose answer has been counted. It may stay in the layer for some frames while it
    // closes, and must neither be tapped again nor use up the next answer.
    engine::Ref<SystemWindow> answered;
    bool ended = RunUntil([&] {
        auto* menu = Hub().MenuLayerRoot();
        auto* layer = menu ? menu->ErrorModalLayer() : nullptr;
        auto dialogs = layer ? layer->Dialogs() : std::vector<DialogBase*>{};
        auto* window = dialogs.empty() ? nullptr : dynamic_cast<SystemWindow*>(dialogs.back());
        // Index() is -1 until a button has been taken. While it is, a tap is queued on each pass,
        // so one that comes too early, during the opening, does no harm.
        if (window && window != answered.Get() && !answers.empty() && window->Index() == -1) {
            blocksWhileOpen.push_back(Hub().TouchBlockCount());
            for (auto* button : {window->Button1(), window->Button2()}) {
                // The button is found by its label, so the test does not depend on which side
                // "リトライ" is placed.
                if (!button || !button->Owner()->IsActiveSelf() || button->Text()->GetText() != answers.front()) continue;
                Eng().GetInput().QueueTap(button->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
            }
        }
        // The tap has landed: this window is done, and the next answer waits for another window.
        if (window && window->Index() != -1 && window != answered.Get()) {
            answered = engine::Ref<SystemWindow>(window);
            answers.erase(answers.begin());
        }
        return task.IsDone();
    }, 3000);
    ASSERT_TRUE(ended) << "the window was never answered (touch blocks while it waited: "
                       << (blocksWhileOpen.empty() ? -1 : blocksWhileOpen.back()) << ")";
    EXPECT_FALSE(task.Result());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(server_.Hits("/assets/Android/catalog_1.0.json"), 2);  // the retry asked again
    // The blocks taken during the sequence are all released, even though it ended by a cancel.
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
}

TEST_F(DownloadSceneTest, DeleteCacheWindowReportsItsButtonsAndCancel)
{
    DeleteCacheWindow* window = nullptr;
    engine::ui::Button* ok = nullptr;
    {
        engine::BuildScope build(Eng());
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Delete", 1);
        auto* cancel = engine::ui::CreateButton(*canvas->Owner(), "Cancel");
        ok = engine::ui::CreateButton(*canvas->Owner(), "OK");
        window = canvas->Owner()->AddComponent<DeleteCacheWindow>();
        window->cancelButton = engine::Ref<engine::ui::Button>(cancel);
        window->okButton = engine::Ref<engine::ui::Button>(ok);
    }
    // Before an answer the result is None and the index -1. The index alone can't tell a cancel
    // from an open window, as it stays -1 after Cancel; the result has to be read for that.
    EXPECT_EQ(window->Result(), DeleteCacheWindow::DialogResult::None);
    EXPECT_EQ(window->Index(), -1);

    auto waited = window->WaitResult();
    window->Cancel();
    ASSERT_TRUE(RunUntil([&] { return waited.IsDone(); }, 10));
    EXPECT_EQ(waited.Result(), DeleteCacheWindow::DialogResult::Cancel);
    EXPECT_EQ(window->Index(), -1);

    auto open = window->OpenAsync();
    // Opening clears the earlier Cancel at once, before the opening has finished, so a window that
    // is used again can't report its old answer.
    EXPECT_EQ(window->Result(), DeleteCacheWindow::DialogResult::None);
    ASSERT_TRUE(RunUntil([&] { return open.IsDone(); }, 30));
    auto pressed = window->WaitResult();
    ok->Click();
    ASSERT_TRUE(RunUntil([&] { return pressed.IsDone(); }, 10));
    EXPECT_EQ(pressed.Result(), DeleteCacheWindow::DialogResult::Ok);
    EXPECT_EQ(window->Index(), 1);
}

TEST(DownloadConfirmTemplateTest, ReplacesEveryPlaceholderAndLeavesOtherText)
{
    // Replacement is literal and repeated. A real formatter such as fmt would reject {1} when
    // given a single argument, while here it stays in the text.
    EXPECT_EQ(DownloadConfirmDialog::FillTemplate("{0} / {0}", "1.0MB"), "1.0MB / 1.0MB");
    EXPECT_EQ(DownloadConfirmDialog::FillTemplate("no size {1}", "1.0MB"), "no size {1}");
}

// The whole road against tn-devserver and the bundles tn-assetgen made.
TEST_F(DownloadSceneTest, FetchesTheDevServersBundlesAndLoadsThemFromTheCache)
{
    tn_test::DevServer devserver(fs::path(TN_BINARY_DIR) / "content");
    DownloadScene::DownloadUrl = devserver.BaseUrl() + "content/assets/";  // as the table list gives it
    auto result = Run(CommonYesNoDialogResult::Yes);
    ASSERT_TRUE(result);
    ASSERT_TRUE(*result) << (windows_.empty() ? "" : windows_[0].content);

    auto& store = engine::assets::AssetStore::Shared();
    // The three loads run side by side. The first two name one asset by its key, while the third
    // takes a label and returns all assets that carry it.
    auto banner = store.LoadAssetAsync<engine::ui::Sprite>("Remote/Banner");
    auto jingle = store.LoadAssetAsync<engine::audio::AudioClip>("Remote/Jingle");
    auto notes = store.LoadAssetsAsync<engine::assets::TextAsset>("UncompressedRemoteAssets");
    ASSERT_TRUE(RunUntil([&] { return banner.IsDone() && jingle.IsDone() && notes.IsDone(); }, 600));
    ASSERT_TRUE(banner.Result()) << banner.Error();
    EXPECT_EQ(banner.Result()->Size().x, 32);
    ASSERT_TRUE(jingle.Result()) << jingle.Error();
    EXPECT_NEAR(jingle.Result()->Length(), 0.25, 0.01);
    EXPECT_EQ(notes.Result().size(), 2u);

    // The asset route serves its own folder's plain names only.
    httplib::Client client("127.0.0.1", devserver.Port());
    // The first name decodes to ../master/mst_cities.json, the second begins with a dot and the
    // third does not exist; all three have to look alike from outside, as a 404.
    for (const char* path : {"/content/assets/Android/..%2Fmaster%2Fmst_cities.json", "/content/assets/Android/.hidden",
                             "/content/assets/Android/none.bin"}) {
        auto r = client.Get(path);
        // False here means no response came at all, which is a different failure from a wrong
        // status.
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
    }
    // A base address ending in a slash, joined with "/Android", gives this double slash, and the
    // server has to answer it as if it were one.
    auto catalogue = client.Get("/content/assets//Android/catalog_1.0.json");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->status, 200);
}
