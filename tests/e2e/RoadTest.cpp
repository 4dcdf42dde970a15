// One player's whole road through the running game against a tn-devserver of
// its own: a new player from a fresh data folder, moved only by taps at the
// points where the screen draws its controls, checked at each step against
// what the server holds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/net/Http.h"
#include "frame/Common.h"
#include "frame/FrameScenes.h"
#include "frame/SceneGroupLoader.h"
#include "live/LiveScenes.h"
#include "ui/TopScreenLayer.h"
#include "support/DevServer.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenPlayer.h"
#include "RoadAlbum.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kName = "たまこ";

class RoadTest : public tn_test::GameTest {
protected:
    RoadTest() : server(fs::path(TN_BINARY_DIR) / "content")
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
        Frame::RegisterFrameScenes(scenes, options);
        LiveScenes::Register(scenes);
        ASSERT_TRUE(Frame::Boot(Eng()));
    }

    const std::string& Screen() { return Loader().CurrentGroupName(); }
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
    // The list picker as a player uses it: taps on the neighbours of the
    // middle entry scroll the list until `entry` stands in the middle, then OK.
    bool Pick(const std::string& entry)
    {
        if (!player.WaitUntilTappable("Row2")) return false;
        bool down = true;
        for (int taps = 0; taps < 200; ++taps) {
            if (player.Find("Row2")->label == entry) return player.Tap("OK");
            for (const char* row : {"Row0", "Row1", "Row3", "Row4"})
                if (player.Find(row)->label == entry) {
                    player.Tap(row);
                    break;
                }
            if (player.Find("Row2")->label == entry) continue;
            if (down && player.Find("Row4")->label.empty()) down = false;  // the end: go back up
            player.Tap(down ? "Row4" : "Row0");
        }
        return false;
    }
    Json Players() { return Json::parse(server.State()); }

    // A picture of the screen as it is now, into the album.
    void Shot(const std::string& name) { EXPECT_EQ(album.Shoot(name), ""); }

    tn_test::DevServer server;
    tn_test::ScreenPlayer player{Eng()};
    tn_test::RoadAlbum album{fs::path(TN_BINARY_DIR) / "test-output" / "road"};
};

TEST_F(RoadTest, OneNewPlayerThroughTheWholeGame)
{
    StartClient();
    ASSERT_TRUE(Reached("Logo"));
    ASSERT_TRUE(player.WaitUntilTappable("TransitionButton")) << player.Describe();
    Shot("Logo");
    ASSERT_TRUE(player.Tap("TransitionButton")) << player.Describe();
    ASSERT_TRUE(Reached("Title"));
    ASSERT_TRUE(player.WaitUntilTappable("HomeButton")) << player.Describe();
    Shot("Title");
    ASSERT_TRUE(player.Tap("HomeButton")) << player.Describe();
    ASSERT_TRUE(player.WaitUntilTappable("同意する")) << player.Describe();
    EXPECT_TRUE(player.Shows("利用規約")) << player.Describe();
    Shot("TermsOfService");
    ASSERT_TRUE(player.Tap("同意する")) << player.Describe();
    ASSERT_TRUE(player.WaitUntilTappable("ポリシーを読む")) << player.Describe();
    Shot("PrivacyPolicy");
    ASSERT_TRUE(player.Tap("同意する")) << player.Describe();
    ASSERT_TRUE(player.WaitUntilTappable("はじめから")) << player.Describe();
    Shot("NewAccountOrTakeover");
    EXPECT_TRUE(Players().empty());  // no account before the registration
    ASSERT_TRUE(player.Tap("はじめから")) << player.Describe();

    // Registration: a name, a prefecture and a birthday.
    ASSERT_TRUE(Reached("UserRegist"));
    ASSERT_TRUE(Settled());
    Shot("UserRegist");
    ASSERT_TRUE(player.Tap("NicknameButton")) << player.Describe();
    ASSERT_TRUE(player.Tap("NicknameInputField")) << player.Describe();
    ASSERT_TRUE(player.Type(kName));
    Shot("NicknameWindow");
    ASSERT_TRUE(player.Tap("OK")) << player.Describe();
    ASSERT_TRUE(player.Tap("PrefecturesButton")) << player.Describe();
    ASSERT_TRUE(player.Tap("PrefecturesSelectButton")) << player.Describe();
    ASSERT_TRUE(Pick("東京都")) << player.Describe();
    Shot("PrefecturesWindow");
    ASSERT_TRUE(player.Tap("OK")) << player.Describe();
    ASSERT_TRUE(player.Tap("BirthdayButton")) << player.Describe();
    ASSERT_TRUE(player.Tap("YearSelectButton")) << player.Describe();
    ASSERT_TRUE(Pick("2001")) << player.Describe();
    ASSERT_TRUE(player.Tap("MonthSelectButton")) << player.Describe();
    ASSERT_TRUE(Pick("4")) << player.Describe();
    Shot("BirthdayWindow");
    ASSERT_TRUE(player.Tap("OK")) << player.Describe();
    ASSERT_TRUE(player.WaitUntilTappable("登録する")) << player.Describe();
    Shot("UserRegistFilled");
    ASSERT_TRUE(player.Tap("登録する")) << player.Describe();
    ASSERT_TRUE(player.WaitForText("この内容でよろしいですか？")) << player.Describe();
    Shot("EditConfirmation");
    ASSERT_TRUE(player.Tap("OK")) << player.Describe();
    ASSERT_TRUE(player.WaitUntilTappable("はじめる")) << player.Describe();
    Shot("UserRegistComplete");
    {
        auto players = Players();
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0]["profile"][0], kName);
        EXPECT_EQ(players[0]["profile"][1], 13);  // 東京都
        EXPECT_EQ(players[0]["profile"][2], 2001);
        EXPECT_EQ(players[0]["profile"][3], 4);
    }
    ASSERT_TRUE(player.Tap("はじめる")) << player.Describe();

    // The introduction story, read by taps.
    ASSERT_TRUE(Reached("Adv", 6000));
    ASSERT_TRUE(player.WaitForText("トーヴェ")) << player.Describe();
    Shot("IntroductionStory");
    for (int taps = 0; taps < 300 && Screen() == "Adv" && !player.Shows("ダウンロードしますか"); ++taps) {
        if (player.WaitUntilTappable("TapArea", 120)) player.Tap("TapArea");
        Frames(20);
    }
    // Read and reported; the step is recorded. Then the assets of the home screen.
    {
        auto me = Players()[0];
        EXPECT_EQ(me["stories"][0], (Json{0, 1, true}));
        EXPECT_EQ(me["profile"][5], 1);  // the introduction step
    }
    ASSERT_TRUE(player.WaitUntilTappable("はい")) << player.Describe();
    EXPECT_TRUE(player.Shows("MBをダウンロードしますか？")) << player.Describe();
    Shot("StoryDownload");
    ASSERT_TRUE(player.Tap("はい")) << player.Describe();
    // Next: the first login bonus, once the client has that screen.
    EXPECT_EQ(album.WriteContactSheet(Eng()), "");
}

}  // namespace
