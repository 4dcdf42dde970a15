// One player's whole road through the running game against a tn-devserver of
// its own: a new player from a fresh data folder, moved only by taps at the
// points where the screen draws its controls, checked at each step against
// what the server holds. The second day is a new run of the app on the same
// data folder, the way a player comes back: it finds the saved identity and
// settings, and its login brings the day's bonus.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <compare>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"
#include "frame/ModalLayer.h"
#include "frame/SceneGroupLoader.h"
#include "home/UserStockInteriorItemInfo.h"
#include "savedata/SaveDataLoaders.h"
#include "savedata/UserData.h"
#include "server/Network.h"
#include "server/Server.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"
#include "training/MiniGameManager.h"
#include "support/DevServer.h"
#include "support/game/GameFixture.h"
#include "support/game/LessonSwipes.h"
#include "support/game/LiveTouches.h"
#include "support/game/ScreenPlayer.h"
#include "RoadAlbum.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kName = "たまこ";
constexpr const char* kNewName = "たまみ";
constexpr const char* kPassword = "nekoneko2024";

class RoadTest : public tn_test::GameTest {
protected:
    RoadTest() : server(fs::path(TN_BINARY_DIR) / "content")
    {
        UseTestPolling();
        WatchForErrorWindows();
    }

    void UseTestPolling()
    {
        engine::net::HttpSettings settings;
        settings.pollWaitMs = 5;
        Eng().GetHttp().SetSettings(settings);
    }

    // The client as tn-client starts it, with the server's address built in.
    void StartClient()
    {
        auto& scenes = Eng().GetSceneManager();
        Frame::FrameSceneOptions options;
        options.contentDir = TN_BINARY_DIR "/content";
        options.serverBaseURL = server.BaseUrl();
        ASSERT_TRUE(Frame::LoadKeyMaterial(TN_BINARY_DIR "/content/keys"));
        Frame::RegisterGameScenes(scenes, options);
        ASSERT_TRUE(Frame::Boot(Eng()));
    }
    // The app is closed and opened again: a new engine and a hub of its own;
    // the data folder with the saved files stays.
    void RestartClient()
    {
        player.reset();
        audio_.Detach();  // the sound output follows the new engine
        engine_.reset();
        engine::assets::AssetStore::Shared().Reset();
        Common::Init();
        TN::Network::Server::Init();
        LoginSaveDataLoader::Init();
        TN::Network::Server::SetLastResponse(engine::DateTime::MinValue(), 0);
        engine_ = std::make_unique<engine::Engine>();
        audio_.AttachTo(Eng());
        player.emplace(Eng());
        WatchForErrorWindows();
        UseTestPolling();
        StartClient();
    }

    // An error window may come up at any step: it is pictured, counted and
    // answered "リトライ", the way a player on a bad connection goes on.
    void WatchForErrorWindows()
    {
        player->WhileWaiting([this] {
            if (!answerErrorWindows_ || --retryPause_ > 0) return;
            auto retry = player->Find("リトライ");
            if (!retry || !retry->reachable) return;
            if (!armed_.empty()) {
                NoteFailedCall();
            } else {
                errorWindows_.push_back(Screen());
                Shot("ErrorWindow" + std::to_string(errorWindows_.size()));
            }
            player->QueueTap(retry->rect.Center());
            retryPause_ = 30;  // frames for the window to go
        });
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        return EngineTest::RunUntil(
            [&] {
                if (done()) return true;
                player->Look();
                return false;
            },
            maxFrames);
    }

    const std::string& Screen() { return Loader().CurrentGroupName(); }
    // The first T of the loaded scenes, or nullptr.
    template <typename T>
    T* FindInScenes()
    {
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* c = scene->FindComponent<T>(true)) return c;
        return nullptr;
    }
    // The screen changed to `group`, and its scenes are in.
    bool Reached(const std::string& group, int maxFrames = 3000)
    {
        return RunUntil([&] { return Screen() == group && !Hub().LoadingSceneGroup(); }, maxFrames);
    }
    // The screen has faded in and takes touches.
    bool Settled(int maxFrames = 3000)
    {
        return RunUntil([&] { return !Hub().IsEnableTouchBlock() && !TopScreenLayer::ScreenIsFading(); }, maxFrames);
    }
    bool WindowOpen() { return Hub().MenuLayerRoot()->ModalLayer()->PeekContent() != nullptr; }

    // Taps the first tappable of `labels` every few frames until `done` holds.
    template <typename Done>
    bool TapUntil(Done done, std::initializer_list<std::string_view> labels, int maxRounds = 400)
    {
        for (int round = 0; round < maxRounds; ++round) {
            if (done()) return true;
            player->Look();
            bool tapped = false;
            if (!Hub().IsEnableTouchBlock())
                for (auto label : labels)
                    if (auto c = player->Find(label); c && c->reachable) {
                        player->TapAt(c->rect.Center());
                        tapped = true;
                        break;
                    }
            Frames(tapped ? 10 : 5);
        }
        return done();
    }
    // The screen `group` is up and quiet, every window over it answered:
    // tutorials paged through and closed, reports and notices closed.
    // Each window met is pictured once, by its name.
    bool ArriveAt(const std::string& group)
    {
        if (group == "Home") return ArriveHome();
        return Reached(group, 6000) && AnswerWindowsUntil([&] { return Quiet(group); });
    }
    // Answers the windows over the screen until `done` holds.
    // Only a window's own buttons are pressed, never the screen's under it.
    template <typename Done>
    bool AnswerWindowsUntil(Done done, int maxRounds = 600)
    {
        for (int round = 0; round < maxRounds; ++round) {
            ShootNewWindow();
            if (done()) return true;
            player->Look();
            auto* top = Hub().MenuLayerRoot()->ModalLayer()->PeekContent();
            bool tapped = false;
            if (top && !Hub().IsEnableTouchBlock())
                for (auto label : {"Next", "Close", "OK", "とじる", "閉じる"})
                    if (auto c = player->Find(label); c && c->reachable && c->object->IsChildOf(top->Owner())) {
                        player->TapAt(c->rect.Center());
                        tapped = true;
                        break;
                    }
            Frames(tapped ? 10 : 5);
        }
        return done();
    }
    void ShootNewWindow()
    {
        auto* top = Hub().MenuLayerRoot()->ModalLayer()->PeekContent();
        if (!top || top == lastWindow_ || Hub().IsEnableTouchBlock()) return;
        lastWindow_ = top;
        windowsMet_.push_back(Screen() + "-" + top->Owner()->Name());
        Shot(windowsMet_.back());
    }
    // The home screen, and the stories it hands over to on the way (an
    // unread story plays first), each read to its end; their names pictured.
    bool ArriveHome(const std::string& storyShot = "Story")
    {
        for (int stories = 0; stories < 4; ++stories) {
            if (!RunUntil([&] { return (Screen() == "Home" || Screen() == "Adv") && !Hub().LoadingSceneGroup(); }, 6000))
                return false;
            if (!AnswerWindowsUntil([&] { return Screen() == "Adv" || Quiet("Home"); })) return false;
            if (Screen() == "Home") return true;
            if (!player->WaitUntilTappable("TapArea") || !Settled()) return false;
            Frames(60);  // the first line and its speaker come in
            Shot(storyShot);
            ReadOn([] { return false; });
        }
        return false;
    }
    // The screen is `group`, has settled and shows no window, for a few rounds.
    bool Quiet(const std::string& group)
    {
        const bool idle = Screen() == group && !Hub().LoadingSceneGroup() && !Hub().IsEnableTouchBlock() &&
                          !TopScreenLayer::ScreenIsFading() && !WindowOpen();
        quiet_ = idle ? quiet_ + 1 : 0;
        return quiet_ >= 6;
    }
    // A footer or menu button, by its caption, and the screen it leads to.
    bool Go(std::string_view caption, const std::string& group) { return player->Tap(caption) && ArriveAt(group); }

    // The list picker as a player uses it: taps on the neighbours of the
    // middle entry scroll the list until `entry` stands in the middle, then OK.
    bool Pick(const std::string& entry)
    {
        if (!player->WaitUntilTappable("Row2")) return false;
        bool down = true;
        for (int taps = 0; taps < 200; ++taps) {
            if (player->Find("Row2")->label == entry) return player->Tap("OK");
            for (const char* row : {"Row0", "Row1", "Row3", "Row4"})
                if (player->Find(row)->label == entry) {
                    player->Tap(row);
                    break;
                }
            if (player->Find("Row2")->label == entry) continue;
            if (down && player->Find("Row4")->label.empty()) down = false;  // the end: go back up
            player->Tap(down ? "Row4" : "Row0");
        }
        return false;
    }

    // A story read by taps on its text until `done`.
    template <typename Done>
    void ReadOn(Done done)
    {
        for (int taps = 0; taps < 400 && Screen() == "Adv" && !done(); ++taps) {
            if (player->WaitUntilTappable("TapArea", 120)) player->Tap("TapArea");
            Frames(20);
        }
    }

    // The gift items the client holds are those the server holds. The
    // client loads them for the gift scene and leaves its copy as it is after
    // a gift (the next visit loads them again), so they are compared there.
    void ExpectTheHeldItemsMatchTheServer()
    {
        Json items = Json::array();
        for (const auto& i : Hub().UserData()->ItemInfo.usesItems)
            if (i.num > 0) items.push_back({i.id, i.num});
        Json gifts = Json::array();
        for (const auto& g : Mine("gifts"))
            if (g[1].get<int>() > 0) gifts.push_back(g);
        EXPECT_EQ(items, gifts);
    }

    Json Players() { return Json::parse(server.State()); }
    Json Me() { return Players().at(0); }
    // One part of the player's state, as a value of its own (a loop over it keeps it).
    Json Mine(const char* part) { return Me().at(part); }
    std::string Drawn(std::string_view object) { return player->TextOf(object).value_or("(not drawn)"); }
    // The header shows the server's balances: coins, tickets, hearts.
    // (A "+N" fan-rank pop hides them for its time: they are read once it is over.)
    void ExpectTheHeaderShowsTheServersBalances()
    {
        EXPECT_TRUE(RunUntil([&] { return player->TextOf("ShopPointText").has_value(); }, 600));
        const auto balances = Me()["balances"];
        EXPECT_EQ(Drawn("ShopPointText"), std::to_string(balances[0].get<int>()));
        EXPECT_EQ(Drawn("NTicketText"), std::to_string(balances[1].get<int>()));
        EXPECT_TRUE(Drawn("DokidokiText").starts_with(std::to_string(balances[5].get<int>()) + "/")) << Drawn("DokidokiText");
    }
    int Held(std::uint32_t giftItem)
    {
        for (const auto& g : Mine("gifts"))
            if (g[0].get<std::uint32_t>() == giftItem) return g[1].get<int>();
        return 0;
    }

    // A picture of the screen as it is now, into the album. The window in
    // front, if one is open, can be read: its title, texts and captions
    // stand out from what lies behind them.
    void Shot(const std::string& name)
    {
        EXPECT_EQ(album.Shoot(name), "");
        auto* menu = Hub().MenuLayerRoot();
        for (auto* layer : {menu->ErrorModalLayer(), menu->ModalLayer()})
            if (auto* top = layer->PeekContent()) {
                EXPECT_EQ(album.IllegibleTexts(*top->Owner()), "") << name << ": " << top->Owner()->Name();
                break;
            }
    }

    /* FAILED CALLS, as a player meets them */
    // The next call of `path` fails: "dropped" (the reply breaks off),
    // "stalled" (nothing comes until the server gives up), "empty" (a reply
    // with no body), or a server code ("code:N").
    void Fail(const std::string& path, const std::string& how)
    {
        Json fault{{"path", path}};
        if (how == "dropped") {
            fault["kind"] = "drop";
        } else if (how == "stalled") {
            fault["kind"] = "delay";
            fault["delayMs"] = 800;
        } else if (how == "empty") {
            fault["kind"] = "empty";
        } else {
            fault["kind"] = "code";
            fault["code"] = std::stoi(how.substr(how.find(':') + 1));
            fault["message"] = "受け付けられませんでした";
        }
        server.Fault(fault.dump());
        armed_[path].push_back(how);
    }
    struct FailedCall {
        std::string screen, path, how;
        auto operator<=>(const FailedCall&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const FailedCall& c)
    {
        return out << c.screen << " " << c.path << " " << c.how;
    }
    // The error window in front is the last call's: noted with the screen
    // it came up on, and pictured.
    void NoteFailedCall()
    {
        const Json calls = Json::parse(server.Requests());
        const std::string path = calls.empty() ? "(no call)" : calls.back().at("path").get<std::string>();
        std::string how = "(not failed on purpose)";
        if (auto it = armed_.find(path); it != armed_.end()) {
            how = it->second.front();
            it->second.pop_front();
            if (it->second.empty()) armed_.erase(it);
        }
        failed_.push_back({Screen(), path, how});
        std::string name = Screen() + "-" + path + "-" + how;
        std::replace(name.begin(), name.end(), '/', '-');
        std::replace(name.begin(), name.end(), ':', '-');
        Shot(name);
    }
    // The error window of the last call, answered by `caption`; its other
    // buttons are `others` and nothing else is offered.
    void AnswerTheErrorWindow(std::string_view caption, const std::vector<std::string_view>& others = {})
    {
        ASSERT_TRUE(player->WaitUntilTappable(caption)) << player->Describe();
        auto* window = Hub().MenuLayerRoot()->ErrorModalLayer()->PeekContent();
        ASSERT_NE(window, nullptr) << player->Describe();
        NoteFailedCall();
        std::vector<std::string> offered, expected{std::string(caption)};
        for (auto other : others) expected.emplace_back(other);
        for (const auto& c : player->Controls())
            if (c.reachable && c.object->IsChildOf(window->Owner())) offered.push_back(c.label);
        std::sort(offered.begin(), offered.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(offered, expected) << player->Describe();
        ASSERT_TRUE(player->Tap(caption)) << player->Describe();
    }
    // Back from the logo to the home screen by the title's login.
    void LogInAgain()
    {
        ASSERT_TRUE(Reached("Logo")) << Screen();
        ASSERT_TRUE(player->Tap("TransitionButton")) << player->Describe();
        ASSERT_TRUE(Reached("Title"));
        ASSERT_TRUE(player->Tap("HomeButton")) << player->Describe();
        ASSERT_TRUE(TapUntil([&] { return Screen() == "Home" || Screen() == "Adv"; }, {"はい"}, 1200))
            << player->Describe();
        ASSERT_TRUE(ArriveHome()) << Screen() << player->Describe();
    }
    // From the home screen: `prepare` leads to the point where `act` sends
    // `path`, which fails `how`. Its window comes up on `screen` and offers
    // `answer` (and `others`): tapped, it leads to the title, and nothing
    // changed on the server. The next login comes home with the client's
    // state the server's.
    struct TitleCase {
        const char* path;
        const char* how;
        const char* screen;
        std::function<void()> prepare, act;
        const char* answer;
        std::vector<std::string_view> others;
    };
    void ToTheTitleAfter(const TitleCase& c)
    {
        const std::string path = c.path, how = c.how;
        SCOPED_TRACE(path + " " + how);
        ASSERT_NO_FATAL_FAILURE(c.prepare());
        const Json before = Players();
        Fail(path, how);
        const auto met = failed_.size();
        ASSERT_NO_FATAL_FAILURE(c.act());
        ASSERT_NO_FATAL_FAILURE(AnswerTheErrorWindow(c.answer, c.others));
        ASSERT_EQ(failed_.size(), met + 1);
        EXPECT_EQ(failed_.back(), (FailedCall{c.screen, path, how}));
        ASSERT_TRUE(Reached("Logo")) << Screen();
        EXPECT_EQ(Players(), before);
        ASSERT_NO_FATAL_FAILURE(LogInAgain());
        ExpectTheSavedStateMatchesTheServer();
    }

    /* THE ROAD, step by step */
    void FirstStart();
    void Registration();
    void FillTheRegistration();    // to the confirmation of what was entered
    void FinishTheRegistration();  // from the registration's completion on to the story
    void EventStory();
    void IntroductionStoryAndFirstLogin();
    void LiveAndItsResult();
    void PlayTheLive();
    void PlayTheLesson();
    void TrainingAndItsResult();
    void BuyTheFirstPack();
    void OpenTheTopRowsPurchase();  // of the list shown, to its confirmation
    void ShopPackAndGift();
    void PresentBoxAndMissions();
    void SettingsVolume();
    void ProfileEdit();
    void EditTheNickname(const std::string& name);
    void NextDayLogin();
    void ExpectTheSavedStateMatchesTheServer();

    tn_test::DevServer server;
    std::optional<tn_test::ScreenPlayer> player{std::in_place, Eng()};
    // The pictures of each road in a folder of its own: "road" for the whole
    // road, "road-<test>" for the others.
    static std::string AlbumName()
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return test == "OneNewPlayerThroughTheWholeGame" ? "road" : "road-" + test;
    }
    tn_test::RoadAlbum album{fs::path(TN_BINARY_DIR) / "test-output" / AlbumName()};
    std::string name_ = kName;
    int bgmVolume_ = TN::Data::ConfigData::Default().bgmVolume;
    std::vector<std::string> errorWindows_;  // the screen each error window came up on
    std::map<std::string, std::deque<std::string>> armed_;  // path: how its next calls fail
    std::vector<FailedCall> failed_;                        // as the windows came up
    int retryPause_ = 0;
    bool answerErrorWindows_ = true;
    std::vector<std::string> windowsMet_;  // "<screen>-<window>", as pictured
    const void* lastWindow_ = nullptr;
    int quiet_ = 0;
};

void RoadTest::FirstStart()
{
    ASSERT_TRUE(Reached("Logo"));
    ASSERT_TRUE(player->WaitUntilTappable("TransitionButton")) << player->Describe();
    Shot("Logo");
    ASSERT_TRUE(player->Tap("TransitionButton")) << player->Describe();
    ASSERT_TRUE(Reached("Title"));
    ASSERT_TRUE(player->WaitUntilTappable("HomeButton")) << player->Describe();
    Shot("Title");
    ASSERT_TRUE(player->Tap("HomeButton")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("同意する")) << player->Describe();
    EXPECT_TRUE(player->Shows("利用規約")) << player->Describe();
    Shot("TermsOfService");
    ASSERT_TRUE(player->Tap("同意する")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("ポリシーを読む")) << player->Describe();
    Shot("PrivacyPolicy");
    ASSERT_TRUE(player->Tap("同意する")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("はじめから")) << player->Describe();
    Shot("NewAccountOrTakeover");
    EXPECT_TRUE(Players().empty());  // no account before the registration
    ASSERT_TRUE(player->Tap("はじめから")) << player->Describe();
}

// A name, a prefecture and a birthday.
void RoadTest::Registration()
{
    ASSERT_NO_FATAL_FAILURE(FillTheRegistration());
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_NO_FATAL_FAILURE(FinishTheRegistration());
}

void RoadTest::FillTheRegistration()
{
    ASSERT_TRUE(Reached("UserRegist"));
    ASSERT_TRUE(Settled());
    Shot("UserRegist");
    ASSERT_TRUE(player->Tap("NicknameButton")) << player->Describe();
    ASSERT_TRUE(player->Tap("NicknameInputField")) << player->Describe();
    ASSERT_TRUE(player->Type(kName));
    Shot("NicknameWindow");
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_TRUE(player->Tap("PrefecturesButton")) << player->Describe();
    ASSERT_TRUE(player->Tap("PrefecturesSelectButton")) << player->Describe();
    ASSERT_TRUE(Pick("東京都")) << player->Describe();
    Shot("PrefecturesWindow");
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_TRUE(player->Tap("BirthdayButton")) << player->Describe();
    ASSERT_TRUE(player->Tap("YearSelectButton")) << player->Describe();
    ASSERT_TRUE(Pick("2001")) << player->Describe();
    ASSERT_TRUE(player->Tap("MonthSelectButton")) << player->Describe();
    ASSERT_TRUE(Pick("4")) << player->Describe();
    Shot("BirthdayWindow");
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("登録する")) << player->Describe();
    Shot("UserRegistFilled");
    ASSERT_TRUE(player->Tap("登録する")) << player->Describe();
    ASSERT_TRUE(player->WaitForText("この内容でよろしいですか？")) << player->Describe();
    Shot("EditConfirmation");
}

void RoadTest::FinishTheRegistration()
{
    ASSERT_TRUE(player->WaitUntilTappable("はじめる")) << player->Describe();
    Shot("UserRegistComplete");
    auto players = Players();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]["profile"][0], kName);
    EXPECT_EQ(players[0]["profile"][1], 13);  // 東京都
    EXPECT_EQ(players[0]["profile"][2], 2001);
    EXPECT_EQ(players[0]["profile"][3], 4);
    ASSERT_TRUE(player->Tap("はじめる")) << player->Describe();
}

// The introduction story read by taps, the home screen's assets, the first
// login bonus, and the home screen with its first visit's windows.
void RoadTest::IntroductionStoryAndFirstLogin()
{
    ASSERT_TRUE(Reached("Adv", 6000));
    ASSERT_TRUE(player->WaitForText("トーヴェ")) << player->Describe();
    Shot("IntroductionStory");
    ReadOn([&] { return player->Shows("ダウンロードしますか"); });
    // Read and reported; the step is recorded.
    EXPECT_EQ(Me()["stories"][0], (Json{0, 1, true}));
    EXPECT_EQ(Me()["profile"][5], 1);  // the introduction step
    ASSERT_TRUE(player->WaitUntilTappable("はい")) << player->Describe();
    EXPECT_TRUE(player->Shows("MBをダウンロードしますか？")) << player->Describe();
    Shot("StoryDownload");
    ASSERT_TRUE(player->Tap("はい")) << player->Describe();

    ASSERT_TRUE(Reached("LoginBonus", 6000)) << Screen();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(player->WaitUntilTappable("MessageSkipButton")) << player->Describe();  // the cat speaks
    Frames(60);
    Shot("LoginBonus");
    ASSERT_TRUE(TapUntil([&] { return Screen() == "Home"; }, {"MessageSkipButton", "DirectingSkipButton"}, 2000))
        << player->Describe();
    EXPECT_FALSE(Me()["loginBonusDays"].empty());
    // The home screen hands over to the main story the registration unlocked;
    // read, it leads home again.
    ASSERT_TRUE(ArriveHome("MainStory")) << Screen() << player->Describe();
    for (const auto& story : Mine("stories")) EXPECT_TRUE(story[2].get<bool>()) << story.dump();
    Shot("Home");
    ExpectTheHeaderShowsTheServersBalances();
}

// The song select by the footer, the first song played by touches on time
// (a play the debug panel drives is never reported), its result reported,
// and the way home.
void RoadTest::LiveAndItsResult()
{
    const int played = Me()["counters"][0];
    ASSERT_TRUE(Go("ライブ", "LiveSelect")) << player->Describe();
    Shot("LiveSelect");
    ASSERT_TRUE(player->Tap("ライブスタート")) << player->Describe();
    ASSERT_NO_FATAL_FAILURE(PlayTheLive());
    Shot("LiveResult");
    ASSERT_TRUE(player->Tap("OkButton")) << player->Describe();  // the result is reported
    ASSERT_TRUE(AnswerWindowsUntil([&] { return Screen() != "LivePlay" && !Hub().LoadingSceneGroup(); })) << player->Describe();
    EXPECT_EQ(Me()["counters"][0], played + 1);
    if (Screen() == "LiveSelect") {
        ASSERT_TRUE(Go("ホーム", "Home")) << player->Describe();
    }
    ASSERT_TRUE(ArriveHome("LiveStory")) << Screen() << player->Describe();
    ExpectTheHeaderShowsTheServersBalances();
}

// The song, from the start of its play to its result, touched as it asks.
void RoadTest::PlayTheLive()
{
    ASSERT_TRUE(Reached("LivePlay", 6000)) << Screen();
    tn_test::LiveTouches touches(Eng());
    const auto hook = Eng().OnFrameBegin.Add([&] { touches.QueueNextFrame(); });
    Frames(600);
    Shot("LivePlay");
    const bool ended = player->WaitUntilTappable("OkButton", 20000);
    Eng().OnFrameBegin.Remove(hook);
    ASSERT_TRUE(ended) << player->Describe();
    EXPECT_TRUE(touches.Done());
}

// The lesson by the footer: the dance with one heart, swiped move by move, its result.
void RoadTest::TrainingAndItsResult()
{
    const int hearts = Me()["balances"][5];
    const auto status = Me()["status"];
    ASSERT_TRUE(Go("レッスン", "TrainingSelect")) << player->Describe();
    Shot("TrainingSelect");
    ASSERT_TRUE(player->Tap("ダンスレッスン")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("スタート")) << player->Describe();
    EXPECT_FALSE(player->Find("Hearts0")->reachable);  // one heart: chosen already
    Shot("TrainingStartConfirmation");
    ASSERT_TRUE(player->Tap("スタート")) << player->Describe();
    ASSERT_TRUE(Reached("TrainingDance", 6000)) << Screen();
    ASSERT_TRUE(player->Tap("とじる")) << player->Describe();  // how to play
    ASSERT_NO_FATAL_FAILURE(PlayTheLesson());
    ASSERT_TRUE(TapUntil([&] { return player->Find("OK") && player->Find("OK")->reachable; }, {"スキップ"}, 1000))
        << player->Describe();
    Shot("TrainingResult");
    EXPECT_FALSE(player->Shows("失敗")) << player->Describe();  // the swipes hit every move
    auto me = Me();
    EXPECT_EQ(me["trainings"][0], (Json{1, 1}));
    EXPECT_EQ(me["balances"][5], hearts - 1);
    EXPECT_NE(me["status"][1], status[1]) << me["status"].dump();  // performance grew
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_TRUE(ArriveAt("TrainingSelect")) << player->Describe();
    ExpectTheHeaderShowsTheServersBalances();
}

// The lesson, from its start to its result, swiped move by move.
void RoadTest::PlayTheLesson()
{
    MiniGameManager* manager = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            manager = FindInScenes<MiniGameManager>();
            return manager && manager->GetStatus() == GeneralDefine::MiniGameStatus::Playing;
        },
        1200))
        << "the game did not start";
    tn_test::LessonSwipes swipes(*manager);
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            swipes.Step(Eng().GetInput());
            if (++frames == 600) Shot("TrainingDance");
            return Screen() == "TrainingResult" && !Hub().LoadingSceneGroup();
        },
        12000))
        << Screen();
}

// A pack bought with coins; its gift goes to a cat in the gift scene.
// The shop by the footer, and the first pack of its list (the plainest)
// bought with coins.
void RoadTest::BuyTheFirstPack()
{
    ASSERT_TRUE(Go("ショップ", "Shop")) << player->Describe();
    Shot("Shop");
    ASSERT_NO_FATAL_FAILURE(OpenTheTopRowsPurchase());
    ASSERT_TRUE(player->Tap("購入する")) << player->Describe();
}

void RoadTest::OpenTheTopRowsPurchase()
{
    std::optional<tn_test::ScreenPlayer::Control> first;
    for (const auto& c : player->Controls())
        if (c.object->Name() == "BuyButton" && c.reachable && (!first || c.rect.y > first->rect.y)) first = c;
    ASSERT_TRUE(first) << player->Describe();
    player->TapAt(first->rect.Center());
    ASSERT_TRUE(player->WaitUntilTappable("コインで購入")) << player->Describe();
    Shot("ShopPurchase");
    ASSERT_TRUE(player->Tap("コインで購入")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("購入する")) << player->Describe();
    Shot("ShopPurchaseConfirm");
}


void RoadTest::ShopPackAndGift()
{
    const int coins = Me()["balances"][0];
    std::map<std::uint32_t, int> heldBefore;
    for (const auto& g : Mine("gifts")) heldBefore[g[0]] = g[1];
    ASSERT_NO_FATAL_FAILURE(BuyTheFirstPack());
    ASSERT_TRUE(player->WaitUntilTappable("プレゼントする", 6000)) << player->Describe();
    Shot("ShopPackResult");
    auto me = Me();
    EXPECT_LT(me["balances"][0].get<int>(), coins);
    ASSERT_EQ(me["counters"][3], 1);  // one pack drawn
    std::uint32_t drawn = 0;
    for (const auto& g : me["gifts"])
        if (g[1].get<int>() > heldBefore[g[0].get<std::uint32_t>()]) drawn = g[0];
    ASSERT_NE(drawn, 0u) << me["gifts"].dump();
    const int held = Held(drawn);
    ExpectTheHeaderShowsTheServersBalances();

    ASSERT_TRUE(player->Tap("プレゼントする")) << player->Describe();
    ASSERT_TRUE(Reached("ItemGift", 6000)) << Screen();
    ASSERT_TRUE(player->WaitUntilTappable("PresentButton")) << player->Describe();
    ExpectTheHeldItemsMatchTheServer();
    ASSERT_TRUE(player->Tap("Orla")) << player->Describe();
    Shot("ItemGift");
    ASSERT_TRUE(player->Tap("PresentButton")) << player->Describe();
    ASSERT_TRUE(ArriveHome("GiftStory")) << player->Describe();
    EXPECT_EQ(Held(drawn), held - 1);
    EXPECT_EQ(Me()["counters"][2], 1);  // one gift given
    EXPECT_EQ(Drawn("FollowerNum"), std::to_string(Me()["balances"][4].get<int>()));
}

// The home screen's present box (all collected) and missions.
void RoadTest::PresentBoxAndMissions()
{
    ASSERT_TRUE(player->Tap("PresentBoxButton")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("一括受け取り")) << player->Describe();
    Shot("PresentBox");
    ASSERT_TRUE(player->Tap("一括受け取り")) << player->Describe();
    auto allReceived = [&] {
        for (const auto& p : Mine("presents"))
            if (!p[1].get<bool>()) return false;
        return true;
    };
    ASSERT_TRUE(RunUntil(allReceived, 3000)) << Me()["presents"].dump();
    ASSERT_TRUE(ArriveAt("Home")) << player->Describe();
    ExpectTheHeaderShowsTheServersBalances();

    ASSERT_TRUE(player->Tap("MissionButton")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("閉じる")) << player->Describe();
    Shot("Missions");
    ASSERT_TRUE(ArriveAt("Home")) << player->Describe();
}

// The event story: its delivery time reached on the server, the next visit
// of the home screen asks for it once the screen is idle and hands over to
// it. Read to its end, it is reported: the server has it read.
void RoadTest::EventStory()
{
    server.SetNextDelivery(-1);
    ASSERT_TRUE(Go("ライブ", "LiveSelect")) << player->Describe();
    ASSERT_TRUE(player->Tap("ホーム")) << player->Describe();
    ASSERT_TRUE(RunUntil([&] { return Screen() == "Adv" && !Hub().LoadingSceneGroup(); }, 6000)) << Screen();
    ASSERT_TRUE(ArriveHome("EventStory")) << Screen() << player->Describe();
    Json event;
    for (const auto& story : Mine("stories"))
        if (story[0] == static_cast<int>(TN::Data::StoryType::Event)) event = story;
    ASSERT_FALSE(event.is_null()) << Mine("stories").dump();
    EXPECT_TRUE(event[2].get<bool>()) << "the event story's report: " << event.dump();
}

// The menu's settings: the music one step louder, saved when the screen is left.
void RoadTest::SettingsVolume()
{
    ASSERT_TRUE(player->Tap("メニュー")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("設定")) << player->Describe();
    Shot("Menu");
    ASSERT_TRUE(Go("設定", "Settings")) << player->Describe();
    bgmVolume_ = std::stoi(Drawn("BgmVolume/ValueText"));
    ASSERT_TRUE(player->Tap("BgmVolume/PlusButton")) << player->Describe();
    EXPECT_EQ(Drawn("BgmVolume/ValueText"), std::to_string(bgmVolume_ + 1));
    ++bgmVolume_;
    Shot("Settings");
    ASSERT_TRUE(Go("ホーム", "Home")) << player->Describe();
    auto saved = ConfigFileLoader().Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->bgmVolume, bgmVolume_);
}

// The menu's profile: a new nickname, confirmed and sent.
void RoadTest::ProfileEdit()
{
    ASSERT_NO_FATAL_FAILURE(EditTheNickname(kNewName));
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_TRUE(RunUntil([&] { return Me()["profile"][0] == kNewName; }, 3000)) << Me()["profile"].dump();
    name_ = kNewName;
    ASSERT_TRUE(player->WaitUntilTappable("閉じる")) << player->Describe();
    ASSERT_TRUE(Go("閉じる", "Home")) << player->Describe();
}

// From home to the confirmation of a new nickname.
void RoadTest::EditTheNickname(const std::string& name)
{
    ASSERT_TRUE(player->Tap("メニュー")) << player->Describe();
    ASSERT_TRUE(player->WaitUntilTappable("プロフィール")) << player->Describe();
    ASSERT_TRUE(Go("プロフィール", "Profile")) << Screen() << player->Describe();
    Shot("Profile");
    ASSERT_TRUE(player->Tap("編集する")) << player->Describe();
    ASSERT_TRUE(player->Tap("NicknameButton")) << player->Describe();
    ASSERT_TRUE(player->Tap("NicknameInputField")) << player->Describe();
    ASSERT_TRUE(player->Backspace(8));
    ASSERT_TRUE(player->Type(name));
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    Shot("ProfileEdit");
    ASSERT_TRUE(player->Tap("OkButton")) << player->Describe();
    ASSERT_TRUE(player->WaitForText("この内容でよろしいですか？")) << player->Describe();
}

// The next day: the app opened again; the known player logs in from the
// title, gets the day's bonus and comes home.
void RoadTest::NextDayLogin()
{
    const auto before = Me()["loginBonusDays"];
    server.AdvanceDays(1);
    ASSERT_NO_FATAL_FAILURE(RestartClient());
    ASSERT_TRUE(Reached("Logo"));
    ASSERT_TRUE(player->Tap("TransitionButton")) << player->Describe();
    ASSERT_TRUE(Reached("Title"));
    ASSERT_TRUE(player->WaitUntilTappable("HomeButton")) << player->Describe();
    Shot("TitleKnownPlayer");
    ASSERT_TRUE(player->Tap("HomeButton")) << player->Describe();
    ASSERT_TRUE(TapUntil([&] { return Screen() == "LoginBonus"; }, {"はい"}, 1200)) << player->Describe();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(player->WaitUntilTappable("MessageSkipButton")) << player->Describe();
    Frames(60);
    Shot("LoginBonusNextDay");
    ASSERT_TRUE(TapUntil([&] { return Screen() == "Home"; }, {"MessageSkipButton", "DirectingSkipButton"}, 2000))
        << player->Describe();
    EXPECT_NE(Me()["loginBonusDays"], before);
    ASSERT_TRUE(ArriveAt("Home")) << player->Describe();
    Shot("HomeNextDay");
    ExpectTheHeaderShowsTheServersBalances();
}

// What the client holds and saved is what the server holds.
void RoadTest::ExpectTheSavedStateMatchesTheServer()
{
    const auto me = Me();
    const auto& data = *Hub().UserData();
    EXPECT_EQ(data.Info.shopPoint, me["balances"][0]);
    EXPECT_EQ(data.Info.nTicket, me["balances"][1]);
    EXPECT_EQ(data.Info.followers, me["balances"][4]);
    EXPECT_EQ(data.Info.currentDokidoki, me["balances"][5]);
    EXPECT_EQ(data.Info.membership.name, name_);
    Json status = Json::array();
    for (const auto& s : data.TrainingInfo.statusValues) status.push_back({s.curLv, s.curExp, s.nextExp});
    EXPECT_EQ(status, me["status"]);
    // The room: every kind owned and placed as often as the server has it.
    ASSERT_TRUE(data.InteriorInfo.userStockInteriorInfo);
    const auto& stock = *data.InteriorInfo.userStockInteriorInfo;
    std::map<std::uint32_t, std::pair<int, int>> owned;  // kind: owned, placed
    for (const auto& c : me["interiors"]) {
        auto& [all, placed] = owned[c[1].get<std::uint32_t>()];
        ++all;
        placed += c[2].get<int>() >= 0;
    }
    EXPECT_EQ(stock.GetTypeNum(), static_cast<int>(owned.size()));
    for (const auto& [kind, counts] : owned) {
        EXPECT_EQ(stock.GetItemCount(kind), counts.first) << kind;
        EXPECT_EQ(stock.GetPlaceItemCount(kind), counts.second) << kind;
    }
    // The stories: the client's next unread one is one the server has unread, and none when all are read.
    TN::Data::StoryType type{};
    int id = 0;
    const bool unreadHere = data.StateInfo.RewardStories.TryGetNextStory(type, id);
    bool unreadThere = false;
    for (const auto& story : me["stories"]) {
        unreadThere = unreadThere || !story[2].get<bool>();
        if (unreadHere && story[0] == static_cast<int>(type) && story[1] == id) {
            EXPECT_FALSE(story[2].get<bool>());
        }
    }
    EXPECT_EQ(unreadHere, unreadThere) << me["stories"].dump();
    EXPECT_EQ(data.Config.bgmVolume, bgmVolume_);
    auto saved = ConfigFileLoader().Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->bgmVolume, bgmVolume_);
}

TEST_F(RoadTest, OneNewPlayerThroughTheWholeGame)
{
    StartClient();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(Registration());
    ASSERT_NO_FATAL_FAILURE(IntroductionStoryAndFirstLogin());
    ASSERT_NO_FATAL_FAILURE(LiveAndItsResult());
    ASSERT_NO_FATAL_FAILURE(TrainingAndItsResult());
    ASSERT_NO_FATAL_FAILURE(ShopPackAndGift());
    ASSERT_NO_FATAL_FAILURE(PresentBoxAndMissions());
    ASSERT_NO_FATAL_FAILURE(EventStory());
    ASSERT_NO_FATAL_FAILURE(SettingsVolume());
    ASSERT_NO_FATAL_FAILURE(ProfileEdit());
    ASSERT_NO_FATAL_FAILURE(NextDayLogin());
    ExpectTheSavedStateMatchesTheServer();
    EXPECT_EQ(album.WriteContactSheet(Eng()), "");
    EXPECT_TRUE(errorWindows_.empty()) << errorWindows_.front();
}

// The road with the server failing at chosen steps: the connection dropped
// at the first home request, the server stalled at the training select's
// advice: each brings its error window and its "リトライ" sends the call
// again. A purchase answered under another key offers only the way back to
// the title: the player logs in again and finds the coins and gifts as they
// were.
TEST_F(RoadTest, DroppedStalledAndGarbledRepliesLoseNothing)
{
    StartClient();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(Registration());
    server.Fault(R"({"path":"home","kind":"drop"})");
    ASSERT_NO_FATAL_FAILURE(IntroductionStoryAndFirstLogin());
    EXPECT_EQ(errorWindows_, (std::vector<std::string>{"Home"}));
    server.Fault(R"({"path":"training/advice","kind":"delay","delayMs":1500})");
    ASSERT_NO_FATAL_FAILURE(TrainingAndItsResult());  // one play, one heart
    EXPECT_EQ(errorWindows_, (std::vector<std::string>{"Home", "TrainingSelect"}));

    const auto before = Me();
    server.Fault(R"({"path":"shop/buy/pack","kind":"otherKey"})");
    ASSERT_NO_FATAL_FAILURE(BuyTheFirstPack());
    ASSERT_TRUE(player->WaitForText("通信に失敗しました。")) << player->Describe();
    Shot("ShopPurchaseError");
    EXPECT_FALSE(player->Find("リトライ"));  // a purchase is not sent twice
    ASSERT_TRUE(player->Tap("タイトルへ")) << player->Describe();
    ASSERT_TRUE(Reached("Logo"));
    ASSERT_TRUE(player->Tap("TransitionButton")) << player->Describe();
    ASSERT_TRUE(Reached("Title"));
    ASSERT_TRUE(player->Tap("HomeButton")) << player->Describe();
    ASSERT_TRUE(TapUntil([&] { return Screen() == "Home"; }, {"はい"}, 1200)) << player->Describe();
    ASSERT_TRUE(ArriveAt("Home")) << player->Describe();
    Shot("HomeAfterTheError");
    const auto after = Me();
    EXPECT_EQ(after["balances"], before["balances"]);
    EXPECT_EQ(after["gifts"], before["gifts"]);
    EXPECT_EQ(after["counters"], before["counters"]);
    ExpectTheHeaderShowsTheServersBalances();
    ExpectTheSavedStateMatchesTheServer();
    EXPECT_EQ(album.WriteContactSheet(Eng()), "");
}

// The first download declined at the end of the introduction: back at the
// title, the day's bonus not yet seen. The next login of the day brings no
// bonus from the server, and the player gets it all the same: the bonus
// screen, then the home screen's first visit with its weather report and
// notice.
TEST_F(RoadTest, DecliningTheFirstDownloadKeepsTheDaysBonusForTheNextLogin)
{
    StartClient();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(Registration());
    ASSERT_TRUE(Reached("Adv", 6000));
    ReadOn([&] { return player->Shows("ダウンロードしますか"); });
    ASSERT_TRUE(player->WaitUntilTappable("いいえ")) << player->Describe();
    Shot("DownloadDeclined");
    ASSERT_TRUE(player->Tap("いいえ")) << player->Describe();
    ASSERT_TRUE(Reached("Logo")) << Screen();
    const auto bonusDays = Me()["loginBonusDays"];
    ASSERT_FALSE(bonusDays.empty());  // given with the registration's login
    ASSERT_TRUE(player->Tap("TransitionButton")) << player->Describe();
    ASSERT_TRUE(Reached("Title"));
    ASSERT_TRUE(player->Tap("HomeButton")) << player->Describe();
    ASSERT_TRUE(TapUntil([&] { return Screen() == "LoginBonus" || Screen() == "Home"; }, {"はい"}, 1200))
        << player->Describe();
    ASSERT_EQ(Screen(), "LoginBonus");
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(player->WaitUntilTappable("MessageSkipButton")) << player->Describe();
    Frames(60);
    Shot("LoginBonusAfterTheDecline");
    ASSERT_TRUE(TapUntil([&] { return Screen() == "Home"; }, {"MessageSkipButton", "DirectingSkipButton"}, 2000))
        << player->Describe();
    ASSERT_TRUE(ArriveHome("MainStory")) << Screen() << player->Describe();
    EXPECT_EQ(Me()["loginBonusDays"], bonusDays);  // not given twice
    auto met = [&](const std::string& window) { return std::find(windowsMet_.begin(), windowsMet_.end(), window) != windowsMet_.end(); };
    EXPECT_TRUE(met("Home-WeatherReportDialog")) << ::testing::PrintToString(windowsMet_);
    EXPECT_TRUE(met("Home-NoticeDialog")) << ::testing::PrintToString(windowsMet_);
}


// Every request of the road failed on the screen that sends it, as a player
// on a bad connection meets it: each window is pictured and answered by taps.
// The registration's window offers "OK" only: a refusal, a dropped and a
// stalled reply leave the filled form for another try, a code that sends the
// player to the title does so. The rest of the road runs with each request
// whose window offers "リトライ" dropped once and stalled once where it is
// first sent: "リトライ" sends it again and the road goes on. The requests
// whose window offers only "タイトルへ" (the ones that change what the
// player holds), and a "タイトルへ" of the others: the title, nothing changed
// on the server, and the next login finds the client's state the server's.
TEST_F(RoadTest, EveryRequestsErrorWindowCanBeAnswered)
{
    // The first call of a run asks for the server's address.
    Fail("version/url", "dropped");
    Fail("version/url", "stalled");
    StartClient();
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(FillTheRegistration());
    for (const char* how : {"code:10000003", "dropped", "stalled", "code:10000000"}) {
        SCOPED_TRACE(how);
        Fail("regist", how);
        ASSERT_TRUE(player->Tap("OK")) << player->Describe();
        ASSERT_NO_FATAL_FAILURE(AnswerTheErrorWindow("OK"));
        EXPECT_TRUE(Players().empty());
        if (std::string_view(how) == "code:10000000") break;
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Screen(), "UserRegist");
        ASSERT_TRUE(player->Tap("登録する")) << player->Describe();
        ASSERT_TRUE(player->WaitForText("この内容でよろしいですか？")) << player->Describe();
    }
    ASSERT_TRUE(Reached("Logo")) << Screen();
    ASSERT_TRUE(player->Tap("TransitionButton")) << player->Describe();
    ASSERT_TRUE(Reached("Title"));
    ASSERT_TRUE(player->Tap("HomeButton")) << player->Describe();
    ASSERT_TRUE(TapUntil([&] { return Screen() == "UserRegist"; }, {"同意する", "はじめから"}, 600)) << player->Describe();
    ASSERT_NO_FATAL_FAILURE(FillTheRegistration());

    const auto failTwice = [&](std::initializer_list<const char*> paths) {
        for (const char* path : paths) {
            Fail(path, "dropped");
            Fail(path, "stalled");
        }
    };
    failTwice({"login", "master/share/version", "live/list", "training/advice", "item/interiors/list",
               "room/placement", "home", "story/done",
               "tutorial/update", "shop/list", "item/uses/list", "present/list", "mission/list",
               "story/event/decision", "user/edit"});
    answerErrorWindows_ = true;
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_NO_FATAL_FAILURE(FinishTheRegistration());
    ASSERT_NO_FATAL_FAILURE(IntroductionStoryAndFirstLogin());
    failTwice({"live/list"});
    ASSERT_NO_FATAL_FAILURE(LiveAndItsResult());
    failTwice({"training/advice"});
    ASSERT_NO_FATAL_FAILURE(TrainingAndItsResult());
    ASSERT_NO_FATAL_FAILURE(ShopPackAndGift());
    // The present box's "一括受け取り" offers only the way to the title.
    answerErrorWindows_ = true;
    for (const char* how : {"dropped", "stalled"})
        ASSERT_NO_FATAL_FAILURE(ToTheTitleAfter(
            {"present/receive", how, "Home",
             [&] {
                 ASSERT_TRUE(player->Tap("PresentBoxButton")) << player->Describe();
                 ASSERT_TRUE(player->WaitUntilTappable("一括受け取り")) << player->Describe();
             },
             [&] { ASSERT_TRUE(player->Tap("一括受け取り")) << player->Describe(); }, "タイトルへ", {}}));
    ASSERT_NO_FATAL_FAILURE(PresentBoxAndMissions());
    ASSERT_NO_FATAL_FAILURE(EventStory());
    ASSERT_NO_FATAL_FAILURE(ProfileEdit());

    // The takeover password: a reply with no body is a failure the player
    // can try again after; a dropped and a stalled one are sent again.
    const auto toPassword = [&] {
        ASSERT_TRUE(player->Tap("メニュー")) << player->Describe();
        ASSERT_TRUE(Go("設定", "Settings")) << player->Describe();
        ASSERT_TRUE(player->Tap("引き継ぎパスワード設定")) << player->Describe();
        for (const char* field : {"PasswordInputField", "ReEnterPasswordInputField"}) {
            ASSERT_TRUE(player->Tap(field)) << player->Describe();
            ASSERT_TRUE(player->Type(kPassword));
        }
    };
    ASSERT_NO_FATAL_FAILURE(toPassword());
    answerErrorWindows_ = false;
    Fail("link/setting", "empty");
    Fail("link/setting", "dropped");
    Fail("link/setting", "stalled");
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_NO_FATAL_FAILURE(AnswerTheErrorWindow("OK"));
    ASSERT_TRUE(player->WaitForText("パスワード設定に失敗しました。")) << player->Describe();
    EXPECT_FALSE(Me()["password"].get<bool>());
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    answerErrorWindows_ = true;
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_TRUE(player->WaitForText("パスワードを設定しました。")) << player->Describe();
    EXPECT_TRUE(Me()["password"].get<bool>());
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_TRUE(Go("ホーム", "Home")) << player->Describe();

    // A pack's details, the room's own list of items and its saved layout.
    failTwice({"shop/pack/list", "item/interiors/list", "room/setting"});
    ASSERT_TRUE(Go("ショップ", "Shop")) << player->Describe();
    ASSERT_TRUE(player->Tap("詳細")) << player->Describe();
    ASSERT_TRUE(RunUntil([&] { return WindowOpen(); })) << player->Describe();
    ASSERT_TRUE(AnswerWindowsUntil([&] { return Quiet("Shop"); })) << player->Describe();
    ASSERT_TRUE(Go("ホーム", "Home")) << player->Describe();
    ASSERT_TRUE(player->Tap("インテリア")) << player->Describe();
    ASSERT_TRUE(ArriveAt("Interior")) << Screen() << player->Describe();
    ASSERT_TRUE(player->Tap("決定")) << player->Describe();
    ASSERT_TRUE(player->Tap("保存する")) << player->Describe();
    ASSERT_TRUE(ArriveAt("Home")) << player->Describe();
    EXPECT_TRUE(armed_.empty()) << "not sent: " << armed_.begin()->first;
    // Each on the screen that sends it: the registration's login runs the
    // first start's requests.
    std::vector<FailedCall> expected;
    for (const auto& [screen, path] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Title", "version/url"}, {"UserRegist", "login"}, {"UserRegist", "master/share/version"}, {"UserRegist", "live/list"},
             {"UserRegist", "training/advice"}, {"UserRegist", "item/interiors/list"},
             {"UserRegist", "room/placement"}, {"Shop", "shop/pack/list"}, {"Interior", "item/interiors/list"},
             {"Interior", "room/setting"}, {"Adv", "story/done"}, {"Adv", "tutorial/update"},
             {"Home", "home"}, {"LiveSelect", "live/list"}, {"TrainingSelect", "training/advice"},
             {"Shop", "shop/list"}, {"ItemGift", "item/uses/list"}, {"Home", "present/list"},
             {"Home", "mission/list"}, {"Home", "story/event/decision"}, {"Profile", "user/edit"},
             {"Settings", "link/setting"}})
        for (const char* how : {"dropped", "stalled"}) expected.push_back({screen, path, how});
    for (const char* how : {"code:10000003", "dropped", "stalled", "code:10000000"})
        expected.push_back({"UserRegist", "regist", how});
    expected.push_back({"Settings", "link/setting", "empty"});
    for (const char* how : {"dropped", "stalled"}) expected.push_back({"Home", "present/receive", how});
    auto met = failed_;
    std::sort(met.begin(), met.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(met, expected);

    // A refused profile edit leaves the screen in its edit for another try.
    answerErrorWindows_ = false;
    ASSERT_NO_FATAL_FAILURE(EditTheNickname("たまお"));
    Fail("user/edit", "code:10000003");
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_NO_FATAL_FAILURE(AnswerTheErrorWindow("OK"));
    ASSERT_TRUE(player->WaitUntilTappable("OkButton")) << player->Describe();
    EXPECT_EQ(Screen(), "Profile");
    EXPECT_EQ(Me()["profile"][0], kNewName);
    ASSERT_TRUE(player->Tap("OkButton")) << player->Describe();
    ASSERT_TRUE(player->WaitForText("この内容でよろしいですか？")) << player->Describe();
    ASSERT_TRUE(player->Tap("OK")) << player->Describe();
    ASSERT_TRUE(RunUntil([&] { return Me()["profile"][0] == "たまお"; }, 3000)) << Me()["profile"].dump();
    name_ = "たまお";
    ASSERT_TRUE(Go("閉じる", "Home")) << player->Describe();

    // The windows' "タイトルへ".
    const auto nothing = [] {};
    const auto toLive = [&] {
        ASSERT_TRUE(Go("ライブ", "LiveSelect")) << player->Describe();
        ASSERT_TRUE(player->Tap("ライブスタート")) << player->Describe();
        ASSERT_NO_FATAL_FAILURE(PlayTheLive());
    };
    const auto toLesson = [&] {
        ASSERT_TRUE(Go("レッスン", "TrainingSelect")) << player->Describe();
        ASSERT_TRUE(player->Tap("ダンスレッスン")) << player->Describe();
        ASSERT_TRUE(player->Tap("スタート")) << player->Describe();
        ASSERT_TRUE(Reached("TrainingDance", 6000)) << Screen();
        if (player->WaitUntilTappable("とじる", 200)) player->Tap("とじる");  // how to play, the first time
        ASSERT_NO_FATAL_FAILURE(PlayTheLesson());
    };
    const auto toPurchase = [&] {
        ASSERT_TRUE(Go("ショップ", "Shop")) << player->Describe();
        ASSERT_NO_FATAL_FAILURE(OpenTheTopRowsPurchase());
    };
    const auto toGift = [&] {
        ASSERT_NO_FATAL_FAILURE(BuyTheFirstPack());
        ASSERT_TRUE(player->Tap("プレゼントする", 6000)) << player->Describe();
        ASSERT_TRUE(Reached("ItemGift", 6000)) << Screen();
        ASSERT_TRUE(player->Tap("Orla")) << player->Describe();
    };
    const auto toInteriorPurchase = [&] {
        ASSERT_TRUE(Go("ショップ", "Shop")) << player->Describe();
        ASSERT_TRUE(player->Tap("インテリア")) << player->Describe();
        ASSERT_TRUE(player->Tap("床")) << player->Describe();
        ASSERT_NO_FATAL_FAILURE(OpenTheTopRowsPurchase());
    };
    const auto toTheEventStory = [&] {
        server.SetNextDelivery(-1);
        ASSERT_TRUE(Go("ライブ", "LiveSelect")) << player->Describe();
        ASSERT_TRUE(player->Tap("ホーム")) << player->Describe();
        ASSERT_TRUE(RunUntil([&] { return Screen() == "Adv" && !Hub().LoadingSceneGroup(); }, 6000)) << Screen();
    };
    const auto readToTheEnd = [&] {
        ReadOn([&] { return Hub().MenuLayerRoot()->ErrorModalLayer()->PeekContent() != nullptr; });
    };
    const auto toMissions = [&] {
        ASSERT_TRUE(player->Tap("MissionButton")) << player->Describe();
        ASSERT_TRUE(player->WaitUntilTappable("ゲット")) << player->Describe();
    };
    const auto tap = [&](const char* caption) {
        return [this, caption] { ASSERT_TRUE(player->Tap(caption)) << player->Describe(); };
    };
    const TitleCase titleCases[] = {
        {"live/list", "dropped", "LiveSelect", nothing, tap("ライブ"), "タイトルへ", {"リトライ"}},
        {"home", "dropped", "Home", [&] { ASSERT_TRUE(Go("ライブ", "LiveSelect")); }, tap("ホーム"), "タイトルへ", {"リトライ"}},
        {"shop/list", "dropped", "Shop", nothing, tap("ショップ"), "タイトルへ", {"リトライ"}},
        {"training/advice", "dropped", "TrainingSelect", nothing, tap("レッスン"), "タイトルへ", {"リトライ"}},
        {"user/edit", "code:10000000", "Profile", [&] { EditTheNickname("たまこ"); }, tap("OK"), "OK", {}},
        {"user/edit", "dropped", "Profile", [&] { EditTheNickname("たまこ"); }, tap("OK"), "タイトルへ", {"リトライ"}},
        {"link/setting", "dropped", "Settings", toPassword, tap("OK"), "タイトルへ", {"リトライ"}},
        {"story/done", "stalled", "Adv", toTheEventStory, readToTheEnd, "タイトルへ", {"リトライ"}},
        {"live/result", "dropped", "LivePlay", toLive, tap("OkButton"), "タイトルへ", {}},
        {"live/result", "stalled", "LivePlay", toLive, tap("OkButton"), "タイトルへ", {}},
        {"training/result", "dropped", "TrainingResult", nothing, toLesson, "タイトルへ", {}},
        {"training/result", "stalled", "TrainingResult", nothing, toLesson, "タイトルへ", {}},
        {"shop/buy/pack", "dropped", "Shop", toPurchase, tap("購入する"), "タイトルへ", {}},
        {"shop/buy/pack", "stalled", "Shop", toPurchase, tap("購入する"), "タイトルへ", {}},
        {"shop/buy/interior", "dropped", "Shop", toInteriorPurchase, tap("購入する"), "タイトルへ", {}},
        {"shop/buy/interior", "stalled", "Shop", toInteriorPurchase, tap("購入する"), "タイトルへ", {}},
        {"item/present", "dropped", "ItemGift", toGift, tap("PresentButton"), "タイトルへ", {}},
        {"item/present", "stalled", "ItemGift", toGift, tap("PresentButton"), "タイトルへ", {}},
        {"mission/reward", "dropped", "Home", toMissions, tap("ゲット"), "タイトルへ", {}},
        {"mission/reward", "stalled", "Home", toMissions, tap("ゲット"), "タイトルへ", {}},
    };
    for (const auto& c : titleCases)
        ASSERT_NO_FATAL_FAILURE(ToTheTitleAfter(c));

    // Another device takes the account over by its ID and password: the
    // window offers only the way to the title, where the account is as it was
    // and the new device holds no identity.
    const std::string userId = Hub().Network()->loginData.loginId;
    const auto otherDevice = engine::Application::PersistentDataPath() / "other-device";
    fs::create_directories(otherDevice);
    engine::Application::SetDataPath(otherDevice);
    ASSERT_NO_FATAL_FAILURE(RestartClient());
    for (const char* how : {"dropped", "stalled"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(Reached("Logo")) << Screen();
        ASSERT_TRUE(player->Tap("TransitionButton")) << player->Describe();
        ASSERT_TRUE(Reached("Title"));
        ASSERT_TRUE(player->Tap("HomeButton")) << player->Describe();
        ASSERT_TRUE(TapUntil([&] { return player->Find("データ引き継ぎ") && player->Find("データ引き継ぎ")->reachable; },
                             {"同意する"}, 200))
            << player->Describe();
        ASSERT_TRUE(player->Tap("データ引き継ぎ")) << player->Describe();
        ASSERT_TRUE(player->Tap("UserIdField")) << player->Describe();
        ASSERT_TRUE(player->Type(userId));
        ASSERT_TRUE(player->Tap("PasswordField")) << player->Describe();
        ASSERT_TRUE(player->Type(kPassword));
        const Json before = Players();
        Fail("link/processing", how);
        ASSERT_TRUE(player->Tap("OK")) << player->Describe();
        ASSERT_NO_FATAL_FAILURE(AnswerTheErrorWindow("タイトルへ"));
        EXPECT_EQ(failed_.back(), (FailedCall{"Title", "link/processing", how}));
        ASSERT_TRUE(Reached("Logo")) << Screen();
        EXPECT_EQ(Players(), before);
        EXPECT_FALSE(LoginSaveDataLoader().Load()) << "the new device holds no identity";
    }
    EXPECT_EQ(album.WriteContactSheet(Eng()), "");
}

}  // namespace
