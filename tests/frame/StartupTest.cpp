/*
 * Boots the game and checks the state it leaves behind: analytics switches, server address, audio
 * output and the first screen. Boot only starts the work, so the tests run frames before reading
 * what depends on it. Settings that startup must override or take over are put in place before the
 * boot.
 */
#include <gtest/gtest.h>

#include "engine/platform/Analytics.h"
#include "server/Server.h"
#include "ui/audio/AudioManager.h"
#include "ui/audio/SoundAssets.h"
#include "support/game/GameFixture.h"
#include "ui/TopScreenLayer.h"

using tn_test::GameTest;

TEST_F(GameTest, BootLoadsLogoUnderTheTouchBlockAndUncoversIt)
{
    Boot();
    EXPECT_FALSE(engine::Analytics::enabled);
    EXPECT_TRUE(engine::Analytics::limitUserTracking);
    EXPECT_EQ(TN::Network::Server::BaseURL(), TN::Network::Server::defaultBaseURL);  // no address set
    bool blockedDuringLoad = false;
    // The touch block is read at the moment Loaded fires, because by the time RunUntil returns the
    // load is over and the block during it can no longer be observed.
    Loader().Loaded.Add([&](const std::string&, const std::string&) { blockedDuringLoad = Hub().TopScreenLayer()->TouchBlock(); });
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }));
    EXPECT_TRUE(blockedDuringLoad);
    EXPECT_FALSE(Hub().LoadingSceneGroup());
    // The first scene of the build is not persistent and went away.
    EXPECT_EQ(LoadedSceneNames(), (std::vector<std::string>{"Common", "Logo"}));
    // The logo screen holds its own block until it has faded in.
    ASSERT_TRUE(RunUntil([&] { return !Hub().TopScreenLayer()->FadeInAndOut()->IsFading(); }));
    Frames(1);
    EXPECT_FALSE(Hub().TopScreenLayer()->TouchBlock());
    EXPECT_TRUE(Eng().GetInput().IsEnhancedTouchEnabled());
}

TEST_F(GameTest, StartupResetsTheAudioOutputToA256SampleBufferAndKeepsTheRest)
{
    auto before = audio_.GetConfiguration();
    // Starting from 1024 means the 256 found later must have come from startup. This is also the
    // only field changed in before, so its other fields still hold the device's own values for the
    // comparisons below.
    before.dspBufferSize = 1024;
    ASSERT_TRUE(audio_.Reset(before));
    Boot();
    Frames(1);
    auto after = audio_.GetConfiguration();
    EXPECT_EQ(after.dspBufferSize, 256);
    EXPECT_EQ(after.sampleRate, before.sampleRate);
    EXPECT_EQ(after.speakerMode, before.speakerMode);
    EXPECT_EQ(after.numRealVoices, before.numRealVoices);
    EXPECT_EQ(after.numVirtualVoices, before.numVirtualVoices);
    ASSERT_NE(Hub().AudioManager(), nullptr);
    ASSERT_NE(Hub().ButtonSounds(), nullptr);
}

TEST_F(GameTest, BootWithAServerAddressStoresItWithATrailingSlash)
{
    Frame::FrameSceneOptions options;
    options.serverBaseURL = "https://game.example.test/v1";
    // The options have to be handed over before Boot, since the address is stored during startup.
    // One that ends in /v1 is stored ending in /v1/.
    Frame::RegisterGameScenes(Eng().GetSceneManager(), options);
    ASSERT_TRUE(Frame::Boot(Eng()));
    Frames(1);
    EXPECT_EQ(TN::Network::Server::BaseURL(), "https://game.example.test/v1/");
    EXPECT_FALSE(TN::Network::Server::SetActualBaseUrl());
}
