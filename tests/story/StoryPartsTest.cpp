// The story scene's parts on their own: files by address, the starter, the
// two story commands, the speech bubble's tail, the cats' colours, the
// colour-fade pass and the viewer counter.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <deque>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/pipeline/RenderPipeline.h"
#include "engine/render/pipeline/Volume.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiFactory.h"
#include "engine/vn/AdvColorFadeShader.h"
#include "engine/vn/AdvEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "savedata/UserData.h"
#include "ui/audio/AudioManager.h"
#include "story/AdvCustomCommands.h"
#include "story/AdvCustomFileManager.h"
#include "story/AdvPresentation.h"
#include "story/AdvScene.h"
#include "story/StoryEngineStarter.h"
#include "story/ViewersCountController.h"
#include "support/ScenarioFiles.h"
#include "support/game/GameFixture.h"

using namespace engine::vn;
using engine::Vec3;

namespace {

// The two layers differ in their render layer, 7 and 8, so a test can tell from an object's layer
// which one it was put on. Both characters use the file type "Custom", which the root callback in
// the fixture looks for.
constexpr const char* kSettings = R"({"format":"adv-scenarios","version":1,
  "layers":[{"name":"Chara","type":"Character","order":10,"renderLayer":7},{"name":"Front","type":"Character","order":20,"renderLayer":8}],
  "characters":[{"name":"Tove","file":"Test/Tove","fileType":"Custom"},{"name":"Orla","file":"Test/Orla","fileType":"Custom"}]})";

// Wraps comma-separated row objects in a chapter with one scenario and one label, both named "T".
// Play starts from that label, so the names have to agree.
std::string Chapter(const std::string& rows)
{
    return R"({"format":"adv-chapter","version":1,"name":"T","scenarios":[{"key":"T","labels":[{"name":"T","rows":[)" + rows +
           "]}]}]}";
}

// An engine on the test scene with the story's file hook and commands, its
// characters and effects made from templates of the test.
class StoryEngineTest : public tn_test::GameTest {
protected:
    // Templates and their catalogue entries are in place before a story is played, because
    // characters and effects are looked up by these keys while it runs.
    StoryEngineTest()
    {
        Boot(false);
        auto& templates = engine::assets::ObjectTemplates::Shared();
        // The animator sits on the child "Body", not on the root, so code that wants it has to
        // search the children. "Wink" exists on the second layer alone, which lets a test check
        // that a state is found outside the base layer.
        for (const char* cat : {"Test/Tove", "Test/Orla"})
            templates.Register(cat, [](engine::SceneObject& root) {
                auto c = std::make_shared<engine::AnimatorController>();
                auto& base = c->AddLayer("Base Layer");
                base.AddState("Idle", 1, true);
                base.AddState("Happy", 2, true);
                auto& face = c->AddLayer("Face");
                face.AddState("Still", 1, true);
                face.AddState("Wink", 1, true);
                root.CreateChild("Body")->AddComponent<engine::Animator>()->SetController(c);
            });
        for (const char* effect : {"Story/Pop", "Story/Spark"})
            templates.Register(effect, [](engine::SceneObject& root) {
                root.AddComponent<engine::Animator>()->SetController(Story::EffectAnimation());
                // The child is there to show that an effect's render layer is handed down to its
                // children and not just set on the root.
                root.CreateChild("Mark");
            });
        // An effect whose animator never reaches its loop.
        templates.Register("Story/Stuck", [](engine::SceneObject& root) {
            auto c = std::make_shared<engine::AnimatorController>();
            // "Enter" is the sole state, so a command that waits for "Loop" can finish by its time
            // bound alone.
            c->AddLayer("Base Layer").AddState("Enter", 1, true);
            root.AddComponent<engine::Animator>()->SetController(c);
        });
        std::string error;
        // Each key here has to match a name registered above; the catalogue says that the key is a
        // template, and the registered function builds the object.
        auto catalog = engine::assets::Catalog::Parse(R"({"version":1,"entries":[
            {"key":"Test/Tove","kind":"template"},{"key":"Test/Orla","kind":"template"},
            {"key":"Story/Pop","kind":"template"},{"key":"Story/Spark","kind":"template"},
            {"key":"Story/Stuck","kind":"template"}]})", "", &error);
        EXPECT_TRUE(catalog) << error;
        engine::assets::AssetStore::Shared().AddCatalog(std::move(*catalog));

        auto* object = NewObject("Adv");
        files = object->AddComponent<AdvAssetFileManager>();
        object->AddComponent<AdvCustomFileManager>();
        adv = object->AddComponent<AdvEngine>();
        adv->Config().messageSpeed = 0;
        adv->DataManager().SetIsBackgroundDownload(false);
        starter = object->AddComponent<StoryEngineStarter>();
        // The root is given without a slash. The starter puts one in when it builds a path, unlike
        // the custom file manager, which joins its root as it stands.
        starter->rootResourceDir = "Story";
        starter->engine = engine::Ref<AdvEngine>(adv);
        object->AddComponent<AdvExclamationEffectCommandManager>()->starter = engine::Ref<StoryEngineStarter>(starter);
        object->AddComponent<AdvAnimationControlCommandManager>();
        // Emptying the root for "Custom" keeps a character's file name as it is. "Test/Tove" is
        // then asked for under exactly the key that the catalogue holds.
        adv->CustomFileTypeRootDirCallbacks().Add([](const std::string& type, std::string& root) {
            if (type == "Custom") root.clear();
        });
    }
    ~StoryEngineTest() override
    {
        // The engine goes first, while the effect dictionary and the asset store still hold what
        // its objects may use. Both are shared by the whole process, so whatever stayed in them
        // would reach the next test.
        engine_.reset();
        AdvExclamationEffectCommand::EffectDictionary().clear();
        engine::assets::AssetStore::Shared().RemoveAllCatalogs();
    }

    // Boots the engine from settings and rows in memory, without the starter. The start label is
    // set before the boot, and the game starts once loading is over and the boot has succeeded.
    // Rows run on later frames, so callers wait for the page or effect they need.
    void Play(const std::string& rows)
    {
        auto scenarios = std::make_shared<AdvImportScenarios>(ReadScenarios(kSettings));
        scenarios->AddChapter(ReadChapter(Chapter(rows)));
        adv->SetStartScenarioLabel("T");
        adv->BootFromExportData(scenarios, "Story");
        ASSERT_TRUE(RunUntil([&] { return !adv->IsLoading(); }, 120));
        ASSERT_TRUE(adv->IsBooted()) << adv->BootError();
        adv->StartGame();
    }

    // Looks the pair of character and effect up in the command's shared cache and loads nothing.
    // Null means either that there is no entry or that the cached object has been destroyed.
    engine::SceneObject* Effect(const std::string& key, const std::string& effect)
    {
        auto& d = AdvExclamationEffectCommand::EffectDictionary();
        auto it = d.find({key, effect});
        return it == d.end() ? nullptr : it->second.object.Get();
    }

    AdvAssetFileManager* files = nullptr;
    AdvEngine* adv = nullptr;
    StoryEngineStarter* starter = nullptr;
};

}  // namespace

TEST_F(StoryEngineTest, AddressesJoinTheRootWithoutASeparator)
{
    auto* custom = files->GetComponent<AdvCustomFileManager>();
    // The three roots show plain joining: "Story/" gives a usable path, an empty root leaves the
    // name alone, and "Story" runs into it as "StoryTutorial1.chapter.asset". Whoever sets
    // rootAddress has to supply the slash.
    for (auto [root, address] : {std::pair{"Story/", "Story/Tutorial1.chapter.asset"},
                                 std::pair{"", "Tutorial1.chapter.asset"},
                                 std::pair{"Story", "StoryTutorial1.chapter.asset"}}) {
        custom->rootAddress = root;
        AdvCustomFile file(*files, {"Tutorial1.chapter.asset", AdvAssetFileType::Text}, {});
        EXPECT_EQ(file.CustomFileManager(), custom);
        EXPECT_EQ(file.GetAdress(), address);
        EXPECT_FALSE(file.CheckCacheOrLocal());
    }
    // The starter's own root is "Story" without a slash, yet its path has one, so the two ways of
    // building an address must not be mixed up.
    EXPECT_EQ(starter->GetLoadPath("Main001.chapter.asset"), "Story/Main001.chapter.asset");
}

TEST_F(StoryEngineTest, CustomFilesLoadDownloadAndUnloadThroughTheStore)
{
    files->SetLoadType(AdvAssetFileLoadType::Local);
    // Its address is what identifies the user of a file to the manager; the value plays no part.
    int user = 0;
    // Every file the engine makes is a custom one.
    AdvAssetFile* text = files->Load("Story/Pop", &user, AdvAssetFileType::Object);
    ASSERT_NE(dynamic_cast<AdvCustomFile*>(text), nullptr);
    // Waiting for either outcome lets a failed load show up in the next check, not as a wait that
    // ran out.
    ASSERT_TRUE(RunUntil([&] { return text->IsLoadEnd() || text->IsLoadFailed(); }, 10));
    ASSERT_TRUE(text->IsLoadEnd());
    EXPECT_EQ(text->Object()->key, "Story/Pop");
    EXPECT_TRUE(log_.Contains("Load Story/Pop"));
    auto& store = engine::assets::AssetStore::Shared();
    // The count is taken while the file is loaded. After the two unloads it may be lower but not
    // higher, whatever other operations the store has open.
    size_t live = store.LiveOperationCount();
    text->Unload();
    text->Unload();  // a second unload gives nothing back
    EXPECT_FALSE(text->IsLoadEnd());
    EXPECT_LE(store.LiveOperationCount(), live);

    // Download-only: brought into the cache, never loaded.
    AdvAssetFile* downloaded = files->Download("Story/Spark", &user, AdvAssetFileType::Object);
    // A few frames give a wrongly started load the time to show itself before both flags are
    // checked.
    Frames(5);
    EXPECT_FALSE(downloaded->IsLoadEnd());
    EXPECT_FALSE(downloaded->IsLoadFailed());
    EXPECT_TRUE(log_.Contains("DownLoad Story/Spark"));

    // A type no load serves reports a failure instead of leaving its waiter waiting.
    AdvAssetFile* odd = files->Load("Story/Odd", &user, AdvAssetFileType::Unknown);
    ASSERT_TRUE(RunUntil([&] { return odd->IsLoadFailed(); }, 10));
    EXPECT_FALSE(odd->IsLoadEnd());
    AdvAssetFile* missing = files->Load("Story/Nothing", &user, AdvAssetFileType::Text);
    ASSERT_TRUE(RunUntil([&] { return missing->IsLoadFailed(); }, 10));
}

TEST_F(StoryEngineTest, StarterLoadsChaptersInListOrderAndSetsTheVolumes)
{
    std::map<std::string, tn_test::MemoryContent> memory;
    memory["Story/Adv.scenarios.asset"] = tn_test::Words(kSettings);
    // Doubled braces are literal braces to fmt, and the three single pairs take the name, the
    // scenario key and the name again as the row's text.
    auto chapter = [](const char* name, const char* key) {
        return fmt::format(R"({{"format":"adv-chapter","version":1,"name":"{}","scenarios":[{{"key":"{}","labels":[{{"name":"L","rows":[{{"Text":"{}"}}]}}]}}]}})",
                           name, key, name);
    };
    memory["Story/First.chapter.asset"] = tn_test::Words(chapter("First", "First"), 8);  // finishes last
    memory["Story/Main001.chapter.asset"] = tn_test::Words(chapter("Main001", "Main001"), 1);
    // The files have to be served before Load is called, since the starter asks the manager for
    // them by these addresses.
    tn_test::ServeFromMemory(*files, memory);
    // The list names the first chapter alone. The starter adds the chapter of the start scenario
    // behind it, which is why two keys are expected below.
    starter->chapterKeyList = {"Story/First.chapter.asset"};
    starter->startScenario = "Main001";
    auto& config = Hub().UserData()->Config;
    // Saved volumes are steps from 0 to 9 and are divided by 9 for the engine: 7 becomes about
    // 0.78, 0 stays silent and 9 becomes 1.
    config.bgmVolume = 7;
    config.seVolume = 0;
    config.voiceVolume = 9;
    // An empty name leaves the choice to startScenario, so "Main001" decides both the added
    // chapter and the start label.
    auto load = starter->Load("");
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 120));
    ASSERT_TRUE(load.Result());
    EXPECT_EQ(starter->ChapterKeyList(),
              (std::vector<std::string>{"Story/First.chapter.asset", "Story/Main001.chapter.asset"}));
    const auto& chapters = starter->Scenarios()->Chapters();
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0]->name, "First");  // in list order, whichever loaded first
    EXPECT_EQ(chapters[1]->name, "Main001");
    EXPECT_EQ(adv->StartScenarioLabel(), "Main001");
    EXPECT_FLOAT_EQ(adv->Config().bgmVolume, 7.0f / 9.0f);
    EXPECT_FLOAT_EQ(adv->Config().seVolume, 0.0f);
    EXPECT_FLOAT_EQ(adv->Config().voiceVolume, 1.0f);
    // The starter's task can be done before the engine has booted, so the boot gets a wait of its
    // own.
    ASSERT_TRUE(RunUntil([&] { return adv->IsBooted(); }, 60));
    EXPECT_EQ(starter->FileList().size(), 2u);
    starter->Clear();
    EXPECT_TRUE(starter->FileList().empty());
    EXPECT_EQ(files->Find("Story/First.chapter.asset"), nullptr);  // given back
}

TEST_F(StoryEngineTest, TheStarterFadesOutAndStopsTheMenuMusicBeforeTheStoryBoots)
{
    std::map<std::string, tn_test::MemoryContent> memory;
    memory["Story/Adv.scenarios.asset"] = tn_test::Words(kSettings);
    memory["Story/Main001.chapter.asset"] = tn_test::Words(Chapter(R"({"Text":"一"})"));
    tn_test::ServeFromMemory(*files, memory);
    auto* audio = Hub().AudioManager();
    ASSERT_NE(audio, nullptr);
    // The music has to be playing before the starter runs. Without that, the later check that it
    // stopped would pass without proving anything.
    auto music = audio->PlayBgm(engine::audio::AudioClip::CreateSilent("home", 1000, 1, 60'000), 0);
    ASSERT_TRUE(RunUntil([&] { return music.IsDone(); }, 60));
    auto* bgm = audio->GetAudioSource(AudioManager::AudioSourceName_BgmMenu);
    ASSERT_TRUE(bgm && bgm->IsPlaying());
    auto& mixer = *audio->MainAudioMixer();
    auto load = starter->Load("Main001");
    // The fade is a passing state: once the load is done, the source has stopped and the mixer is
    // back on its default snapshot. The flag is therefore gathered on every poll and keeps the one
    // moment when both conditions held.
    bool fadedWhilePlaying = false;
    ASSERT_TRUE(RunUntil([&] {
        fadedWhilePlaying |= bgm->IsPlaying() && mixer.TargetSnapshot() == AudioManager::SnapshotName_MenuFadeOut;
        return load.IsDone();
    }, 120));
    ASSERT_TRUE(load.Result());
    EXPECT_TRUE(fadedWhilePlaying) << "the music fades out first";
    EXPECT_FALSE(bgm->IsPlaying()) << "then it stops";
    EXPECT_EQ(mixer.TargetSnapshot(), AudioManager::SnapshotName_Default) << "and the mixer is back at once";
}

TEST_F(StoryEngineTest, StarterGivesUpOnAFileThatDoesNotLoad)
{
    std::map<std::string, tn_test::MemoryContent> memory;
    memory["Story/Adv.scenarios.asset"] = tn_test::Words(kSettings);
    // The chapter is served but never finishes, so the load can end by the starter's own bound of
    // two seconds and nothing else.
    memory["Story/Main001.chapter.asset"] = tn_test::Never();
    tn_test::ServeFromMemory(*files, memory);
    starter->fileLoadTimeoutSeconds = 2;
    auto load = starter->Load("Main001");
    // The wait is longer than the starter's bound. The task must come back with false and name the
    // file in the log, so that its caller is not left hanging.
    ASSERT_TRUE(RunUntil([&] { return load.IsDone(); }, 60 * 3));
    EXPECT_FALSE(load.Result());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Story/Main001.chapter.asset did not load within the bound"));
}

TEST_F(StoryEngineTest, ChapterLoaderSumsTheDownloadSizesOfTheFilesInUse)
{
    // Two story files of a remote catalogue, not yet in the cache, and one file of another kind.
    std::string error;
    // The sizes to be summed are the catalogue's size fields, 10 and 20, which make the 30
    // expected below.
    auto remote = engine::assets::Catalog::Parse(R"({"version":1,"entries":[
        {"key":"Story/A.png","kind":"sprite","size":10,"hash":"0000000000000000000000000000000000000000","location":"a.png"},
        {"key":"Story/B.wav","kind":"audio","size":20,"hash":"0000000000000000000000000000000000000000","location":"b.wav"}]})",
        "http://127.0.0.1:9/assets", &error);
    ASSERT_TRUE(remote) << error;
    engine::assets::AssetStore::Shared().AddCatalog(std::move(*remote));
    std::map<std::string, tn_test::MemoryContent> memory{{"Other", tn_test::Words("x")}};
    tn_test::ServeFromMemory(*files, memory);
    files->SetLoadType(AdvAssetFileLoadType::Local);
    int user = 0;
    // Asking for the files is what puts them in use, and the loader measures the files in use.
    // "Other" is in use too, but its kind has no download size: it is reported as an error and
    // adds nothing to the sum.
    files->Load("Story/A.png", &user, AdvAssetFileType::Texture);
    files->Load("Story/B.wav", &user, AdvAssetFileType::Sound);
    files->Load("Other", &user, AdvAssetFileType::Text);
    auto* loader = NewObject("ChapterLoader")->AddComponent<AdvChapterLoader>();
    EXPECT_EQ(loader->Engine(), adv);  // the first engine of the loaded scenes
    auto size = loader->GetDownloadSizeAync();
    ASSERT_TRUE(RunUntil([&] { return size.IsDone(); }, 60));
    EXPECT_EQ(loader->DownloadSize(), 30);  // the sum, not the last file's
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Not Support Type"));
    loader->LoadChpater(3);  // no such chapter: said, nothing else
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no chapter 3 to load"));
}

TEST_F(StoryEngineTest, ExEffectShowsItsEffectOverTheCharacterAndWaitsForItsLoop)
{
    // The character is put on the layer "Front" so that the effect's layer differs from that of a
    // character on "Chara". The effect row gives no position, loop time or wait type, which makes
    // this the test of the defaults.
    Play(R"({"Command":"Character","Arg1":"Tove","Arg3":"Front","Arg4":"100,0","Arg6":"0"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Pop"},
            {"Text":"あと"})");
    ASSERT_TRUE(RunUntil([&] { return Effect("Tove", "Pop") != nullptr; }, 30));
    auto* effect = Effect("Tove", "Pop");
    auto* layer = adv->GraphicManager().CharacterManager().FindLayer("Front");
    // The effect hangs under the character's layer, not under the character herself. She can
    // therefore be removed while the effect still plays its exit.
    EXPECT_EQ(effect->Parent(), layer->Owner());
    // 8 is the render layer of "Front" in the settings. The child is checked as well, since a
    // child left on another layer would be drawn apart from its effect.
    EXPECT_EQ(effect->Layer(), 8);
    EXPECT_EQ(effect->Find("Mark")->Layer(), 8);
    EXPECT_EQ(effect->GetTransform().localPosition, (Vec3{0, 400, -2}));
    EXPECT_EQ(effect->GetTransform().localScale, (Vec3{100, 100, 100}));
    EXPECT_FALSE(adv->Page().IsInPage());  // the command waits for the loop and its time
    // The animator is fetched while the effect is known to exist, and the same one is looked at
    // again after the page has come.
    auto* animator = effect->GetComponent<engine::Animator>();
    ASSERT_TRUE(RunUntil([&] { return adv->Page().IsInPage(); }, 120));
    EXPECT_GE(Eng().GetTime().TimeSinceStart(), 1.0);
    Frames(2);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));  // the exit plays on
}

TEST_F(StoryEngineTest, ExEffectWaitTypesLoopTimesAndTheCache)
{
    // WaitType may be a number or a name: the row with "4" and the rows with "NoWait" both let the
    // story go on at once. Rows without it hold the story until their effect has reached its loop
    // and spent its loop time.
    Play(R"({"Command":"Character","Arg1":"Tove","Arg6":"0"},
            {"Command":"Character","Arg1":"Orla","Arg6":"0"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Pop","Arg6":"-1","WaitType":"4"},
            {"Text":"すぐ"},
            {"Command":"ExEffect","Arg1":"Orla","Arg2":"Pop","Arg3":"1,2,3,4","Arg6":"-1"},
            {"Command":"ExEffect","Arg1":"Tov","Arg2":"ePop","WaitType":"NoWait"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Nothing","WaitType":"NoWait"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Pop","Arg3":"1,2"},
            {"Text":"おわり"})");
    // No wait: the page comes at once while the effect loops on.
    ASSERT_TRUE(RunUntil([&] { return adv->Page().IsInPage(); }, 10));
    EXPECT_EQ(adv->Page().Text(), "すぐ");
    adv->Page().EndPage();
    // A negative loop time: done once the loop is reached; it never exits.
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "おわり"; }, 120));
    // The effects are looked up after the last page has come, when the failing rows between have
    // run as well, so the checks also show that those rows left the good entries alone.
    auto* tove = Effect("Tove", "Pop");
    auto* orla = Effect("Orla", "Pop");
    ASSERT_TRUE(tove && orla);
    EXPECT_NE(tove, orla);  // one object per key
    // From "1,2,3,4" the fourth number is dropped. x and y are taken as given, while z ends one
    // lower than written, 3 becoming 2.
    EXPECT_EQ(orla->GetTransform().localPosition, (Vec3{1, 2, 2}));  // more than three numbers: the first three
    // The loop time is negative, so even after these frames the effect must still be in its loop.
    Frames(180);
    EXPECT_TRUE(tove->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    // "Tov" + "ePop" is not "Tove" + "Pop": no key names no character, so nothing shows.
    EXPECT_EQ(Effect("Tov", "ePop"), nullptr);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "effect \"ePop\" over \"Tov\" cannot be shown"));
    // A failed load completes the command and drops the entry, so the next one tries again.
    EXPECT_EQ(AdvExclamationEffectCommand::EffectDictionary().count({"Tove", "Nothing"}), 0u);
    // Fewer than three numbers leave the row out.
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Arg3: \"1,2\" has fewer than three numbers"));
}

TEST_F(StoryEngineTest, ExEffectReusesTheCachedEffectAndRestartsItAsAsked)
{
    // The three rows differ in Arg5 alone: the first creates the effect, the second says "false"
    // and must leave it running, and the third leaves it out, which means a restart.
    Play(R"({"Command":"Character","Arg1":"Tove","Arg6":"0"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Spark","Arg6":"-1"},
            {"Text":"一"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Spark","Arg5":"false","Arg6":"-1"},
            {"Text":"二"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Spark","Arg6":"-1"},
            {"Text":"三"})");
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "一"; }, 120));
    // The pointer is kept to compare identity later: the same object after each row means that the
    // cache served it and no second effect was made.
    auto* first = Effect("Tove", "Spark");
    auto* animator = first->GetComponent<engine::Animator>();
    adv->Page().EndPage();
    // A single frame is enough for the next row to run, and the state must be read right after it.
    // Later on, a restarted effect would have reached its loop again and look the same as one left
    // alone.
    Frames(1);
    // Without restart the effect goes on where it was (in its loop): no "Enter" again.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "二"; }, 30));
    EXPECT_EQ(Effect("Tove", "Spark"), first);
    adv->Page().EndPage();
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Enter"));  // restarted
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "三"; }, 60));
    EXPECT_EQ(Effect("Tove", "Spark"), first);
}

TEST_F(StoryEngineTest, ACachedEffectThatIsGoneIsLoadedAgainAndAnEffectWithoutALoopDoesNotHoldTheStory)
{
    Play(R"({"Command":"Character","Arg1":"Tove","Arg6":"0"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Pop","Arg6":"-1"},
            {"Text":"一"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Pop","Arg6":"-1"},
            {"Text":"二"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Stuck","Arg6":"0"},
            {"Text":"三"})");
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "一"; }, 120));
    // A Ref turns empty when its object is destroyed, so it can show that the effect is gone. A
    // raw pointer would be left dangling.
    engine::Ref<engine::SceneObject> first(Effect("Tove", "Pop"));
    ASSERT_TRUE(first);
    engine::Destroy(first.Get());  // gone with its key still cached
    // A frame passes before the check so that the destruction is complete, and the story meets a
    // cache entry whose object no longer exists.
    Frames(1);
    ASSERT_FALSE(first);
    adv->Page().EndPage();
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "二"; }, 120)) << "the effect is loaded again";
    ASSERT_NE(Effect("Tove", "Pop"), nullptr);
    // The reloaded effect has to be placed like a new one, under the layer of the character it
    // belongs to.
    EXPECT_EQ(Effect("Tove", "Pop")->Parent(), adv->GraphicManager().CharacterManager().FindObject("Tove")->Layer()->Owner());

    adv->Page().EndPage();
    // Unscaled time is measured from just after the page ends, and the command's own bound is
    // compared with it. The outer wait has to be longer than that bound, or it would give up
    // first.
    const double start = Eng().GetTime().UnscaledTimeSinceStart();
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "三"; }, 60 * 15)) << "the wait for the loop has its bound";
    EXPECT_GE(Eng().GetTime().UnscaledTimeSinceStart() - start, AdvExclamationEffectCommand::kLoopWaitSeconds);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "did not reach \"Loop\""));
}

TEST_F(StoryEngineTest, AnEffectOverACatLeavesWithHer)
{
    // Both effects loop without end and without holding the story, so the one thing that can end
    // an effect here is the leaving of its character. Orla stays, as the counter-check.
    Play(R"({"Command":"Character","Arg1":"Tove","Arg6":"0"},
            {"Command":"Character","Arg1":"Orla","Arg6":"0"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Pop","Arg6":"-1","WaitType":"NoWait"},
            {"Command":"ExEffect","Arg1":"Orla","Arg2":"Spark","Arg6":"-1","WaitType":"NoWait"},
            {"Text":"一"},
            {"Command":"CharacterOff","Arg1":"Tove","Arg6":"0.2"},
            {"Text":"二"},
            {"Command":"Character","Arg1":"Tove","Arg6":"0"},
            {"Command":"ExEffect","Arg1":"Tove","Arg2":"Pop","Arg6":"-1","WaitType":"NoWait"},
            {"Text":"三"})");
    // Gives "none" for a missing effect, so that a comparison fails in the ordinary way and no
    // null object is read.
    auto state = [&](const char* key, const char* effect) {
        auto* object = Effect(key, effect);
        return object ? object->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name : std::string("none");
    };
    // The page can come before the effect has reached its loop, because the row does not wait.
    // Both are needed before the character is sent off.
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "一" && state("Tove", "Pop") == "Loop"; }, 120));
    adv->Page().EndPage();
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "二"; }, 120));
    // "Reset" is the exit state. The effect has to play it after its character has left, and the
    // next line checks that she is really gone by then.
    ASSERT_TRUE(RunUntil([&] { return state("Tove", "Pop") == "Reset"; }, 120)) << "her effect plays its exit";
    EXPECT_EQ(adv->GraphicManager().CharacterManager().FindObject("Tove"), nullptr);
    EXPECT_EQ(state("Orla", "Spark"), "Loop") << "the cat who stays keeps hers";
    // Back again, her effect starts anew and stays: the watch of the earlier one is over.
    adv->Page().EndPage();
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "三"; }, 120));
    // These frames leave time for a watch left over from the first visit to notice the new effect
    // and end it.
    Frames(120);
    EXPECT_EQ(state("Tove", "Pop"), "Loop");
}

TEST_F(StoryEngineTest, AnimationControlPosesTheCharacterThenShowsItsText)
{
    // Arg2 names the state, Arg3 the point in it from 0 to 1, and Arg4 the speed. The first row
    // gives no speed, so the animator stops at half of "Happy".
    Play(R"({"Command":"Character","Arg1":"Tove","Arg6":"0"},
            {"Command":"AnimationControl","Arg1":"Tove","Arg2":"Happy","Arg3":"0.5","Text":"ポーズ"},
            {"Command":"AnimationControl","Arg1":"Tove","Arg2":"Wink","Text":"ウインク"},
            {"Command":"AnimationControl","Arg1":"Orla","Arg2":"Happy","Arg4":"1","Text":"いない"})");
    ASSERT_TRUE(RunUntil([&] { return adv->Page().IsInPage(); }, 30));
    EXPECT_EQ(adv->Page().Text(), "ポーズ");
    auto* tove = adv->GraphicManager().CharacterManager().FindObject("Tove");
    // The animator is on the child "Body" of the template, hence the search through the children.
    auto* animator = tove->Owner()->GetComponentInChildren<engine::Animator>();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Happy"));
    EXPECT_DOUBLE_EQ(animator->Speed(), 0.0);  // no speed given: the pose stands still
    // A pose that was merely slowed down would drift away from 0.5 within these frames.
    Frames(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-6);
    adv->Page().EndPage();
    // A state of another layer of the animator.
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "ウインク"; }, 10));
    // The state is found on the second layer and can be asked for with its layer's name in front.
    // The first layer keeps "Happy", so posing the face does not disturb the body.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Face.Wink"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Happy"));
    // Looking through the layers must not report an error for one that lacks the state, as long as
    // another layer has it.
    EXPECT_FALSE(log_.Contains(engine::LogLevel::Error, "has no state"));
    adv->Page().EndPage();
    // A character that is not there: its animation is left out, its text is shown.
    ASSERT_TRUE(RunUntil([&] { return adv->Page().Text() == "いない"; }, 10));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no character \"Orla\""));
}

namespace {

// A speech bubble hanging from its top edge 470 pixels above the bottom of
// a 1080 × 1920 screen, 400 high; the story camera sees one world unit a pixel.
class BubbleTest : public tn_test::EngineTest {
protected:
    // The camera's half height of 960 matches half of the 1920 pixels, so one world unit is one
    // pixel and world y 0 lies at screen y 960. The window spans 1080 - 80 = 1000 pixels across
    // and runs from y 470 down to 70.
    BubbleTest()
    {
        engine::ui::Screen::Reset();
        auto* cameraObject = NewObject("Camera");
        cameraObject->GetTransform().localPosition = {0, 0, -100};
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 960;
        characters = NewObject("Characters");
        auto* canvas = engine::ui::CreateRootCanvas(TestScene(), "Canvas");
        canvas->SetWorldCamera(camera);
        auto* rect = engine::ui::CreateUiObject(*canvas->Owner(), "Window");
        rect->SetAnchors({0, 0}, {1, 0});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, 470});
        rect->SetSizeDelta({-80, 400});
        window = rect->Owner()->AddComponent<AdvCustomMessageWindow>();
        tail = engine::ui::CreateImage(*rect->Owner(), "Tail");
        // The tail is anchored to the middle of the window's top edge. Its anchored position
        // therefore reads as a distance from there, with negative y pointing down into the window.
        tail->GetRectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
        window->tailImage = engine::Ref<engine::ui::Image>(tail);
        window->characterRoot = engine::Ref<engine::SceneObject>(characters);
        // The limits hold the tail's x, while the offset is added after the y limit. That is why
        // the highest and lowest positions in the tests are 10 and -390, not 0 and -400.
        window->minX = -400;
        window->maxX = 400;
        window->offset = {0, 10};
        Frames(1);
    }

    // Makes an object that the window can find by name: a child of the character root that carries
    // an AdvGraphicObject.
    engine::SceneObject* Speaker(const std::string& name, Vec3 world)
    {
        auto* object = characters->CreateChild(name);
        object->AddComponent<AdvGraphicObject>();
        object->GetTransform().localPosition = world;
        return object;
    }

    float TailZ() const { return tail->Owner()->GetTransform().localRotation.EulerAngles().z; }

    engine::Camera* camera = nullptr;
    engine::SceneObject* characters = nullptr;
    AdvCustomMessageWindow* window = nullptr;
    engine::ui::Image* tail = nullptr;
};

}  // namespace

TEST_F(BubbleTest, TheTailPointsAtTheSpeakerWithinTheWindow)
{
    auto* tove = Speaker("Tove", {});
    struct Case {
        const char* where;
        Vec3 world;
        engine::Vec2 tail;    // its anchored position (offset included)
        float rotation;       // degrees about z; -1: kept from before
    };
    // World y w lands at screen y w + 960, local y w + 490 (the window's top at 0, its bottom at -400).
    const Case cases[] = {
        {"above the window", {0, 0, 0}, {0, 10}, 180},
        {"at its top edge", {0, -490, 0}, {0, 10}, -1},
        {"inside it", {0, -700, 0}, {0, -200}, -1},
        {"at its bottom edge", {0, -890, 0}, {0, -390}, -1},
        {"below it", {0, -950, 0}, {0, -390}, 0},
        {"far right", {900, 0, 0}, {400, 10}, 180},
        {"far left", {-900, -950, 0}, {-400, -390}, 0},
    };
    // Carries the expected rotation from row to row, so the order of the rows matters. The first
    // row sets 180 itself and does not use this start value.
    float previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        tove->GetTransform().localPosition = c.world;
        // The first of the three strings is the name that is searched for under the character
        // root; it is also the name given to the speaker's object above.
        window->OnTextChanged({"Tove", "トーヴェ", "こんにちは"});
        EXPECT_TRUE(tail->IsEnabled());
        EXPECT_EQ(window->TargetTransform(), tove);
        auto position = tail->GetRectTransform()->AnchoredPosition();
        EXPECT_NEAR(position.x, c.tail.x, 0.5f);
        EXPECT_NEAR(position.y, c.tail.y, 0.5f);
        float expected = c.rotation < 0 ? previous : c.rotation;
        // Adding 360 and taking the remainder brings an angle such as -180 to 180, so both ways of
        // writing the same turn compare as equal.
        EXPECT_NEAR(std::fmod(TailZ() + 360.0f, 360.0f), expected, 0.01f);
        previous = expected;
    }
    // It follows a moving speaker on every update.
    tove->GetTransform().localPosition = {0, -700, 0};
    // The update is called directly and no new text is sent, which shows that following the
    // speaker does not depend on a text change.
    window->UpdateCurrent();
    EXPECT_NEAR(tail->GetRectTransform()->AnchoredPosition().y, -200, 0.5f);
    // Nobody speaks, or nobody of that name is there: no tail.
    window->OnTextChanged({"", "", "ナレーション"});
    EXPECT_FALSE(tail->IsEnabled());
    window->OnTextChanged({"Kelda", "ケルダ", "…"});
    EXPECT_FALSE(tail->IsEnabled());
    EXPECT_EQ(window->TargetTransform(), nullptr);
}

TEST_F(BubbleTest, ACatPassesItsColourToAllItsSprites)
{
    auto* cat = NewObject("Cat")->AddComponent<AdvCatController>();
    std::vector<engine::render::SpriteRenderer*> parts;
    for (const char* part : {"Body", "Face"}) {
        parts.push_back(cat->Owner()->CreateChild(part)->AddComponent<engine::render::SpriteRenderer>());
        cat->sprites.emplace_back(parts.back());
    }
    AdvColorEffect effect;
    // The four channels are not all alike and alpha is among them, so a sprite that took over the
    // colour without its alpha would fail the check.
    effect.multiply = {1, 0.5f, 0.5f, 0.25f};
    cat->OnEffectColorsChange(effect);
    for (auto* p : parts) EXPECT_EQ(p->color, effect.multiply);
}

TEST_F(BubbleTest, TheColourFadeRunsWhileInactiveAndOnlyWithPostProcessing)
{
    // The shader has to be registered before the first frame is rendered, because that is when the
    // feature makes its pass.
    RegisterColorFadeShader();
    auto* volume = NewObject("Volume")->AddComponent<engine::render::Volume>();
    auto* fade = volume->Add<AdvColorFadeVolume>();
    // A strength of 0 makes the volume report itself as inactive, yet the pass must still run with
    // it. That case is checked further down.
    fade->Strength.Override(0);
    fade->FadeColor.Override(engine::Color::Black());
    fade->renderPassEvent.Override(engine::render::RenderPassEvent::AfterRenderingPostProcessing);
    EXPECT_FALSE(fade->IsActive());
    EXPECT_FALSE(fade->IsTileCompatible());
    auto feature = std::make_shared<AdvImageEffectRendererFeature>();
    camera->rendererFeatures.push_back(feature);

    // Each picture gets a context of its own, so the commands counted below belong to one camera
    // run.
    engine::render::ScriptableRenderContext off;
    engine::render::RenderPipeline::RenderCamera(*camera, off);
    EXPECT_TRUE(off.Executed().empty()) << "post-processing is off";
    ASSERT_NE(feature->colorFadePass, nullptr);  // made once, on the first frame

    camera->renderPostProcessing = true;
    engine::render::ScriptableRenderContext on;
    engine::render::RenderPipeline::RenderCamera(*camera, on);
    EXPECT_EQ(on.ExecutedBufferNames(), std::vector<std::string>{"AdvColorFadePass"});
    // The pass copies the picture through the temporary texture, hence two blits. It is skipped
    // when post-processing is off, but not when the volume is inactive.
    ASSERT_EQ(on.Executed().size(), 3u);  // the temporary texture and two blits, although inactive
    EXPECT_EQ(on.Executed()[0].width, engine::ui::Screen::Width());
    EXPECT_EQ(feature->colorFadePass->renderPassEvent, engine::render::RenderPassEvent::AfterRenderingPostProcessing);
    // The material has taken over the volume's strength even at 0, so no older value can stay in
    // it.
    EXPECT_FLOAT_EQ(feature->colorFadePass->GetMaterial()->GetFloat("_Strength"), 0);

    // At half strength the picture goes halfway to the colour.
    fade->Strength.Override(0.5f);
    engine::render::ScriptableRenderContext half;
    engine::render::RenderPipeline::RenderCamera(*camera, half);
    engine::render::PixelBuffer picture{2, 2, std::vector<engine::Color>(4, engine::Color::White())};
    // This is a copy, so the texture size can be cut to two by two to fit the test picture without
    // touching the context.
    auto commands = half.Executed();
    commands[0].width = commands[0].height = 2;  // a small picture for the check
    engine::render::RenderPipeline::Apply(commands, picture);
    // White moved halfway to black is 1 + (0 - 1) * 0.5 = 0.5 in each colour channel. Alpha is 1
    // in both colours and stays 1.
    for (const auto& p : picture.pixels) EXPECT_EQ(p, (engine::Color{0.5f, 0.5f, 0.5f, 1}));

    // A pass whose shader is not there draws nothing.
    struct Missing : AdvImageEffectPassBase<AdvColorFadeVolume> {
        Missing() : AdvImageEffectPassBase("No/Such/Shader") {}
        void UpdateParam() override {}
    } missing;
    engine::render::RenderingData data;
    // Post-processing is switched on by hand, since the pass is run without the pipeline. The
    // missing shader is then the one reason left for an empty result.
    data.cameraData.postProcessEnabled = true;
    engine::render::ScriptableRenderContext none;
    missing.Execute(none, data);
    EXPECT_TRUE(none.Executed().empty());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "no shader \"No/Such/Shader\""));
}

namespace {

class ViewersTest : public tn_test::GameTest {
protected:
    // Chance is taken out of the controller: ranges are answered from a queue of fractions and the
    // choice alternates, so the counts in the tests can be worked out by hand.
    ViewersTest()
    {
        Boot(false);
        auto* object = NewObject("Viewers");
        viewers = object->AddComponent<ViewersCountController>();
        count = engine::ui::CreateText(*object, "Count");
        fluct = engine::ui::CreateText(*object, "Fluct");
        animator = object->AddComponent<engine::Animator>();
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger("Increase");
        c->AddTrigger("Decrease");
        // There is a single state and no transition to use a trigger up, so a trigger that was set
        // can still be read afterwards.
        c->AddLayer("Base Layer").AddState("Off", 1, true);
        animator->SetController(c);
        viewers->countText = engine::Ref<engine::ui::Text>(count);
        viewers->fluctValueText = engine::Ref<engine::ui::Text>(fluct);
        viewers->fluctValueAnimation = engine::Ref<engine::Animator>(animator);
        viewers->randomRange = [this](float a, float b) {
            // A queued fraction picks a point of the asked range, 0 its lower and 1 its upper end.
            // With an empty queue the middle is taken: between 10 and 50 that is 30.
            float t = draws.empty() ? 0.5f : draws.front();
            if (!draws.empty()) draws.pop_front();
            return a + (b - a) * t;
        };
        // Gives true and false in turn, starting with true.
        viewers->randomChoice = [this] { return (coin++ % 2) == 0; };
    }

    ViewersCountController* viewers = nullptr;
    engine::ui::Text* count = nullptr;
    engine::ui::Text* fluct = nullptr;
    engine::Animator* animator = nullptr;
    std::deque<float> draws;  // fractions of the next ranges
    int coin = 0;
    engine::vn::AdvPage page;
};

}  // namespace

TEST_F(ViewersTest, EachPageStepsToItsShareWhateverTheDrift)
{
    // The order of the draws matters: the first picks the target and the second the start. From a
    // base of 1000 they give 1500 and a tenth of it, 150. The lower limit is then 0.7 * 150 = 105
    // and the upper one 1.2 * 1500 = 1800.
    draws = {1.0f, 0.0f};  // target 1500, start 150
    viewers->Initialize(4, 1000);
    EXPECT_FLOAT_EQ(viewers->TargetViewers(), 1500);
    EXPECT_FLOAT_EQ(viewers->InitViewers(), 150);
    EXPECT_FLOAT_EQ(viewers->MinViewers(), 105);
    EXPECT_FLOAT_EQ(viewers->MaxViewers(), 1800);
    EXPECT_EQ(count->GetText(), "150");
    for (int k = 1; k <= 5; ++k) {
        // The drift interval is two seconds, so 4.5 seconds hold two drifts and end between them.
        Eng().RunFor(4.5);  // two drifts of 10 to 50 each
        viewers->OnPageChanged(page);
        // One page is worth 1350 / 4 = 337.5 viewers. The count is set from the page number and
        // not added to the drifted value: 487.5 after page 1, 1500 after page 4. Page 5 gives
        // 1837.5, beyond the target and also beyond the drift's upper limit of 1800.
        EXPECT_NEAR(viewers->CurrentViewers(), 150 + k * (1500 - 150) / 4.0f, 0.01f) << "after page " << k;
    }
    // More pages than the scenario has go past the target.
    EXPECT_GT(viewers->CurrentViewers(), viewers->TargetViewers());
    EXPECT_FLOAT_EQ(viewers->UpdateTimer(), 2.0f);  // the next drift a full interval after the page
}

TEST_F(ViewersTest, SmallOrNoChangesShowNothing)
{
    // With a base of 0 the target, the start and the steps are all 0. The text still shows 1,
    // since the lower bound belongs to the display.
    viewers->Initialize(3, 0);  // the introduction: everything stays 0
    Eng().RunFor(5);
    viewers->OnPageChanged(page);
    EXPECT_EQ(count->GetText(), "1");  // never below 1
    EXPECT_EQ(fluct->GetText(), "");
    EXPECT_FALSE(animator->IsTriggerSet("Increase") || animator->IsTriggerSet("Decrease"));

    viewers->ShowFluctValue(0.6f);  // below 1: no number, no animation
    EXPECT_EQ(fluct->GetText(), "");
    // The fraction is cut towards zero, so -12.7 shows as -12, and the sign picks the trigger.
    viewers->ShowFluctValue(-12.7f);
    EXPECT_EQ(fluct->GetText(), "-12");
    EXPECT_TRUE(animator->IsTriggerSet("Decrease"));

    // Without pages there is no share to step by, so a page change has to leave the count as it is
    // and must not divide by 0.
    viewers->SetMaxPage(0);  // no pages: only the drift moves the count
    float before = viewers->CurrentViewers();
    viewers->OnPageChanged(page);
    EXPECT_FLOAT_EQ(viewers->CurrentViewers(), before);
}
