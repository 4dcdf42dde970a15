// The story scene "Adv" with the shipped stories: a story read by taps, with
// the automatic advance or skipped is reported once and leads on by the
// next-scene rule; and each way a story cannot play ends as decided, within
// a bound, without a stuck screen.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/assets/AssetStore.h"
#include "engine/crypto/Digest.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/vn/AdvEngine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "frame/debug/DebugScenes.h"
#include "home/Home.h"
#include "story/debug/AdvTestDebugController.h"
#include "master/EventStoriesMaster.h"
#include "master/MainStoriesMaster.h"
#include "master/MasterTables.h"
#include "savedata/UserData.h"
#include "story/AdvCustomCommands.h"
#include "story/AdvPresentation.h"
#include "story/AdvSceneController.h"
#include "story/ViewersCountController.h"
#include "support/StaticHttpServer.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenPlayer.h"
#include "support/game/MasterRows.h"

using TN::Data::StoryType;
using TN::Data::TutorialStepType;
using TN::Network::SceneResultCode;

namespace {

// Fills just the two fields these tests depend on, the id a story is opened by and the scene name
// its asset keys are built on; the rest of the row keeps its defaults.
StoryRowData Story(std::uint32_t id, std::string scene)
{
    StoryRowData row;
    row.SetId(id);
    row.SceneName = std::move(scene);
    return row;
}

// Writes two lower-case digits for each byte, so a byte of 10 becomes "0a" and a digest is always
// 40 characters. Without the padding a small byte would shorten the text and the hash in the
// catalogue would not match.
std::string Sha1Hex(const std::string& data)
{
    std::string out;
    for (uint8_t b : engine::crypto::Sha1(engine::crypto::AsBytes(data))) out += fmt::format("{:02x}", b);
    return out;
}

// A chapter on the shipped settings whose effect and second character are
// missing: the story still plays.
constexpr const char* kFaultsChapter = R"({"format":"adv-chapter","version":1,"name":"Faults","scenarios":[
  {"key":"Faults","labels":[{"name":"Faults","rows":[
    {"Command":"Bg","Arg1":"bg_Tutorial1","Arg6":"0"},
    {"Command":"Character","Arg1":"Tove","Arg6":"0"},
    {"Command":"ExEffect","Arg1":"Tove","Arg2":"Effect/Missing"},
    {"Arg1":"Tove","Text":"一"},
    {"Command":"AnimationControl","Arg1":"Kelda","Arg2":"Happy","Text":"二"},
    {"Arg1":"Tove","Text":"三"}]}]}]})";

// One call of the story-done request, with the story type as the plain number that is sent.
struct Reported {
    int storyId;
    int storyType;
};

// Open loads the story scene and replaces the controller's three outward steps with local answers,
// while two loader handlers note what happens at scene changes. The tests set downloadResult and
// fanrankUp before Open; the records of one story are reset at the start of the next Open.
class StorySceneTest : public tn_test::GameTest {
protected:
    StorySceneTest()
    {
        // The master tables are static and outlive a fixture, so rows left by an earlier test are
        // dropped before the game boots. The destructor does the same for the tests that follow.
        MasterTables::ResetAll();
        Boot(false);
        Common::InitializeData();
        for (const char* group : {"Home", "LoginBonus"})
            if (!Loader().config.ContainsGroup(group)) {
                AddScene(std::string(group) + "StandIn");
                AddGroup(group, {std::string(group) + "StandIn"});
            }
        // Story 77 is absent from these rows on purpose: it is the id without a row. The scene
        // name decides the assets, so "Broken" leads to the label Story/Broken.asset and "Hanging"
        // to Story/Hanging.chapter.asset, both described in the catalogue below.
        tn_test::SetRows<MainStoriesMaster>(
            {Story(1, "Tutorial1"), Story(3, "Broken"), Story(4, "Hanging"), Story(5, "Faults")});
        tn_test::SetRows<EventStoriesMaster>({Story(1, "Tutorial1")});

        // The stories the shipped catalogue lacks come from a server of the test.
        server.Put("/assets/faults.json", kFaultsChapter);
        // The body is the two bytes "{}", and the catalogue gives that size and hash. Neither can
        // therefore be the reason the file fails to load; the stalled answer is.
        server.Put("/assets/hanging.json", {"{}", 200, "application/json", tn_test::StaticHttpServer::Mode::Stall});
        // Doubled braces are how fmt writes a single one. The size and hash of the faults chapter
        // are computed from its text, so the chapter can be edited freely. The broken story's
        // picture names missing.png, which the server is never given, so its dependency download
        // fails although the entry itself is well formed.
        std::string catalog = fmt::format(
            R"({{"version":1,"entries":[
              {{"key":"Story/Faults.chapter.asset","kind":"text","labels":["Story/Faults.asset"],"size":{},"hash":"{}","location":"faults.json"}},
              {{"key":"Story/Hanging.chapter.asset","kind":"text","labels":[],"size":2,"hash":"{}","location":"hanging.json"}},
              {{"key":"Story/Broken/picture","kind":"sprite","labels":["Story/Broken.asset"],"size":9,"hash":"{}","location":"missing.png"}}]}})",
            std::string(kFaultsChapter).size(), Sha1Hex(kFaultsChapter), Sha1Hex("{}"), Sha1Hex("not there"));
        std::string error;
        auto parsed = engine::assets::Catalog::Parse(catalog, server.Url("/assets"), &error);
        EXPECT_TRUE(parsed) << error;
        // The store is shared by the whole process, so this catalogue would stay for later tests
        // if the destructor did not remove it.
        if (parsed) engine::assets::AssetStore::Shared().AddCatalog(std::move(*parsed));

        // The usual player here has the introduction behind them, which keeps the download step
        // out of the way. The 1000 followers differ from the 1234 the answered request returns, so
        // a test can tell that the reply was stored.
        auto& data = *Hub().UserData();
        data.StateInfo.TutorialStep = TutorialStepType::IntroductionAdv;
        data.Info.followers = 1000;
        Loader().Completed.Add([this](const std::string&, const std::string& group) { groups.push_back(group); });
        // What the story hands on as the change to the next screen begins, before that screen acts.
        Loader().Loading.Add([this](const std::string& from, const std::string&) {
            // Changes between other scenes, such as the one into the story, would otherwise
            // overwrite the record. The argument is copied, since the next screen may consume or
            // replace the original.
            if (from != "Adv") return;
            auto* arg = Hub().SceneArgumentAs<Home::SceneArgument>();
            handedOn = arg ? std::optional<Home::SceneArgument>(*arg) : std::nullopt;
            blocksAtHandOff = Hub().TouchBlockCount();
        });
    }
    ~StorySceneTest() override
    {
        engine::assets::AssetStore::Shared().RemoveRemoteCatalogs();
        MasterTables::ResetAll();
    }

    // Loads the story scene for the story, with the server and download steps answered here.
    AdvSceneController* Open(StoryType type, int id)
    {
        reported.clear();
        downloads = 0;
        handedOn.reset();
        // No count of blocks can be -1, so a check for 0 also proves that the change away from the
        // story was seen.
        blocksAtHandOff = -1;
        // The argument has to be in place before the load starts, because the story scene learns
        // from it which story to play.
        Hub().SetSceneArgument(AdvSceneController::SceneArgument(type, id));
        Common::LoadScene("Adv", false, false);
        EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Adv"; }));
        AdvSceneController* story = nullptr;
        EXPECT_TRUE(RunUntil([&] {
            for (auto* scene : Eng().GetSceneManager().LoadedScenes())
                if ((story = scene->FindComponent<AdvSceneController>())) break;
            return story != nullptr;
        }));
        if (!story) return nullptr;
        // The steps are replaced once the scene is there and before the story has ended, which is
        // when they are needed. Each lambda is a coroutine whose captures live in the closure, not
        // in the task, so the stored closure must stay in place while a task is running.
        story->storyDoneRequest = [this](int storyId, int storyType) -> engine::Task<AdvSceneController::StoryDoneResponse> {
            reported.push_back({storyId, storyType});
            TN::Network::StoryDoneResponseBody body;
            body.sceneCode = SceneResultCode::Success;
            body.param.curFollower = 1234;
            body.param.isFanrankUp = fanrankUp;
            co_return body;
        };
        story->tutorialStepUpdate = [this](TutorialStepType step) -> engine::Task<SceneResultCode> {
            auto& steps = Hub().UserData()->StateInfo.TutorialStep;
            // The step is added to the flags already set, so a player keeps the tutorial steps
            // done before.
            steps = steps | step;
            co_return SceneResultCode::Success;
        };
        story->downloadSequence = [this, story](bool) -> engine::Task<bool> {
            ++downloads;
            // Sampled at the moment the download begins, since that is when a screen still active
            // would cover its progress. A screen that no longer exists counts as not shown.
            storyShownAtDownload = story->storyScreen.Get() && story->storyScreen->IsActiveInHierarchy();
            co_return downloadResult;
        };
        return story;
    }

    // Steps until the loader has left the story scene (or the bound passed).
    bool Left(int maxFrames = 600)
    {
        // An empty group name is not an arrival, so the wait goes on until the next group has its
        // name. When the story has been left already, this returns without waiting for anything
        // more.
        return RunUntil([&] { return Loader().CurrentGroupName() != "Adv" && Loader().CurrentGroupName() != ""; },
                        maxFrames);
    }

    tn_test::StaticHttpServer server;
    // A list and not a flag, so that a story reported twice fails the checks for a size of one.
    std::vector<Reported> reported;
    std::vector<std::string> groups;
    int downloads = 0;
    bool storyShownAtDownload = false;  // the story's screen still drawn over the download's progress
    // The answer the download step will give. True lets the story lead on; false sends the player
    // to "Logo".
    bool downloadResult = true;
    bool fanrankUp = false;
    std::optional<Home::SceneArgument> handedOn;
    int blocksAtHandOff = -1;
};

}  // namespace

// The three ways of reading run one after another in the same game, so each round also shows that
// a story can be opened again after the last one.
TEST_F(StorySceneTest, AStoryReadByTapsAutomaticallyOrSkippedIsReportedOnceAndLeadsHome)
{
    enum class Read { Taps, Auto, Skip };
    for (Read how : {Read::Taps, Read::Auto, Read::Skip}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Marked as waiting anew in each round, because finishing the story clears the mark, as
        // the check for 0 at the end of the round shows.
        Hub().UserData()->StateInfo.RewardStories.Add(StoryType::Event, 1);
        // Just the automatic round raises the fan rank, so both values are seen to travel from the
        // server's reply to the home screen's argument.
        fanrankUp = how == Read::Auto;
        auto* story = Open(StoryType::Event, 1);
        ASSERT_NE(story, nullptr);
        auto* adv = story->advEngine.Get();
        std::vector<std::string> pages;
        // Added before the first page begins, so that page is counted too. The handler refers to
        // this round's list, which must last until the scene has been left.
        adv->Page().OnBeginText.Add([&](engine::vn::AdvPage& p) { pages.push_back(p.Text()); });
        ASSERT_TRUE(RunUntil([&] { return adv->Page().IsInPage(); }, 1200));
        EXPECT_FALSE(adv->Config().isAutoPage) << "every story starts with manual advance";
        EXPECT_FALSE(Hub().IsEnableTouchBlock());
        auto* viewers = story->viewersCountController.Get();
        EXPECT_EQ(viewers->MaxPage(), 5);  // the pages of the scenario's labels
        EXPECT_FLOAT_EQ(viewers->TargetViewers(), 0);  // the introduction's scenario counts no followers

        auto* tap = Eng().GetSceneManager().ActiveScene()->FindDeep("TapArea")->GetComponent<engine::ui::Button>();
        tn_test::ScreenPlayer player(Eng());
        const engine::Vec2 tapAt = tap->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
        // A player taps the bubble as often as the picture: the text leaves the tap to the page.
        const engine::Vec2 onTheText = Eng().GetSceneManager().ActiveScene()->FindDeep("Message")
                                           ->GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
        switch (how) {
        case Read::Taps:
            for (int i = 0; i < 100 && !adv->IsEndScenario(); ++i) {
                auto& page = adv->Page();
                // The page has to be still typing here. If its text were already complete, the
                // first tap would end the page and the two-tap rule would go untested.
                ASSERT_TRUE(page.IsTyping()) << "page " << page.PageNo() << " types its text";
                const int pageNo = page.PageNo();
                player.TapAt(tapAt);
                ASSERT_TRUE(page.IsInPage() && page.PageNo() == pageNo) << "the first tap keeps the page";
                EXPECT_EQ(page.ShownLength(), page.TextLength()) << "and shows its whole text";
                player.TapAt(onTheText);
                // After the second tap the page may be over, the next one may have begun already,
                // or the story may have ended. The remembered page number tells a new page from
                // the old one.
                EXPECT_TRUE(!page.IsInPage() || page.PageNo() != pageNo || adv->IsEndScenario()) << "the second ends it";
                RunUntil([&] { return page.IsInPage() || adv->IsEndScenario(); }, 600);
            }
            break;
        case Read::Auto:
            ASSERT_TRUE(player.Tap(story->autoToggle->Owner()->Name())) << player.Describe();
            EXPECT_TRUE(adv->Config().isAutoPage);
            break;
        case Read::Skip:
            ASSERT_TRUE(player.Tap(story->skipButton->Owner()->Name())) << player.Describe();
            EXPECT_TRUE(adv->IsEndScenario()) << "skip ends the story at once";
            break;
        }
        // The bound is longer than the default because in the automatic round nearly the whole
        // story, all its pages included, plays during this wait.
        ASSERT_TRUE(Left(3600));
        // Skipping happens on page one, so the four later pages never begin and the list holds a
        // single text.
        EXPECT_EQ(pages.size(), how == Read::Skip ? 1u : 5u);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0].storyId, 1);
        // The type goes out as a number, and Event is 3, the same value that picks it in the debug
        // panel's dropdown.
        EXPECT_EQ(reported[0].storyType, 3);
        EXPECT_EQ(Loader().CurrentGroupName(), "Home");
        EXPECT_EQ(downloads, 0) << "a player past the introduction goes home";
        ASSERT_TRUE(handedOn.has_value());
        EXPECT_EQ(handedOn->fanRankUp, fanrankUp);
        EXPECT_EQ(Hub().UserData()->StateInfo.RewardStories.Get(StoryType::Event), 0);
        // The follower count comes from the server's reply, replacing the 1000 set at the start.
        EXPECT_EQ(Hub().UserData()->Info.followers, 1234);
    }
}

TEST_F(StorySceneTest, TheNextSceneFollowsTheRule)
{
    struct Case {
        bool newPlayer, loginBonus, homeVisited, introductionDone, downloadResult;
        const char* next;
        int downloads;
    };
    // The download runs in exactly the rows whose introduction is not done, and its failure leads
    // to "Logo" whatever else holds. Otherwise a waiting login bonus comes first, unless home has
    // been visited: the third row has a bonus waiting and still goes to "Home". The last two rows
    // differ in the download's result alone.
    const Case cases[] = {
        {true, true, false, false, true, "LoginBonus", 1},
        {true, true, false, false, false, "Logo", 1},
        {false, true, true, true, true, "Home", 0},
        {false, true, false, false, true, "LoginBonus", 1},
        {false, false, false, false, true, "Home", 1},
        {false, false, false, false, false, "Logo", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        // Fetched again in each round, because resetting the player after a "Logo" ending may
        // leave an older reference pointing at a record no longer in use.
        auto& state = Hub().UserData()->StateInfo;
        state.IsNewPlayer = c.newPlayer;
        state.LoginBonusExists = c.loginBonus;
        state.HomeVisited = c.homeVisited;
        state.TutorialStep = c.introductionDone ? TutorialStepType::IntroductionAdv : TutorialStepType::None;
        downloadResult = c.downloadResult;
        // Starts as true, so the later check for false passes only if the download step ran and
        // found the screen hidden.
        storyShownAtDownload = true;
        auto* story = Open(StoryType::Main, 1);
        ASSERT_NE(story, nullptr);
        ASSERT_TRUE(RunUntil([&] { return story->advEngine->IsPlaying(); }, 1200));
        story->skipButton->Click();
        ASSERT_TRUE(Left());
        EXPECT_EQ(Loader().CurrentGroupName(), c.next);
        EXPECT_EQ(downloads, c.downloads);
        if (c.downloads) {
            EXPECT_FALSE(storyShownAtDownload) << "the story's last page covers the download's progress";
        }
        EXPECT_EQ(reported.size(), 1u);
        // A failed download ends at "Logo" with no claim made about the step. On the other roads
        // the introduction must be recorded, or the player would be sent through it again.
        if (std::string(c.next) != "Logo") {
            EXPECT_TRUE(TN::Data::HasFlag(Hub().UserData()->StateInfo.TutorialStep, TutorialStepType::IntroductionAdv));
        }
        if (std::string(c.next) == "Logo") {
            // Back at the title: the next case starts from a fresh player record.
            Common::InitializeData();
            Hub().UserData()->Info.followers = 1000;
        }
    }
}

TEST_F(StorySceneTest, StoriesThatCannotPlayEndAsDecided)
{
    struct Case {
        const char* what;
        StoryType type;
        int id;
        const char* next;
        bool reported;
        const char* logged;
    };
    // The first story has nothing to play, so it is not reported, yet the player still gets home.
    // The next two fail on their files and end at "Logo", also unreported. The last one loses an
    // effect and a character but plays to its end, so it is reported like any other.
    const Case cases[] = {
        {"an id without a row", StoryType::Main, 77, "Home", false, "story 77 of kind 0 has no row"},
        {"a failed dependency download", StoryType::Main, 3, "Logo", false, "download of Story/Broken.asset failed"},
        {"a file that never loads", StoryType::Main, 4, "Logo", false, "Story/Hanging.chapter.asset did not load"},
        {"a failed effect and a missing character", StoryType::Main, 5, "Home", true, "no character \"Kelda\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each round, so a message found below belongs to this story and not to an
        // earlier one.
        log_.Clear();
        auto& data = *Hub().UserData();
        data.StateInfo.RewardStories.Add(c.type, c.id);
        auto* opened = Open(c.type, c.id);
        ASSERT_NE(opened, nullptr);
        // A raw pointer would dangle once the scene is unloaded inside the loop below; the
        // reference gives null from then on.
        engine::Ref<AdvSceneController> story(opened);  // goes with the scene
        // The files' own bound is a minute of the game's time.
        for (int i = 0; i < 5000 && Loader().CurrentGroupName() == "Adv"; ++i) {
            Frames(1);
            auto* scene = story.Get();
            // Pages are ended directly, without taps, so the story with faults runs through
            // quickly. The stories that never show a page just let the frames pass until they give
            // up.
            if (auto* adv = scene ? scene->advEngine.Get() : nullptr; adv && adv->Page().IsInPage()) adv->Page().EndPage();
        }
        ASSERT_TRUE(Left()) << "within the bound";
        EXPECT_EQ(Loader().CurrentGroupName(), c.next);
        EXPECT_EQ(reported.size(), c.reported ? 1u : 0u);
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, c.logged));
        EXPECT_EQ(blocksAtHandOff, 0) << "the story leaves no touch block behind";
        if (std::string(c.next) == "Home") {
            // Read, or unplayable: either way it no longer waits.
            EXPECT_NE(Hub().UserData()->StateInfo.RewardStories.Get(c.type), c.id);
        } else {
            Common::InitializeData();  // as the title does
        }
        // The reset after a "Logo" ending also drops this flag. Without setting it again, the next
        // story would take the download step of a player new to the introduction.
        Hub().UserData()->StateInfo.TutorialStep = TutorialStepType::IntroductionAdv;
    }
    // This message comes from the last story of the table, whose log has not been cleared since. A
    // case added after it would wipe the message before this check.
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "effect \"Effect/Missing\" over \"Tove\" cannot be shown"));
}

namespace {

// The story drawn off screen. With TN_SCREENSHOT_DIR set, the pictures are
// kept there as well (to look at them).
class StoryDrawingTest : public StorySceneTest {
protected:
    // Runs after the fixture's constructor, so the game is already booted. A fatal assertion is
    // possible here because this is an ordinary void function, which a constructor is not.
    void SetUp() override
    {
        std::string error;
        renderer_ = engine::render::Renderer::CreateOffscreen({TN_BINARY_DIR "/content/fonts/ui.ttf"}, &error);
        ASSERT_NE(renderer_, nullptr) << error;
    }
    // Draws the present state without stepping a frame, so two calls with one object switched off
    // in between differ by that object alone. The name is used for the kept file, so calls sharing
    // a name overwrite each other's picture.
    engine::render::Picture Draw(const char* name)
    {
        renderer_->Draw();
        if (const char* dir = std::getenv("TN_SCREENSHOT_DIR")) {
            std::string error;
            EXPECT_TRUE(renderer_->SavePng(std::filesystem::path(dir) / (std::string(name) + ".png"), &error)) << error;
        }
        return renderer_->ReadPixels();
    }
    // Pixels of the screen rectangle that differ between two pictures.
    static int Differing(const engine::render::Picture& a, const engine::render::Picture& b, engine::Rect r)
    {
        int n = 0;
        // The rectangle counts y upwards from the bottom while the picture's rows run from the
        // top, hence the flip: in a picture 100 rows high, y 0 reads row 99. Parts outside the
        // picture are cut off and count as equal.
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(a.height, static_cast<int>(r.YMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(a.width, static_cast<int>(r.XMax())); ++x)
                n += a.At(x, a.height - 1 - y) != b.At(x, b.height - 1 - y);
        return n;
    }

    // As a member of the derived fixture it is destroyed before the game in the base class, so it
    // never outlives what it draws.
    std::unique_ptr<engine::render::Renderer> renderer_;
};

}  // namespace

TEST_F(StoryDrawingTest, APageShowsTheSpeakerTheBubbleAndItsTail)
{
    auto* story = Open(StoryType::Main, 1);
    ASSERT_NE(story, nullptr);
    auto* adv = story->advEngine.Get();
    ASSERT_TRUE(RunUntil([&] { return adv->Page().IsInPage(); }, 1200));
    // While the text is still typing, one message completes it and does not end the page.
    adv->Page().InputSendMessage();  // the whole text
    Eng().RunFor(1.0);               // the fades are over
    auto* window = dynamic_cast<AdvCustomMessageWindow*>(adv->MessageWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->TargetTransform(), nullptr);
    EXPECT_EQ(window->TargetTransform()->Name(), "Tove");
    auto page = Draw("story_page");
    // The speaker: her picture is drawn where the camera sees her.
    auto* tove = window->TargetTransform();
    auto* camera = story->advEngine->Owner()->GetScene()->FindComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    engine::Vec3 at = camera->WorldToScreenPoint(tove->WorldPosition());
    // A square of 300 pixels centred on the speaker. A quarter of it, 22500 pixels, has to change
    // when she is hidden, which leaves room for the transparent parts around her.
    engine::Rect cat{at.x - 150, at.y - 150, 300, 300};
    tove->SetActive(false);
    auto withoutCat = Draw("story_page_without_cat");
    tove->SetActive(true);
    EXPECT_GT(Differing(page, withoutCat, cat), 300 * 300 / 4);

    // The bubble covers the window's rectangle; its tail stands on its top edge.
    engine::Rect bubble = window->GetComponent<engine::ui::RectTransform>()->WorldRect();
    // Sampled 20 pixels in from the lower left corner, clear of the bubble's edge, with y flipped
    // to the picture's rows. The check looks at the top byte of the pixel alone.
    uint32_t inside = page.At(static_cast<int>(bubble.x + 20), page.height - 1 - static_cast<int>(bubble.y + 20));
    EXPECT_GE((inside >> 24) & 0xff, 0xe8u) << std::hex << inside;  // near white
    auto* tail = window->tailImage.Get();
    ASSERT_TRUE(tail->IsDrawn());
    // Turned about its top middle on the top edge, it points up from there.
    engine::Rect hanging = tail->GetRectTransform()->WorldRect();
    // Half a turn about the top middle moves the rectangle up by its own height and leaves x as it
    // was. If it hangs from 400 to 456, the tail is drawn from 456 to 512.
    engine::Rect drawn{hanging.x, hanging.YMax(), hanging.width, hanging.height};
    EXPECT_NEAR(drawn.y, bubble.YMax(), 1) << "the tail stands on the top edge";
    EXPECT_NEAR(drawn.Center().x, at.x, 1) << "right below the speaker";
    tail->SetEnabled(false);
    auto withoutTail = Draw("story_page_without_tail");
    tail->SetEnabled(true);
    EXPECT_GT(Differing(page, withoutTail, drawn), 72 * 56 / 4);
}

TEST_F(StoryDrawingTest, AnExclamationShowsOverTheSpeakerWithAWhiteFlash)
{
    auto* story = Open(StoryType::Main, 1);
    ASSERT_NE(story, nullptr);
    auto* adv = story->advEngine.Get();
    auto& page = adv->Page();
    ASSERT_TRUE(RunUntil([&] { return page.IsInPage(); }, 1200));
    // Each page takes two messages, one to complete its text and one to end it, so the loop stops
    // on page three with its text still being typed.
    while (page.PageNo() < 3 && !adv->IsEndScenario()) {
        page.InputSendMessage();
        page.InputSendMessage();
        RunUntil([&] { return page.IsInPage(); }, 600);
    }
    ASSERT_EQ(page.PageNo(), 3);
    Frames(3);  // into the flash
    EXPECT_GT(adv->ColorFadeStrength(), 0.1f);
    auto flash = Draw("story_flash");
    Eng().RunFor(0.5);  // the flash is over; the exclamation loops
    EXPECT_FLOAT_EQ(adv->ColorFadeStrength(), 0);
    auto shown = Draw("story_exclamation");
    // The dictionary is keyed by character and effect together. If the effect was never made, at()
    // throws and the test fails here.
    auto* mark = AdvExclamationEffectCommand::EffectDictionary().at({"Tove", "Effect/Exclamation"}).object.Get();
    ASSERT_NE(mark, nullptr);
    auto* camera = story->advEngine->Owner()->GetScene()->FindComponent<engine::Camera>();
    engine::Vec3 at = camera->WorldToScreenPoint(mark->WorldPosition());
    engine::Rect around{at.x - 32, at.y - 48, 64, 96};
    mark->SetActive(false);
    auto hidden = Draw("story_no_exclamation");
    mark->SetActive(true);
    EXPECT_GT(Differing(shown, hidden, around), 64 * 96 / 4);
    // The flash whitens the world under the window: most of the picture changed.
    EXPECT_GT(Differing(flash, shown, {0, 500, 1080, 1200}), 1080 * 1200 / 2);
}

TEST_F(StoryDrawingTest, NarrationHasNoNamePlateAndTheEmotionsLeaveWithTheirCats)
{
    auto* story = Open(StoryType::Main, 1);
    ASSERT_NE(story, nullptr);
    auto* adv = story->advEngine.Get();
    auto& page = adv->Page();
    auto* window = dynamic_cast<AdvCustomMessageWindow*>(adv->MessageWindow());
    ASSERT_NE(window, nullptr);
    auto* plate = window->namePlate.Get();
    ASSERT_NE(plate, nullptr);
    // Taken while the plate is in use, so the same area can be examined later when narration hides
    // it.
    const engine::Rect plateRect = plate->GetComponent<engine::ui::RectTransform>()->WorldRect();
    auto* camera = story->advEngine->Owner()->GetScene()->FindComponent<engine::Camera>();
    // Pixels of `area` that change when `object` is not drawn.
    auto drawnPixels = [&](engine::SceneObject* object, engine::Rect area, const char* name) {
        auto with = Draw(name);
        const bool active = object->IsActiveSelf();
        object->SetActive(false);
        auto without = Draw((std::string(name) + "_without").c_str());
        object->SetActive(active);
        return Differing(with, without, area);
    };

    ASSERT_TRUE(RunUntil([&] { return page.IsInPage(); }, 1200));
    Eng().RunFor(1.0);
    EXPECT_GT(drawnPixels(plate, plateRect, "story_speaker"), static_cast<int>(plateRect.width * plateRect.height / 2))
        << "a speaker's name stands on its plate";

    // Read on by taps, quicker than the emotions' loops, to the narration after the cats have left.
    tn_test::ScreenPlayer player(Eng());
    const engine::Vec2 tapAt{540, 960};
    // Narration is recognised by its empty character label, so the loop stops at the first page
    // that nobody speaks.
    while (!page.CharacterLabel().empty() && !adv->IsEndScenario()) {
        player.TapAt(tapAt);
        player.TapAt(tapAt);
        RunUntil([&] { return page.IsInPage() || adv->IsEndScenario(); }, 600);
    }
    ASSERT_EQ(page.PageNo(), 5) << "the narration, the last page";
    EXPECT_EQ(adv->GraphicManager().CharacterManager().FindObject("Tove"), nullptr) << "the cats have left";
    Eng().RunFor(1.5);
    EXPECT_EQ(drawnPixels(plate, plateRect, "story_narration"), 0) << "no empty plate";
    for (const char* effect : {"Effect/Exclamation", "Effect/Heart"}) {
        SCOPED_TRACE(effect);
        auto& cached = AdvExclamationEffectCommand::EffectDictionary();
        // Searched by effect alone, because the key also names the character and the two emotions
        // need not belong to the same one.
        auto it = std::find_if(cached.begin(), cached.end(), [&](auto& e) { return e.first.second == effect; });
        ASSERT_NE(it, cached.end());
        auto* object = it->second.object.Get();
        ASSERT_NE(object, nullptr);
        // The effect's object stays in the dictionary after its cat has left, so its last position
        // still tells where a forgotten emotion would be seen.
        engine::Vec3 at = camera->WorldToScreenPoint(object->WorldPosition());
        EXPECT_EQ(drawnPixels(object, {at.x - 80, at.y - 80, 160, 160}, "story_narration_effect"), 0)
            << "no emotion floats where its cat was";
    }
}

#if TN_DEBUG_TOOLS
TEST_F(StoryDrawingTest, TheDebugPanelStartsTheStoryItNames)
{
    ASSERT_NE(Eng().GetSceneManager().LoadScene(Frame::kDebugMenuScenePath), nullptr);
    Frames(2);
    auto* panel = Eng().GetSceneManager().GetSceneByName("DebugMenu")->FindComponent<AdvTestDebugController>();
    ASSERT_NE(panel, nullptr);
    Draw("debug_menu");
    panel->storyIdInputField->SetText("12");
    EXPECT_EQ(panel->Argument().id, 12);
    panel->storyIdInputField->SetText("12x");  // not a number: cleared, the id stays
    EXPECT_EQ(panel->storyIdInputField->GetText(), "");
    EXPECT_EQ(panel->Argument().id, 12);
    // The number is larger than 4294967295, the most 32 bits can hold, so it must be refused and
    // not cut down to some other id.
    panel->storyIdInputField->SetText("99999999999");  // beyond 32 bits
    EXPECT_EQ(panel->Argument().id, 12);
    panel->storyTypeDropdown->SetValue(3);
    EXPECT_EQ(panel->Argument().storyType, StoryType::Event);
    panel->runButton->Click();
    // Read straight after the click, before any frame runs, so this is the argument the panel
    // itself has set for the story scene.
    auto* arg = Hub().SceneArgumentAs<AdvSceneController::SceneArgument>();
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(arg->storyType, StoryType::Event);
    EXPECT_EQ(arg->id, 12);
    EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Adv"; }));
}
#endif
