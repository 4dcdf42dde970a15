// The song select as the player meets it, against tn-devserver with song
// lists of the test's own: the panels of the server's songs, the flick and
// the tap that choose one, the next song's view, the preview that follows
// the choice, the lyrics window and the play button's argument.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "live/LiveSelect.h"
#include "live/LiveSelectPreview.h"
#include "live/LiveServerFixture.h"
#include "live/Lyrics.h"
#include "live/MusicPanel.h"
#include "master/LivesMaster.h"
#include "savedata/UserData.h"
#include "support/game/ScreenPlayer.h"
#include "ui/MenuRoot.h"
#include "ui/TextListScroller.h"
#include "ui/audio/AudioABLoop.h"

namespace {

using live_test::Played;
using TN::Data::LiveDifficulty;

class SongSelectTest : public live_test::LiveServerTest {
protected:
    MusicPanelControl* List() { return Find<MusicPanelControl>(); }
    LiveSelectPreview* Preview() { return Find<LiveSelectPreview>(); }
    MusicPanel* Panel(int index) { return List()->pastMusicPaneList.at(static_cast<size_t>(index)).Get(); }
    std::vector<int> PanelSongs()
    {
        std::vector<int> ids;
        for (auto& p : List()->pastMusicPaneList) ids.push_back(p->liveId);
        return ids;
    }
    static std::string Name(const TextListScroller* scroller) { return scroller->text[0]->GetText(); }
    float Position() { return List()->scrollRect->VerticalNormalizedPosition(); }
    // At rest: no glide, no scroll, the selected panel big and still.
    bool Resting()
    {
        auto* list = List();
        auto* selected = Panel(list->selectPanelIndex);
        return !list->isMovingSelectPanle && !list->isScrolling && list->scrollRect->Velocity().y == 0 &&
               selected->panelChangedAnimator->GetCurrentAnimatorStateInfo().IsName("Big") && !selected->IsPlayingChangedPanelAnimation();
    }
    // A finger from `from` moving by `step` a frame for `frames` frames, then lifted.
    void Drag(engine::Vec2 from, engine::Vec2 step, int frames)
    {
        auto& input = Eng().GetInput();
        input.QueueTouchDown(0, from);
        Frames(1);
        engine::Vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at = at + step;
            input.QueueTouchMove(0, at);
            Frames(1);
        }
        input.QueueTouchUp(0, at);
        Frames(1);
    }
    engine::Vec2 ViewCentre() { return List()->scrollRect->GetComponent<engine::ui::RectTransform>()->WorldRect().Center(); }
    static std::string LyricsFile(int id)
    {
        std::ifstream in(std::string(TN_BINARY_DIR) + "/content/assets/Android/live_00" + std::to_string(id) + "_lyrics.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The songs of the table with records: full perfect, full combo, played, unplayed.
const TN::Network::LiveHistory kSong1 = Played(1, {120, 120, 120, 1}, {240, 200, 150, 3});
const TN::Network::LiveHistory kSong2 = Played(2, {130, 12, 5, 1}, {260, 260, 260, 1});
const TN::Network::LiveHistory kSong3 = Played(3, {150, 150, 100, 2}, {300, 0, 0, 0});
const TN::Network::LiveHistory kSong4 = Played(4, {160, 40, 40, 1}, {320, 50, 10, 1});
const TN::Network::LiveHistory kSong5 = Played(5, {170, 170, 170, 1}, {340, 10, 10, 1});

TEST_F(SongSelectTest, TheServersSongsAppearOnceEachInOrderOnTheLastChosenSong)
{
    Hub().UserData()->LiveInfo.liveId = 2;
    Hub().UserData()->LiveInfo.difficultyLevel = LiveDifficulty::Hard;
    // Song 3 twice (its first entry counts) and a song the table does not know
    // (left out: it could be neither shown nor played).
    ServeSongList(0, {kSong1, kSong3, Played(99, {}), Played(3, {150, 10, 0, 9}, {300, 300, 300, 9}), kSong2});
    auto* select = OpenSongSelect();
    ASSERT_TRUE(select);
    auto* list = List();
    // No next song: the list alone, in sort-name order, on song 2.
    EXPECT_FALSE(list->TopShown());
    ASSERT_EQ(PanelSongs(), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(log_.Contains("song 99"));
    EXPECT_EQ(list->selectPanelIndex, 1);
    EXPECT_NEAR(Position(), list->CurrentGeometry().Target(1), 1e-4);
    EXPECT_TRUE(Resting());
    EXPECT_FLOAT_EQ(engine::ui::GroupAlpha(Panel(0)->Owner()), 1);  // every panel came in
    // The difficulty of the last visit stays in force; the list shows it.
    EXPECT_EQ(select->difficultyLevel, LiveDifficulty::Hard);
    auto& big = Panel(1)->bigMusicPanel;
    EXPECT_EQ(big.maxCombo->GetText(), "260");
    for (auto* scroller : {big.musicNameScroller.Get(), big.partNameScroller.Get(), Panel(1)->smallMusicPanel.musicNameScroller.Get()})
        EXPECT_FALSE(scroller->text[0]->SupportRichText() || scroller->scrollText[0]->SupportRichText()) << "song names as they stand";
    EXPECT_TRUE(big.fullPerfect->IsEnabled());
    EXPECT_TRUE(big.crown->IsEnabled());
    tn_test::ScreenPlayer player(Eng());
    EXPECT_TRUE(player.Shows("FULL PERFECT")) << player.Describe();  // the mark in words
    EXPECT_FALSE(player.Shows("FULL COMBO")) << player.Describe();
    Shot("LiveSelectFullPerfectHard");
    EXPECT_TRUE(big.hardToggle->IsOn());
    EXPECT_FALSE(big.normalToggle->IsOn());
    EXPECT_TRUE(list->hardFullComboParticle->IsActiveSelf());
    // The small presentations: both records; "―" for unplayed; a crown for a full combo.
    struct Row {
        int panel;
        const char* normal;
        const char* hard;
        bool normalCrown, hardCrown;
    };
    const Row rows[] = {{0, "150", MusicPanel::unPlayedComboStr, true, false},
                        {1, "12", "260", false, true},
                        {2, "120", "200", true, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.panel);
        auto& small = Panel(r.panel)->smallMusicPanel;
        EXPECT_EQ(small.normalMaxCombo->GetText(), r.normal);
        EXPECT_EQ(small.hardMaxCombo->GetText(), r.hard);
        EXPECT_EQ(small.normalCrown->IsEnabled(), r.normalCrown);
        EXPECT_EQ(small.hardCrown->IsEnabled(), r.hardCrown);
    }
    const auto& songs = LivesMaster::Instance();
    EXPECT_EQ(Name(Panel(0)->smallMusicPanel.musicNameScroller.Get()), songs.GetItem(3).Name);
    EXPECT_EQ(Name(Panel(0)->smallMusicPanel.partNameScroller.Get()), songs.GetItem(3).Category_Name);
    EXPECT_NE(Panel(0)->smallMusicPanel.jacketImage->GetSprite(), nullptr);
    // The list replaced the stored one (the server's records as they came) and kept the last choice.
    EXPECT_EQ(Hub().UserData()->LiveInfo.histories.size(), 5u);
    EXPECT_EQ(Hub().UserData()->LiveInfo.liveId, 2);
    ASSERT_TRUE(RunUntil([&] { return Preview()->playingLiveId == 2; }, 600));

    // Normal on the selected panel switches every panel; the tab sound only for a change.
    Tap(big.normalToggle.Get());
    EXPECT_EQ(select->difficultyLevel, LiveDifficulty::Normal);
    EXPECT_EQ(Hub().UserData()->LiveInfo.difficultyLevel, LiveDifficulty::Normal);
    EXPECT_EQ(big.maxCombo->GetText(), "12");
    EXPECT_FALSE(big.crown->IsEnabled());
    EXPECT_FALSE(player.Shows("FULL PERFECT") || player.Shows("FULL COMBO")) << player.Describe();
    EXPECT_TRUE(Panel(2)->bigMusicPanel.normalToggle->IsOn());
    EXPECT_FALSE(Panel(2)->bigMusicPanel.hardToggle->IsOn());
    EXPECT_FALSE(list->hardFullComboParticle->IsActiveSelf());
    EXPECT_FALSE(list->normalFullComboParticle->IsActiveSelf());
    // A tap on the difficulty in force keeps it.
    Tap(big.normalToggle.Get());
    EXPECT_TRUE(big.normalToggle->IsOn());
    EXPECT_EQ(select->difficultyLevel, LiveDifficulty::Normal);

    // Song 3's Normal record is a full combo that is not a full perfect.
    Tap(Panel(0)->smallMusicPanel.jacketImage.Get());
    ASSERT_TRUE(RunUntil([&] { return List()->selectPanelIndex == 0 && Resting(); }, 600));
    EXPECT_TRUE(player.Shows("FULL COMBO")) << player.Describe();
    EXPECT_FALSE(player.Shows("FULL PERFECT")) << player.Describe();
    Shot("LiveSelectFullComboNormal");
}

TEST_F(SongSelectTest, AFlickComesToRestOnThePanelNearestTheSelectionPointAndATapGlidesToItsPanel)
{
    Hub().UserData()->LiveInfo.liveId = 5;
    ServeSongList(0, {kSong1, kSong2, kSong3, kSong4, kSong5});
    ASSERT_TRUE(OpenSongSelect());
    auto* list = List();
    ASSERT_EQ(PanelSongs(), (std::vector<int>{5, 4, 3, 2, 1}));
    ASSERT_EQ(list->selectPanelIndex, 0);
    std::vector<int> chosen;
    list->SelectPanelChanged.Add([&](int id) { chosen.push_back(id); });
    ASSERT_TRUE(RunUntil([&] { return Preview()->playingLiveId == 5; }, 600));

    // A flick upwards: the list runs on, slows down and glides onto a panel.
    bool shrank = false;
    const auto watch = Eng().OnFrameBegin.Add([&] { shrank = shrank || list->isScrolling; });
    Drag(ViewCentre(), {0, 40}, 6);
    const bool rested = RunUntil([&] { return !chosen.empty() && Resting(); }, 1200);
    ASSERT_TRUE(rested) << "the list did not come to rest";
    Eng().OnFrameBegin.Remove(watch);
    EXPECT_TRUE(shrank);
    const int landed = list->selectPanelIndex;
    EXPECT_GT(landed, 0);
    EXPECT_EQ(chosen, std::vector<int>{PanelSongs()[static_cast<size_t>(landed)]});
    EXPECT_NEAR(Position(), list->CurrentGeometry().Target(landed), 1e-4);
    const int song = PanelSongs()[static_cast<size_t>(landed)];
    EXPECT_EQ(list->normalFullComboParticle->IsActiveSelf(), song == 1 || song == 3 || song == 5);  // their full combos
    ASSERT_TRUE(RunUntil([&] { return Preview()->playingLiveId == chosen.back(); }, 600)) << "the preview did not follow";

    // A drag on past the end rests there, which is no scroll: once the finger
    // is lifted the list glides to the last panel at once.
    chosen.clear();
    Drag(ViewCentre(), {0, 40}, 20);
    ASSERT_TRUE(RunUntil([&] { return !chosen.empty() && Resting(); }, 600));
    EXPECT_EQ(list->selectPanelIndex, 4);
    EXPECT_FLOAT_EQ(Position(), 0);

    // A tap on the panel above selects it; a tap on the selected one does nothing.
    chosen.clear();
    Tap(Panel(3)->smallMusicPanel.jacketImage.Get());
    ASSERT_TRUE(RunUntil([&] { return !chosen.empty() && Resting(); }, 600));
    EXPECT_EQ(list->selectPanelIndex, 3);
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_NEAR(Position(), list->CurrentGeometry().Target(3), 1e-4);
    Tap(Panel(3)->bigMusicPanel.jacketImage.Get());
    Frames(30);
    EXPECT_EQ(chosen, std::vector<int>{2});
    // During a glide a tap on another panel is not taken.
    Tap(Panel(2)->smallMusicPanel.jacketImage.Get());
    ASSERT_TRUE(list->isMovingSelectPanle);
    Tap(Panel(4)->smallMusicPanel.jacketImage.Get());
    ASSERT_TRUE(RunUntil([&] { return Resting(); }, 600));
    EXPECT_EQ(list->selectPanelIndex, 2);
    EXPECT_EQ(chosen, (std::vector<int>{2, 3}));
}

TEST_F(SongSelectTest, TheNextSongCoversTheListAndIsPlayedOnNormal)
{
    Hub().UserData()->LiveInfo.liveId = 1;
    Hub().UserData()->LiveInfo.difficultyLevel = LiveDifficulty::Hard;
    ServeSongList(3, {kSong1, kSong2});
    auto* select = OpenSongSelect();
    ASSERT_TRUE(select);
    auto* list = List();
    EXPECT_TRUE(list->TopShown());
    EXPECT_EQ(select->difficultyLevel, LiveDifficulty::Normal);  // a next song is played on Normal
    EXPECT_TRUE(select->nextLive->GetCurrentAnimatorStateInfo().IsName("Shown"));
    EXPECT_EQ(list->TopMusicPanel()->liveId, 3);
    EXPECT_EQ(list->TopMusicPanel()->bigMusicPanel.maxCombo->GetText(), "0");
    ASSERT_TRUE(RunUntil([&] { return Preview()->playingLiveId == 3; }, 600));
    // The top panel's Hard changes nothing.
    Tap(list->TopMusicPanel()->bigMusicPanel.hardToggle.Get());
    EXPECT_EQ(select->difficultyLevel, LiveDifficulty::Normal);

    Tap(select->playButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Hub().SceneArgumentAs<LivePlay::SceneArgument>() != nullptr; }, 120));
    const auto argument = *Hub().SceneArgumentAs<LivePlay::SceneArgument>();
    const auto row = LivesMaster::Instance().GetItem(3);
    EXPECT_EQ(argument.liveId, 3);
    EXPECT_EQ(argument.difficultyLevel, LiveDifficulty::Normal);
    EXPECT_EQ(argument.comboCnt, 0);
    EXPECT_EQ(argument.initClearLine, LiveSelect::GetInitClearLine(3, false, 100));
    EXPECT_EQ(argument.assetAddressName.AssetScoreName, row.AssetScoreName);
    EXPECT_EQ(argument.assetAddressName.AssetMusicName, row.AssetMusicName);
    EXPECT_EQ(argument.assetAddressName.AssetLyricsName, row.AssetLyricsName);
    EXPECT_EQ(Hub().UserData()->LiveInfo.liveId, 3);
    ASSERT_TRUE(RunUntil([&] { return PlayScene() != nullptr; }, 600));
}

TEST_F(SongSelectTest, APastSongPassesItsBestComboAndTheLastSongIsChosenNextTime)
{
    Hub().UserData()->LiveInfo.liveId = 1;
    ServeSongList(3, {kSong1, kSong2});
    auto* select = OpenSongSelect();
    ASSERT_TRUE(select);
    Tap(List()->pastButton.Get());
    EXPECT_FALSE(List()->TopShown());
    ASSERT_TRUE(RunUntil([&] { return Resting() && Preview()->playingLiveId == 1; }, 600));
    Tap(Panel(List()->selectPanelIndex)->bigMusicPanel.hardToggle.Get());
    Tap(select->playButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Hub().SceneArgumentAs<LivePlay::SceneArgument>() != nullptr; }, 120));
    const auto argument = *Hub().SceneArgumentAs<LivePlay::SceneArgument>();
    EXPECT_EQ(argument.liveId, 1);
    EXPECT_EQ(argument.difficultyLevel, LiveDifficulty::Hard);
    EXPECT_EQ(argument.comboCnt, 200);
    EXPECT_EQ(Hub().UserData()->LiveInfo.difficultyLevel, LiveDifficulty::Hard);
}

// Songs the table lacks make neither a next song nor a panel: with nothing
// else listed, the empty list says so and offers no way to a next song.
TEST_F(SongSelectTest, OnlySongsTheTableLacksLeaveAnEmptyListThatSaysSo)
{
    tn_test::ScreenPlayer player(Eng());
    ServeSongList(99, {Played(98, {})});
    ASSERT_TRUE(OpenSongSelect());
    EXPECT_FALSE(List()->TopShown());
    EXPECT_TRUE(List()->pastMusicPaneList.empty());
    EXPECT_TRUE(player.Shows("これまでのライブはまだありません")) << player.Describe();
    EXPECT_FALSE(player.Find("NEXT LIVE にもどる")) << player.Describe();
    EXPECT_TRUE(log_.Contains("song 99") && log_.Contains("song 98"));
    Shot("LiveSelectNothingAtAll");
}

// Without a past live the list says so, and leads back to the next song:
// by its own button and by the footer's live tab.
TEST_F(SongSelectTest, WithoutPastSongsTheListSaysSoAndLeadsBackToTheNextSong)
{
    tn_test::ScreenPlayer player(Eng());
    ServeSongList(2, {});
    auto* select = OpenSongSelect();
    ASSERT_TRUE(select);
    EXPECT_FALSE(player.Shows("これまでのライブはまだありません"));
    for (const char* back : {"NEXT LIVE にもどる", "LiveButton"}) {
        SCOPED_TRACE(back);
        ASSERT_TRUE(player.Tap("これまでのライブ")) << player.Describe();
        EXPECT_FALSE(List()->TopShown());
        EXPECT_TRUE(player.Shows("これまでのライブはまだありません")) << player.Describe();
        Frames(30);
        Shot("LiveSelectNoPastLives");
        ASSERT_TRUE(player.Tap(back)) << player.Describe();
        EXPECT_TRUE(List()->TopShown());
        EXPECT_FALSE(player.Shows("これまでのライブはまだありません"));
        EXPECT_EQ(Loader().CurrentGroupName(), "LiveSelect");
        ASSERT_TRUE(RunUntil([&] { return Preview()->playingLiveId == 2; }, 600));
    }
    // The list again, dragged: nothing to glide to; the play button takes the next song.
    ASSERT_TRUE(player.Tap("これまでのライブ")) << player.Describe();
    Drag(ViewCentre(), {0, 60}, 5);
    Frames(60);
    Tap(select->playButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Hub().SceneArgumentAs<LivePlay::SceneArgument>() != nullptr; }, 120));
    EXPECT_EQ(Hub().SceneArgumentAs<LivePlay::SceneArgument>()->liveId, 2);
    ASSERT_TRUE(RunUntil([&] { return PlayScene() != nullptr; }, 600));
}

TEST_F(SongSelectTest, OnePastSongIsPlacedOnceAndNeverGlides)
{
    ServeSongList(0, {kSong4});
    ASSERT_TRUE(OpenSongSelect());
    ASSERT_EQ(PanelSongs(), std::vector<int>{4});
    const float at = Position();
    EXPECT_FLOAT_EQ(List()->speed, 0);
    Drag(ViewCentre(), {0, 80}, 5);
    ASSERT_TRUE(RunUntil([&] { return Resting(); }, 600));
    EXPECT_FLOAT_EQ(Position(), at);
    EXPECT_EQ(List()->selectPanelIndex, 0);
    EXPECT_TRUE(Panel(0)->panelChangedAnimator->GetBool("Selected"));
}

TEST_F(SongSelectTest, TheLyricsWindowShowsTheSongsTextAndClosesByItsButtonOrTheBackground)
{
    ServeSongList(3, {kSong1, kSong2});
    ASSERT_TRUE(OpenSongSelect());
    auto* list = List();
    auto& store = engine::assets::AssetStore::Shared();
    auto& stack = *Hub().MenuLayerRoot()->ModalLayer();
    size_t operations = 0;  // what the store held before the window
    auto openLyrics = [&](MusicPanel* panel) -> LyricsWindow* {
        // The preview settled (a song without a sound set fails at once and holds nothing).
        EXPECT_TRUE(RunUntil([&] { return !Preview()->IsLoading() && (Preview()->stack.empty() || Preview()->FailedLoads() > 0); }, 600));
        operations = store.LiveOperationCount();
        Tap(panel->bigMusicPanel.lyricsButton.Get());
        LyricsWindow* window = nullptr;
        EXPECT_TRUE(RunUntil([&] { return (window = dynamic_cast<LyricsWindow*>(stack.PeekContent())) && !Hub().IsEnableTouchBlock(); }, 600));
        return window;
    };
    // Closed: off the stack, destroyed, the window and the text handed back.
    auto closed = [&] {
        return RunUntil([&] { return !stack.PeekContent() && !Hub().IsEnableTouchBlock() && !Find<LyricsWindow>(); }, 600) &&
               store.LiveOperationCount() == operations;
    };

    // The next song's lyrics from the top panel; closed by the cancel button.
    auto* window = openLyrics(list->TopMusicPanel());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lyrics->GetText(), LyricsFile(3));
    // Titled with the song's name.
    EXPECT_EQ(window->lyrics->GetText().substr(0, window->lyrics->GetText().find('\n')),
              "♪ " + LivesMaster::Instance().GetItem(3).Name + " ♪");
    EXPECT_FALSE(window->lyrics->SupportRichText()) << "lyrics are drawn as they stand, markup and all";
    EXPECT_EQ(window->jacketImage->GetSprite(), list->TopMusicPanel()->bigMusicPanel.jacketImage->GetSprite());
    EXPECT_GT(window->lyrics->GetRectTransform()->Size().y, 860);  // taller than the view: it scrolls
    Frames(20);
    Shot("LyricsWindow");
    Tap(window->cancelButton.Get());
    EXPECT_TRUE(closed());

    // A past song's lyrics; closed by a touch on the background.
    Tap(list->pastButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Resting(); }, 600));
    const int song1 = PanelSongs()[0] == 1 ? 0 : 1;
    window = openLyrics(Panel(song1));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lyrics->GetText(), LyricsFile(1));
    Eng().GetInput().QueueTap({20, 400});
    Frames(2);
    EXPECT_TRUE(closed());

    // The other panel's song, chosen by a tap: its own lyrics.
    Tap(Panel(1 - song1)->smallMusicPanel.jacketImage.Get());
    ASSERT_TRUE(RunUntil([&] { return Resting() && List()->selectPanelIndex == 1 - song1; }, 600));
    window = openLyrics(Panel(1 - song1));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lyrics->GetText(), LyricsFile(2));
    Tap(window->cancelButton.Get());
    EXPECT_TRUE(closed());
}

TEST_F(SongSelectTest, OnlyTheNewestPreviewPlaysAndEveryLoadedSoundSetIsHandedBack)
{
    auto& store = engine::assets::AssetStore::Shared();
    const size_t before = store.LiveOperationCount();
    Hub().UserData()->LiveInfo.liveId = 1;
    ServeSongList(0, {kSong1, kSong2, kSong3, kSong4, kSong5});
    ASSERT_TRUE(OpenSongSelect());
    auto* preview = Preview();
    auto* player = Find<LiveSelectPreviewPlayer>();
    ASSERT_TRUE(RunUntil([&] { return preview->playingLiveId == 1; }, 600));
    std::set<int> played;
    const auto watch = Eng().OnFrameBegin.Add([&] { played.insert(player->previewLiveId); });

    // Three choices while the first loads: the playing one stops at once, only the last plays.
    preview->SetPreview(2);
    Frames(1);
    EXPECT_TRUE(preview->IsLoading());
    EXPECT_FALSE(Find<AudioABLoop>()->IsLooping());
    preview->SetPreview(3);
    preview->SetPreview(4);
    ASSERT_TRUE(RunUntil([&] { return preview->playingLiveId == 4 && preview->stack.empty(); }, 600));
    Frames(1);
    EXPECT_EQ(played, (std::set<int>{-1, 1, 4}));
    EXPECT_TRUE(Find<AudioABLoop>()->IsLooping());
    // Choosing the song that plays changes nothing.
    preview->SetPreview(4);
    EXPECT_TRUE(preview->stack.empty());
    // Away and straight back: the song chosen last plays, not the one that loaded in between.
    preview->SetPreview(5);
    Frames(1);
    ASSERT_TRUE(preview->IsLoading());
    preview->SetPreview(4);
    ASSERT_TRUE(RunUntil([&] { return !preview->IsLoading() && preview->stack.empty(); }, 600));
    Frames(5);
    EXPECT_EQ(preview->playingLiveId, 4);
    EXPECT_EQ(player->previewLiveId, 4);
    EXPECT_EQ(played.count(5), 0u);
    // A section later in the song fades in over 1 s; one from its start begins at full volume.
    auto* loop = Find<AudioABLoop>();
    EXPECT_FLOAT_EQ(loop->fadeInDuration, 1);
    EXPECT_FLOAT_EQ(loop->fadeOutDuration, 1);
    EXPECT_FLOAT_EQ(loop->waitTimeUntil, 0.5f);
    player->Play(0, 10, loop->clip, 77);
    EXPECT_FLOAT_EQ(loop->fadeInDuration, 0);
    player->Stop();
    preview->playingLiveId = -1;

    // A song whose sound set does not load: tried after 1, 2 and 4 seconds, then given up.
    preview->SetPreview(99);
    Frames(2);
    EXPECT_EQ(preview->FailedLoads(), 1);
    Frames(30);
    EXPECT_EQ(preview->FailedLoads(), 1);
    ASSERT_TRUE(RunUntil([&] { return preview->FailedLoads() == 4; }, 60 * 10));
    Frames(60 * 10);
    EXPECT_EQ(preview->FailedLoads(), 4);
    EXPECT_EQ(preview->playingLiveId, -1);
    Eng().OnFrameBegin.Remove(watch);

    // Leaving the screen hands every sound set and jacket back.
    Common::LoadScene("TrainingSelect", false, false);
    ASSERT_TRUE(RunUntil([&] { return !Find<LiveSelect>(); }, 600));
    EXPECT_LE(store.LiveOperationCount(), before);
}

}  // namespace
