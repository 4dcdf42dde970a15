// The rhythm game's developer tools in the running client against
// tn-devserver: the debug menu's live button and its stand-alone play, the
// debug song select, and the result-forcing panel on a song select's play.
// Neither a debug play nor a forced result reaches the server.

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "frame/debug/DebugMenu.h"
#include "live/GameTime.h"
#include "live/LiveGameUI.h"
#include "live/LiveManager.h"
#include "live/LivePlay.h"
#include "live/LiveResultPanel.h"
#include "live/LiveScore.h"
#include "live/LiveSelectPreview.h"
#include "live/LiveServerFixture.h"
#include "live/Lyrics.h"
#include "live/debug/DebugLiveSelect.h"
#include "live/debug/LiveDebug.h"
#include "master/LivesMaster.h"
#include "ui/MenuRoot.h"

namespace {

// Carries the steps the tests share: finding a button on the debug menu, waiting for a play
// started from the debug tools, and asking whether a control can be used. The numbers given to
// RunUntil are limits in frames, so a wait ends as soon as its condition holds.
class DebugToolsRoadTest : public live_test::LiveServerTest {
protected:
    // The debug menu's button with that caption.
    engine::ui::Button* MenuButton(const std::string& caption)
    {
        Common::LoadScene("DebugMenu", true, true);
        engine::ui::Button* found = nullptr;
        // Runs once a step until it holds. The menu and its button root may not exist yet in the
        // first frames, which counts as not found instead of an error.
        auto find = [&] {
            auto* menu = Find<DebugMenu>();
            if (!menu || !menu->buttonRoot) return false;
            for (auto* text : menu->buttonRoot->GetComponentsInChildren<engine::ui::Text>(true))
                if (text->GetText() == caption)
                    for (auto* o = text->Owner(); o && !found; o = o->Parent()) found = o->GetComponent<engine::ui::Button>();
            // The button is held back until the touch block is gone, because the callers tap it
            // straight away.
            return found && !Hub().IsEnableTouchBlock();
        };
        // An EXPECT, as a fatal assertion cannot be used in a function that returns a value. A
        // button that was not found comes back as null, which the callers assert on.
        EXPECT_TRUE(RunUntil(find, 1200)) << "no button " << caption << " on the debug menu";
        Frames(10);
        return found;
    }

    // The overlay of a play from the debug tools, its song loaded, waiting for its start.
    LiveDebug* StandAlonePlay()
    {
        // Filled by the wait below and null if no overlay appeared, so callers assert on it before
        // use.
        LiveDebug* overlay = nullptr;
        EXPECT_TRUE(RunUntil(
            [&] {
                overlay = Part<LiveDebug>();
                return overlay && Part<LivePlay>()->setupWaiting && !Hub().IsEnableTouchBlock();
            },
            2400))
            << "no debug play: " << Loader().CurrentGroupName();
        Frames(10);
        return overlay;
    }

    // Both halves are needed: a control can be interactable in itself while an inactive parent
    // hides it.
    static bool Usable(engine::ui::Selectable* control) { return control->IsInteractable() && control->Owner()->IsActiveInHierarchy(); }
};

TEST_F(DebugToolsRoadTest, TheDebugMenusLiveButtonPlaysTheOverlaysSongByItselfUnreported)
{
    auto* button = MenuButton("ライブ");
    ASSERT_TRUE(button);
    Tap(button);
    auto* overlay = StandAlonePlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(Loader().CurrentGroupName(), "LiveDebug");
    EXPECT_TRUE(overlay->StandAlone());
    auto* manager = Part<LiveManager>();
    const auto song = LivesMaster::Instance().GetItem(1);
    // Ties the chart to song 1 on Normal, the play the overlay begins with when nothing has been
    // chosen.
    EXPECT_EQ(manager->Chart().gameHeader.NoteCount, static_cast<int>(song.NotesNormal));
    EXPECT_FALSE(manager->isGamePlaying()) << "a debug play waits for its start button";
    EXPECT_TRUE(Usable(overlay->startButton.Get()));
    EXPECT_FALSE(Usable(overlay->finishButton.Get()));
    EXPECT_FALSE(overlay->skipButton->Owner()->IsActiveInHierarchy());
    // The colon is the full-width character, here and in the counts below; an ASCII colon would
    // not match.
    EXPECT_EQ(overlay->perfectText->GetText(), "Perfect：0");

    Tap(overlay->startButton.Get());
    ASSERT_TRUE(RunUntil([&] { return manager->isGamePlaying(); }, 600));
    // The button mode follows the play: 1 while it runs, 2 once it has finished.
    EXPECT_EQ(overlay->ButtonMode(), 1);
    // From here the play needs no taps. The auto player is expected to hit each note perfectly,
    // which the counts at the end confirm.
    Tap(overlay->autoToggle.Get());
    EXPECT_TRUE(overlay->useAuto1);
    ASSERT_TRUE(RunUntil([&] { return manager->GameTime()->GetGameTime() > 8; }, 1200));
    Shot("LiveDebugPlay");
    // The song runs to its end, hence the much larger frame limit than in the other waits.
    ASSERT_TRUE(RunUntil([&] { return manager->liveStatus == GeneralDefine::LiveStatus::Finish; }, 20000));
    Frames(60);
    EXPECT_EQ(overlay->ButtonMode(), 2);
    EXPECT_EQ(overlay->perfectText->GetText(), "Perfect：" + std::to_string(song.NotesNormal));
    EXPECT_EQ(overlay->badText->GetText(), "Bad：0");
    EXPECT_EQ(Loader().CurrentGroupName(), "LiveDebug") << "a debug play stays for another start";
    // Asked again after the exit below, so a result sent only on leaving would be noticed too.
    EXPECT_TRUE(Bodies("live/result").empty());

    Tap(overlay->exitButton.Get());
    // Waits for both signs of the return, the menu as the current group and the play scene gone.
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "DebugMenu" && PlayScene() == nullptr; }, 1200));
    EXPECT_TRUE(Bodies("live/result").empty());
}

TEST_F(DebugToolsRoadTest, TheDebugSongSelectLoadsOnlyTheLastChoiceAndPlaysItOnTheChosenDifficulty)
{
    auto* button = MenuButton("ライブ選択");
    ASSERT_TRUE(button);
    Tap(button);
    DebugLiveSelect* select = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (select = Find<DebugLiveSelect>()) && select->IsReady() && !Hub().IsEnableTouchBlock(); }, 2400))
        << Loader().CurrentGroupName();
    const auto& songs = LivesMaster::Instance();
    // The test goes on to choose the third entry and to read the songs with ids 2 and 3.
    ASSERT_GE(songs.Items->size(), 3u);
    auto* dropdown = select->liveDataDropdown.Get();
    EXPECT_EQ(dropdown->Options().size(), songs.Items->size());
    // Options count from 0 and song ids from 1, so option 1 shows song 2, as its name, a space and
    // its category.
    EXPECT_EQ(dropdown->Options()[1].text, songs.GetItem(2).Name + " " + songs.GetItem(2).Category_Name);
    auto* preview = select->previewPlayer.Get();
    ASSERT_TRUE(RunUntil([&] { return preview->previewLiveId == 1 && !select->nowLoading; }, 600)) << "no preview of the first song";

    // Two choices before a frame: only the second loads.
    std::vector<int> previews;
    // Notes the previewed song at the start of a frame, and only when it changed. Frames showing
    // 1, 1, 3, 3 leave {1, 3}; had song 2 come up between them, the list would be {1, 2, 3} and
    // the count below 1.
    const auto hook = Eng().OnFrameBegin.Add([&] {
        if (previews.empty() || previews.back() != preview->previewLiveId) previews.push_back(preview->previewLiveId);
    });
    dropdown->SetValue(1);
    dropdown->SetValue(2);
    ASSERT_TRUE(RunUntil([&] { return preview->previewLiveId == 3 && !select->nowLoading; }, 600));
    // The hook holds references to locals of this test, so it must not stay registered after them.
    Eng().OnFrameBegin.Remove(hook);
    EXPECT_EQ(std::count(previews.begin(), previews.end(), 2), 0) << "song 2 was loaded";
    EXPECT_EQ(select->jaket->GetSprite(), select->jaketSprite.asset);
    Frames(30);
    Shot("DebugLiveSelect");

    // Its lyrics, closed by a touch on the background.
    Tap(select->lyricsButton.Get());
    LyricsWindow* window = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (window = Find<LyricsWindow>()) && !Hub().IsEnableTouchBlock(); }, 600));
    EXPECT_FALSE(window->lyrics->GetText().empty());
    // Closes the window by a direct call, no tap is sent. The pointer must not be used afterwards,
    // as the window is gone once the wait succeeds.
    window->Cancel();
    ASSERT_TRUE(RunUntil([&] { return Find<LyricsWindow>() == nullptr; }, 600)) << "the lyrics window stayed";

    // Another buffer size: the sound output is reset with it, the rest of its set-up kept.
    auto* audio = engine::audio::AudioSystem::Current();
    ASSERT_TRUE(audio);
    // A copy, so it still holds the old set-up after the buffer size has changed.
    const auto before = audio->GetConfiguration();
    auto* buffer = select->Owner()->GetComponent<DebugDspBufferSize>()->dropdown.Get();
    // Entry 3 stands for 2048, in the list that runs 256, 512, 1024, 2048, 4096. The change
    // applies at once: the configuration is read with no frame in between.
    buffer->SetValue(3);
    EXPECT_EQ(audio->GetConfiguration().dspBufferSize, 2048);
    EXPECT_EQ(audio->GetConfiguration().sampleRate, before.sampleRate);

    // Hard, then the live: the debug play of song 3's Hard chart.
    select->difficultyLevelDropdown->SetValue(1);
    Tap(select->liveButton.Get());
    auto* overlay = StandAlonePlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(Loader().CurrentGroupName(), "LiveDebug");
    EXPECT_EQ(Part<LivePlay>()->difficultyLevel, TN::Data::LiveDifficulty::Hard);
    EXPECT_EQ(Part<LiveManager>()->Chart().gameHeader.NoteCount, static_cast<int>(songs.GetItem(3).NotesHard));
    Tap(overlay->exitButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "DebugMenu" && PlayScene() == nullptr; }, 1200));
}

TEST_F(DebugToolsRoadTest, AResultForcedOnASongSelectsPlayIsShownButNeverReported)
{
    const auto row = LivesMaster::Instance().GetItem(1);
    LivePlay::SceneArgument argument;
    argument.liveId = 1;
    argument.difficultyLevel = TN::Data::LiveDifficulty::Hard;
    // The names are given by position, so their order matters: lyrics, image, cut-in, score,
    // music.
    argument.assetAddressName = {row.AssetLyricsName, row.AssetImageName, row.AssetCutinName, row.AssetScoreName, row.AssetMusicName};
    // The argument has to be with the hub before the scene is loaded, as LoadScene is not given
    // the song itself.
    Hub().SetSceneArgument(argument);
    Common::LoadScene("LivePlay", true, true);
    // Unlike a stand-alone play, this one starts without a button, so the wait is for the running
    // game. The overlay accordingly hides its start and exit buttons.
    ASSERT_TRUE(RunUntil([&] { return Part<LiveManager>() && Part<LiveManager>()->isGamePlaying(); }, 2400));
    auto* overlay = Part<LiveDebug>();
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->StandAlone());
    EXPECT_FALSE(overlay->startButton->Owner()->IsActiveInHierarchy());
    EXPECT_FALSE(overlay->exitButton->Owner()->IsActiveInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return Usable(overlay->skipButton.Get()); }, 600));

    // Both outcomes asked for: the full perfect wins.
    for (auto* toggle : {overlay->designatedResultToggle.Get(), overlay->successToggle.Get(), overlay->failedToggle.Get()}) Tap(toggle);
    // The toggles are independent: tapping the last leaves the other two on, so success and
    // failure really are both requested.
    EXPECT_TRUE(overlay->designatedResultToggle->IsOn() && overlay->successToggle->IsOn() && overlay->failedToggle->IsOn());
    Tap(overlay->skipButton.Get());
    auto* manager = Part<LiveManager>();
    ASSERT_TRUE(RunUntil([&] { return manager->liveStatus == GeneralDefine::LiveStatus::Finish; }, 600));
    // The expectations come from the chart itself: a full perfect means as many perfects as notes,
    // a combo just as long, and no good or bad.
    const int notes = manager->Chart().gameHeader.NoteCount;
    auto* score = manager->LiveScore();
    EXPECT_EQ(score->perfectCount, notes);
    EXPECT_EQ(score->maxCombo, notes);
    EXPECT_EQ(score->badCount + score->goodCount, 0);
    auto* result = Part<DrawLiveResult>();
    // The drawn count is read only after the OK button has appeared, when the result screen has
    // finished showing its figures.
    ASSERT_TRUE(RunUntil([&] { return Part<LiveGameUI>()->OkButton()->Owner()->IsActiveInHierarchy(); }, 3000));
    EXPECT_EQ(result->perfect->GetText(), std::to_string(notes));
    FinishAndPressOk("LiveResultForcedOnThePanel");
    EXPECT_TRUE(Bodies("live/result").empty());
    // A play entered with a scene argument ends at the song select, where a stand-alone one goes
    // back to the debug menu.
    EXPECT_EQ(Loader().CurrentGroupName(), "LiveSelect");
}

// The panel's own skip and its auto player make a play a debug play too:
// shown, never reported.
TEST_F(DebugToolsRoadTest, APlayThePanelSkippedOrPlayedByItselfIsNeverReported)
{
    const auto row = LivesMaster::Instance().GetItem(1);
    for (const bool autoPlay : {false, true}) {
        SCOPED_TRACE(autoPlay ? "auto" : "skip");
        server.Clear();
        LivePlay::SceneArgument argument;
        argument.liveId = 1;
        argument.assetAddressName = {row.AssetLyricsName, row.AssetImageName, row.AssetCutinName, row.AssetScoreName,
                                     row.AssetMusicName};
        Hub().SetSceneArgument(argument);
        Common::LoadScene("LivePlay", true, true);
        ASSERT_TRUE(RunUntil([&] { return Part<LiveManager>() && Part<LiveManager>()->isGamePlaying(); }, 2400));
        auto* overlay = Part<LiveDebug>();
        ASSERT_TRUE(overlay);
        // Toggle and button are different pointer types, so one is cast to their common base to
        // give the conditional a single type.
        auto* control = autoPlay ? static_cast<engine::ui::Selectable*>(overlay->autoToggle.Get()) : overlay->skipButton.Get();
        ASSERT_TRUE(RunUntil([&] { return Usable(control); }, 600));
        Tap(control);
        auto* manager = Part<LiveManager>();
        // The limit is set by the auto round, which plays the song through; the skipped round gets
        // here much sooner.
        ASSERT_TRUE(RunUntil([&] { return manager->liveStatus == GeneralDefine::LiveStatus::Finish; }, 20000));
        // Only the auto player has a known score, each note perfect. For the skip, just the ending
        // and the silence towards the server are checked.
        if (autoPlay) {
            EXPECT_EQ(manager->LiveScore()->perfectCount, manager->Chart().gameHeader.NoteCount);
        }
        FinishAndPressOk(autoPlay ? "LiveResultAutoOnThePanel" : "LiveResultSkippedOnThePanel");
        EXPECT_TRUE(Bodies("live/result").empty());
        EXPECT_EQ(Loader().CurrentGroupName(), "LiveSelect");
    }
}

}  // namespace
