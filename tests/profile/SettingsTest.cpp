// The settings screen: the widgets' bounds and the timing's mapping, the
// record and the mixer changed at once by a press, the save to the settings
// file when the screen is left or the application pauses, and the switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "frame/Common.h"
#include "live/NoteSpeed.h"
#include "profile/GameSettings.h"
#include "savedata/SaveDataLoaders.h"
#include "savedata/UserData.h"
#include "support/game/GameFixture.h"
#include "ui/MenuRoot.h"
#include "ui/TopScreenLayer.h"
#include "ui/audio/AudioManager.h"

namespace {

using TN::Data::ConfigData;

// Opens the real settings screen, presses its widgets and follows each value through the places it
// can be: the text shown, the run's ConfigData record, the mixer and the settings file. SetUp
// starts every test from the default record and adds an empty group, Elsewhere, as somewhere to
// leave to. Config() gives the live record, which a test changes before Open() to choose what the
// screen starts from. Saved() reads the file, so comparing the two shows when a change has been
// written and when it has not.
class SettingsTest : public tn_test::GameTest {
protected:
    void SetUp() override
    {
        Boot(false);
        AddScene("ElsewhereStandIn");
        AddGroup("Elsewhere", {"ElsewhereStandIn"});
        // Set after Boot, so that the defaults replace whatever record the start left in place.
        Hub().UserData()->Config = ConfigData::Default();
    }
    // The screen, faded in and ready for touches.
    GameSettings& Open()
    {
        Common::LoadScene("Settings", false, false);
        EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Settings"; }));
        Frames(2);  // the start routine runs
        // The widgets are ready for a press when the touch block is off and the fade is over; both
        // are waited for.
        EXPECT_TRUE(RunUntil([&] { return !Hub().IsEnableTouchBlock() && !TopScreenLayer::ScreenIsFading(); }, 1200));
        GameSettings* panel = nullptr;
        for (auto* scene : Eng().GetSceneManager().LoadedScenes())
            if (auto* found = scene->FindComponent<GameSettings>(true)) panel = found;
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // A reference to the record the game itself uses: assigning through it changes the screen's
    // source, not a copy.
    ConfigData& Config() { return Hub().UserData()->Config; }
    // Loads the file anew on each call; an empty result means that there is no saved record.
    std::optional<ConfigData> Saved() { return ConfigFileLoader().Load(); }
    float GroupDb(const char* parameter)
    {
        float value = 0;
        Hub().AudioManager()->MainAudioMixer()->GetFloat(parameter, value);
        return value;
    }
    // Lists the clips started, in order, and leaves out other kinds of audio events. Recording
    // must be switched on before the sounds a test wants to see.
    std::vector<std::string> Played()
    {
        std::vector<std::string> clips;
        for (auto& e : audio_.Events())
            if (e.kind == engine::audio::AudioEvent::Kind::Play) clips.push_back(e.clip);
        return clips;
    }
    static std::string Shown(const engine::Ref<engine::ui::Text>& text) { return text->GetText(); }
};

TEST(GameSettings, VolumeStepsBecomeLinearVolumesInSinglePrecision)
{
    // The comparison is exact, so the order of the arithmetic counts: the step is multiplied by
    // the rounded 1/9. Dividing the step by 9 can differ in the last bit and would fail for some
    // steps.
    for (int step = 0; step <= ConfigData::VolumeMax; ++step)
        EXPECT_EQ(GameSettings::VolumeValueConversion(static_cast<float>(step), 9.0f), (1.0f / 9.0f) * static_cast<float>(step))
            << step;
    // The ends must come out exact, full volume as 1 and silence as 0, with no rounding left over.
    EXPECT_EQ(GameSettings::VolumeValueConversion(9, 9), 1.0f);
    EXPECT_EQ(GameSettings::VolumeValueConversion(0, 9), 0.0f);
}

TEST_F(SettingsTest, SteppersClampToTheirBoundsAndGreyTheButtonThere)
{
    // Stored values outside 0 to 9 are included: -3 is shown as "0" with minus greyed, 12 as "9"
    // with plus greyed. At a bound just the button leading out of the range is greyed.
    struct Case {
        int stored;
        const char* shown;
        bool minus, plus;
    } volumes[] = {{-3, "0", false, true}, {0, "0", false, true}, {7, "7", true, true}, {9, "9", true, false},
                   {12, "9", true, false}};
    for (const auto& c : volumes) {
        auto* object = NewObject("Stepper");
        // The stepper is put together by hand, without the screen. Its buttons, text, slider,
        // bounds and value must all be set before Initialize(), which works from them.
        auto* stepper = object->AddComponent<SettingItemAdjustment>();
        stepper->minusButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(*object, "Minus"));
        stepper->plusButton = engine::Ref<engine::ui::Button>(engine::ui::CreateButton(*object, "Plus"));
        stepper->valueText = engine::Ref<engine::ui::Text>(engine::ui::CreateText(*object, "Value"));
        auto* slider = engine::ui::CreateUiObject(*object, "Slider")->Owner()->AddComponent<engine::ui::Slider>();
        stepper->valueSlider = engine::Ref<engine::ui::Slider>(slider);
        stepper->MinValue = ConfigData::VolumeMin;
        stepper->MaxValue = ConfigData::VolumeMax;
        stepper->CurrentValue = c.stored;
        stepper->Initialize();
        EXPECT_EQ(Shown(stepper->valueText), c.shown) << c.stored;
        EXPECT_EQ(stepper->minusButton->Interactable(), c.minus) << c.stored;
        EXPECT_EQ(stepper->plusButton->Interactable(), c.plus) << c.stored;
        EXPECT_EQ(slider->MaxValue(), 9.0f);
        // The slider has to follow the clamped value, not the stored one: for 12 the text is "9",
        // so 9.0 is expected.
        EXPECT_EQ(slider->Value(), static_cast<float>(std::stoi(c.shown)));
    }
}

TEST_F(SettingsTest, DefaultsAreShownAndEnteringChangesNothing)
{
    // Switched on before Open(), so that any sound made by entering the screen is caught.
    audio_.SetRecording(true);
    auto& panel = Open();
    EXPECT_EQ(Shown(panel.bgmVolumeAdjustment->valueText), "7");
    EXPECT_EQ(Shown(panel.seVolumeAdjustment->valueText), "7");
    EXPECT_EQ(Shown(panel.voiceVolumeAdjustment->valueText), "7");
    EXPECT_EQ(Shown(panel.notesSpeedAdjustment->valueText), "5");
    // The timing's text is the stored offset less 49, so "0" here stands for a stored 49.
    EXPECT_EQ(Shown(panel.timingAdjustment->valueText), "0");
    EXPECT_FALSE(panel.pushNotificationSettings->SwitchingFlag);
    auto* switchAnimator = panel.pushNotificationSettings->pushNotificationAnimator.Get();
    // The state's full path is compared, layer name included: the switch must already rest in
    // OffIdle and not be on its way there.
    EXPECT_EQ(switchAnimator->GetCurrentAnimatorStateInfo(0).fullPathHash,
              engine::Animator::StringToHash("Base Layer.OffIdle"));

    const auto defaults = ConfigData::Default();
    EXPECT_EQ(Config().bgmVolume, defaults.bgmVolume);
    EXPECT_EQ(Config().liveTiming, defaults.liveTiming);
    EXPECT_FALSE(Saved());  // nothing written
    // rfind with position 0 matches at the start of the name alone, so this is a prefix test. A
    // button or volume check sound made on entry would fail it.
    for (auto& clip : Played()) EXPECT_TRUE(clip.rfind("bgm_home_", 0) == 0) << clip;  // only the music
}

TEST_F(SettingsTest, TheTimingIsShownAsTheStoredOffsetLessFortyNineAndStoredBack)
{
    // Stored 0 gives 0 - 49 = "-49", 49 gives "0" and 99 gives "50". A stored 140 would give 91
    // and is held at "50", with plus greyed.
    struct Case {
        int stored;
        const char* shown;
        bool minus, plus;
    } cases[] = {{0, "-49", false, true}, {49, "0", true, true}, {99, "50", true, false}, {140, "50", true, false}};
    for (const auto& c : cases) {
        Config() = ConfigData::Default();
        Config().liveTiming = c.stored;
        auto& panel = Open();
        auto& timing = *panel.timingAdjustment;
        EXPECT_EQ(Shown(timing.valueText), c.shown) << c.stored;
        // The timing has several buttons in each direction, and all those of one direction are
        // greyed together at the bound.
        for (auto& b : timing.minusButton) EXPECT_EQ(b->Interactable(), c.minus) << c.stored;
        for (auto& b : timing.plusButton) EXPECT_EQ(b->Interactable(), c.plus) << c.stored;
        EXPECT_EQ(Config().liveTiming, c.stored);  // a clamp is written back only by a press
        // The screen is left after each row, so that the next Open() builds it again from the new
        // stored value.
        Common::LoadScene("Elsewhere", false, false);
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Elsewhere"; }));
    }

    Config().liveTiming = 49;
    auto& timing = *Open().timingAdjustment;
    // The first plus button moves by 1: three presses take the stored 49 to 52, shown as 52 - 49 =
    // "3".
    for (int i = 0; i < 3; ++i) timing.plusButton[0]->Click();
    EXPECT_EQ(Shown(timing.valueText), "3");
    EXPECT_EQ(Config().liveTiming, 52);
    // The second minus button moves by 10, from 52 to 42.
    timing.minusButton[1]->Click();
    EXPECT_EQ(Config().liveTiming, 42);
}

TEST_F(SettingsTest, APressChangesTheRecordAndTheMixerAtOnceAndSoundsAsItShould)
{
    // One step above the minimum, so a single press reaches 0 and must grey the minus button.
    Config().bgmVolume = 1;
    auto& panel = Open();
    // Recording starts after Open() this time, which keeps the sounds of entering out of the lists
    // below.
    audio_.SetRecording(true);
    auto& music = *panel.bgmVolumeAdjustment;
    EXPECT_TRUE(music.minusButton->Interactable());
    music.minusButton->Click();
    EXPECT_EQ(Config().bgmVolume, 0);
    EXPECT_FALSE(music.minusButton->Interactable());
    EXPECT_EQ(GroupDb("BgmGroupVolume"), AudioManager::LinearVolumeToDecibel(0.0f));
    Frames(2);
    EXPECT_EQ(Played(), std::vector<std::string>{"se_no"});  // music: the button only

    // Empties the list, so the next comparison holds just the effect and voice presses.
    audio_.ClearEvents();
    panel.seVolumeAdjustment->plusButton->Click();
    EXPECT_EQ(Config().seVolume, 8);
    // The default 7 plus one step is 8, which reaches the mixer as the linear volume 8/9 turned
    // into decibels; the voice below goes from 7 to 6 and so to 6/9.
    EXPECT_EQ(GroupDb("SeGroupVolume"), AudioManager::LinearVolumeToDecibel(8.0f / 9.0f));
    panel.voiceVolumeAdjustment->minusButton->Click();
    EXPECT_EQ(Config().voiceVolume, 6);
    EXPECT_EQ(GroupDb("VoiceGroupVolume"), AudioManager::LinearVolumeToDecibel(6.0f / 9.0f));
    Frames(2);
    // The order is checked too: each press gives the button's sound, "se_yes" for plus and "se_no"
    // for minus, and then a sample in the group whose volume was changed.
    EXPECT_EQ(Played(), (std::vector<std::string>{"se_yes", "se_volume_check", "se_no", "voice_volume_check"}));

    panel.notesSpeedAdjustment->plusButton->Click();
    EXPECT_EQ(Config().liveNotesSpeed, 6);
    // The switch has no button field of its own to press; its Button is a component of the same
    // object.
    panel.pushNotificationSettings->Owner()->GetComponent<engine::ui::Button>()->Click();
    EXPECT_TRUE(Config().pushNotification);
}

TEST_F(SettingsTest, LeavingByAnyGroupChangeOrPausingSavesTheRecord)
{
    auto& panel = Open();
    // From the defaults, the music goes from 7 to 8 and the timing from 49 to 48; these are the
    // values looked for in the file after the pause.
    panel.bgmVolumeAdjustment->plusButton->Click();
    panel.timingAdjustment->minusButton[0]->Click();
    EXPECT_FALSE(Saved());  // presses change the run's record only

    // The file is read straight after this call with no frame in between, so the save has to be
    // finished within the pause itself.
    Eng().SetApplicationPause(true);
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->bgmVolume, 8);
    EXPECT_EQ(saved->liveTiming, 48);
    Eng().SetApplicationPause(false);

    // A fresh change after the first save, from 5 to 4, so the file can hold it only if leaving
    // the screen saves again.
    panel.notesSpeedAdjustment->minusButton->Click();
    Common::LoadScene("Elsewhere", false, false);
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Elsewhere"; }));
    saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->liveNotesSpeed, 4);
    EXPECT_EQ(saved->bgmVolume, 8);

    // Elsewhere the screen saves nothing any more.
    Config().bgmVolume = 2;
    // The record now says 2 while the file holds 8. If the screen still reacted to a pause after
    // being left, the file would change to 2.
    Eng().SetApplicationPause(true);
    EXPECT_EQ(Saved()->bgmVolume, 8);
}

TEST_F(SettingsTest, TheSwitchRestsInTheStoredStateAndTurnsOverWithItsSounds)
{
    Config().pushNotification = true;
    auto& panel = Open();
    auto& widget = *panel.pushNotificationSettings;
    auto* animator = widget.pushNotificationAnimator.Get();
    // Checked right after opening: a stored "on" must be shown at rest, without playing the turn
    // from off to on.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, widget.onIdleHash);
    audio_.SetRecording(true);
    auto* button = widget.Owner()->GetComponent<engine::ui::Button>();
    button->Click();
    EXPECT_FALSE(Config().pushNotification);
    // The record changes with the press, but the animation needs some frames; the second press
    // waits until the switch rests in its off state.
    ASSERT_TRUE(RunUntil([&] { return animator->GetCurrentAnimatorStateInfo(0).fullPathHash == widget.offIdleHash; }));
    button->Click();
    EXPECT_TRUE(Config().pushNotification);
    Frames(2);
    // Turning off sounds "se_no" and turning on "se_yes", one sound for each press.
    EXPECT_EQ(Played(), (std::vector<std::string>{"se_no", "se_yes"}));
}

}  // namespace

namespace {

TEST_F(SettingsTest, TheMenuLeadsToTheSettingsAndTheProfile)
{
    auto* menu = Hub().MenuLayerRoot();
    // The second round starts from the settings screen that the first one opened, so the menu is
    // also tried from there. It has to be opened again each time, because the scene change closes
    // it.
    for (auto [entry, group] : {std::pair{"SettingsButton", "Settings"}, std::pair{"ProfileButton", "Profile"}}) {
        menu->menuButton->Click();
        // Looked up after the menu button's click, and anew in each round, so no pointer is kept
        // across a scene change.
        auto* content = menu->menuRootCanvas->Owner()->Find("MenuContent");
        ASSERT_NE(content, nullptr);
        content->Find(entry)->GetComponent<engine::ui::Button>()->Click();
        EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == group; })) << group;
        EXPECT_FALSE(menu->MenuEnabled());  // a scene change closes the menu
    }
}

}  // namespace
