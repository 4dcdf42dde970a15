/*
 * Runs the booted game from its logo screen to the title and checks what the logo leaves behind:
 * saved settings, mixer volumes, a single title load and fresh player data. LogoTest boots the
 * game and registers an added scene as the "Title" group; its tests then step frames until the
 * logo is uncovered or the title loads, with or without a tap. The last test boots by itself,
 * since its data path has to be in place first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/Application.h"
#include "engine/ui/Screen.h"
#include "savedata/UserData.h"
#include "support/game/GameFixture.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

using tn_test::GameTest;

namespace {

class LogoTest : public GameTest {
protected:
    void SetUp() override
    {
        Boot();
        AddScene("TitleStandIn");
        AddGroup("Title", {"TitleStandIn"});
    }
    FadeInAndOut& Fade() { return *Hub().TopScreenLayer()->FadeInAndOut(); }
    // The group becomes current while the fade still covers it, so both conditions are needed.
    bool Uncovered() { return Loader().CurrentGroupName() == "Logo" && Fade().State() == FadeInAndOut::FadeState::None; }
    // Covers the loading and the finished load, so a poll cannot miss the title by arriving late.
    bool TitleLoading() { return Loader().LoadingName() == "Title" || Loader().CurrentGroupName() == "Title"; }
    void Tap() { Eng().GetInput().QueueTap(engine::ui::Screen::Size() / 2); }
    float GroupDb(const char* parameter)
    {
        float value = 0;
        Hub().AudioManager()->MainAudioMixer()->GetFloat(parameter, value);
        return value;
    }
};

}  // namespace

TEST_F(LogoTest, FirstStartSavesTheDefaultSettingsAndAppliesTheirVolumes)
{
    ASSERT_TRUE(RunUntil([&] { return Uncovered(); }));
    EXPECT_TRUE(std::filesystem::exists(engine::Application::FilesPath()));
    bool saved = false;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dataDir_.Path()))
        if (entry.path().filename().string().rfind("settings", 0) == 0) saved = true;
    EXPECT_TRUE(saved);
    // The default volume is 7 on a scale of 9, about 0.78 linear, converted to the mixer's
    // decibels.
    float expected = AudioManager::LinearVolumeToDecibel(7.0f / 9.0f);
    EXPECT_FLOAT_EQ(GroupDb("BgmGroupVolume"), expected);
    EXPECT_FLOAT_EQ(GroupDb("SeGroupVolume"), expected);
    EXPECT_FLOAT_EQ(GroupDb("VoiceGroupVolume"), expected);
    EXPECT_EQ(Hub().UserData()->Config.bgmVolume, 7);
}

TEST_F(LogoTest, WithoutATapTitleLoadsFiveSecondsAfterTheFadeIn)
{
    ASSERT_TRUE(RunUntil([&] { return Uncovered(); }));
    // Brackets the five seconds: nothing at 4.9, then the load has to begin within the next 30
    // frames, half a second.
    Eng().RunFor(4.9);
    EXPECT_FALSE(TitleLoading());
    ASSERT_TRUE(RunUntil([&] { return TitleLoading(); }, 30));
}

TEST_F(LogoTest, ATapBeforeTheFadeInDoesNothingAndOneAfterItLoadsTitleOnce)
{
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }));
    Tap();
    Frames(3);
    EXPECT_FALSE(TitleLoading());
    ASSERT_TRUE(RunUntil([&] { return Uncovered(); }));
    Frames(1);
    int loads = 0;
    // Attached after the logo has loaded, so only later loads count; the second tap must not add
    // one.
    Loader().OnLoadMethod.Add([&] { ++loads; });
    Tap();
    ASSERT_TRUE(RunUntil([&] { return TitleLoading(); }, 60));
    Tap();
    ASSERT_TRUE(SettleLoads());
    Frames(30);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Loader().CurrentGroupName(), "Title");
}

TEST_F(LogoTest, EveryPassLeavesFreshPlayerDataAndNoServerClient)
{
    ASSERT_TRUE(RunUntil([&] { return Uncovered(); }));
    // Marks the player data, so the check after the second pass shows whether it was replaced.
    Hub().UserData()->Info.fanrank = 12;
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Title"; }, 600));
    Common::ReturnToTitle();
    ASSERT_TRUE(RunUntil([&] { return Uncovered(); }, 600));
    EXPECT_EQ(Hub().UserData()->Info.fanrank, TN::Data::UserInfo{}.fanrank);
    EXPECT_EQ(Hub().Network(), nullptr);
    EXPECT_FALSE(Hub().IsEnableTouchBlock());
}

TEST_F(GameTest, LogoGoesOnWithDefaultSettingsWhenTheyCannotBeSaved)
{
    // A data "folder" that is a file: nothing can be written under it.
    auto blocked = dataDir_ / "not-a-folder";
    { std::ofstream(blocked) << "x"; }
    engine::Application::SetDataPath(blocked);
    Boot();
    AddScene("TitleStandIn");
    AddGroup("Title", {"TitleStandIn"});
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Title"; }, 900));
    EXPECT_EQ(Hub().UserData()->Config.bgmVolume, TN::Data::ConfigData::Default().bgmVolume);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "設定ファイル"));
}
