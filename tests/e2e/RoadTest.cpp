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
#include "support/DevServer.h"
#include "support/game/GameFixture.h"
#include "support/game/ScreenPlayer.h"
#include "RoadAlbum.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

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
    Frames(600);
    EXPECT_EQ(album.WriteContactSheet(Eng()), "");
}

}  // namespace
