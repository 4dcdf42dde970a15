#if TN_DEBUG_TOOLS  // the games are played by the debug overlay's auto input
// The whole training road against tn-devserver: the select asks for its
// advice, the status window offers the recommended training, the start
// confirmation spends three hearts, the dance game is auto-played to its end,
// the result reports it and shows the server's values, and OK leads back to
// the select. Afterwards the server holds what the client shows. The home
// footer's training button leads to the select; every game auto-plays to a
// reported result.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>


#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "frame/TutorialWindow.h"
#include "server/ServerFixture.h"
#include "support/game/Screenshots.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameUI.h"
#include "training/StatusCheck.h"
#include "training/TrainingFixture.h"
#include "training/TrainingResult.h"
#include "training/TrainingSelect.h"
#include "training/debug/MiniGameDebug.h"
#include "ui/MenuFooter.h"
#include "ui/MenuRoot.h"
#include "ui/audio/AudioManager.h"

namespace {

class TrainingRoadTest : public tn_test::ServerTest {
protected:
    TrainingRoadTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
    {
        tn_test::LoadBuildCatalogue();
        tn_test::LoadTrainingTables();
    }
    ~TrainingRoadTest() override { engine::assets::AssetStore::Shared().Reset(); }

    template <typename T>
    T* Find()
    {
        return tn_test::FindLoaded<T>(Eng());
    }
    ModalLayer& Stack() { return *Hub().MenuLayerRoot()->ModalLayer(); }
    // Waits for a window of type W to rest on top of the stack.
    template <typename W>
    W* TopWindow()
    {
        W* found = nullptr;
        int rested = 0;
        RunUntil([&] {
            auto* top = dynamic_cast<W*>(Stack().PeekContent());
            rested = top && top == found ? rested + 1 : 0;
            found = top;
            return rested >= 30 && Hub().TouchBlockCount() == 0;
        }, 1200);
        return found;
    }
    nlohmann::json PlayerState() { return nlohmann::json::parse(server.State()).at(0); }
    // With TN_TRAINING_SCREENSHOTS=DIR the road leaves a picture of each screen there.
    void Shot(const std::string& name) { shots_.Shot(name); }
    tn_test::Screenshots shots_{tn_test::Screenshots::FolderFrom("TN_TRAINING_SCREENSHOTS")};
};

TEST_F(TrainingRoadTest, SelectConfirmPlayReportAndBack)
{
    auto player = NewPlayer();
    auto home = Await(player->HomeRequestAsync());
    ASSERT_TRUE(home);
    Hub().SetNetwork(std::move(player));
    auto& data = *Hub().UserData();
    data.Info.currentDokidoki = home->param.curDokidoki;
    data.Info.maxDokidoki = home->param.maxDokidoki;
    ASSERT_EQ(data.Info.currentDokidoki, 30);

    Common::LoadScene("TrainingSelect", false, false);
    ASSERT_TRUE(RunUntil([&] { return Find<TrainingSelect>() && Find<TrainingSelect>()->IsReady(); }, 1200));
    auto* select = Find<TrainingSelect>();
    ASSERT_EQ(Loader().CurrentGroupName(), "TrainingSelect");
    // The first visit explains the screen once; closing it reports the step.
    auto* tutorial = TopWindow<TutorialWindow>();
    ASSERT_NE(tutorial, nullptr);
    Shot("TrainingTutorial");
    while (tutorial->Pages()->PageNum() < tutorial->Pages()->NumberOfPages()) tutorial->nextButton->Click();
    tutorial->closeButton->Click();
    ASSERT_TRUE(RunUntil([&] { return TN::Data::HasFlag(data.StateInfo.TutorialStep, TN::Data::TutorialStepType::Training); }, 600));
    ASSERT_TRUE(RunUntil([&] { return Stack().PeekContent() == nullptr && Hub().TouchBlockCount() == 0; }, 600));
    Shot("TrainingSelect");
    EXPECT_EQ(select->Buttons().size(), 5u);  // every training is playable
    EXPECT_EQ(select->RecommendationId()[0], 1);
    EXPECT_EQ(data.TrainingInfo.statusValues.size(), 5u);
    for (const auto& s : data.TrainingInfo.statusValues) EXPECT_EQ(s.nextExp, 20);  // level 1 of the master table

    select->statusCheckButton->Click();
    auto* status = TopWindow<StatusWindow>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->ButtonText1()->GetText(), "ダンスレッスン");
    Shot("StatusWindow");
    status->Button1()->Click();
    auto* confirm = TopWindow<GameStartConfirmationWindow>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->startButtonTexts[2]->GetText(), "♥×ALL\n効果３０倍！");
    Shot("StartConfirmation");
    confirm->startButtons[1]->Click();  // three hearts
    EXPECT_EQ(confirm->buttonState, GameStartConfirmationWindow::ButtonState::Dokidoki3);
    confirm->startButton->Click();

    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "TrainingDance"; }, 1200));
    EXPECT_EQ(data.Info.currentDokidoki, 27);
    // A first play shows how to play, and waits until the player closes it.
    ASSERT_TRUE(RunUntil([&] { return Find<MiniGameUI>() && Find<MiniGameUI>()->HowToPlay()->IsActiveSelf(); }, 1200));
    Frames(60);
    Shot("DanceHowToPlay");
    EXPECT_NE(Find<MiniGameManager>()->GetStatus(), GeneralDefine::MiniGameStatus::Playing);
    Find<MiniGameUI>()->descriptionCloseButton->Click();
    ASSERT_TRUE(RunUntil([&] {
        auto* m = Find<MiniGameManager>();
        return m && m->GetStatus() == GeneralDefine::MiniGameStatus::Playing;
    }, 1200));
    Find<MiniGameDebug>()->AutoToggle()->SetIsOn(true);
    Frames(900);
    Shot("DanceMidPlay");

    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "TrainingResult"; }, 4000));
    ASSERT_TRUE(RunUntil([&] { return Find<TrainingResult>() && Find<TrainingResult>()->IsFinished(); }, 3000));
    auto* result = Find<TrainingResult>();
    auto* display = Find<TrainingResultDisplay>();
    auto* gauges = Find<TrainingResultGaugeMove>();
    EXPECT_EQ(display->GameName(), "ダンスレッスン");
    ASSERT_NE(result->bgm, nullptr);
    EXPECT_EQ(Hub().AudioManager()->GetAudioSource(AudioManager::AudioSourceName_BgmMenu)->Clip(), result->bgm);
    Shot("TrainingResult");
    EXPECT_EQ(display->upStatusText->GetText(), "パフォーマンス <b><color=#f85d8b>UP!!!</color></b>");
    // The great-success stamp alone.
    for (const char* stamp : {"GreatSuccessStamp", "SuccessStamp", "FailedStamp"})
        EXPECT_EQ(display->resultWindowAnim->Owner()->FindDeep(stamp)->IsActiveSelf(), stamp == std::string("GreatSuccessStamp")) << stamp;

    // What was sent, and what the server now holds, is what the screen shows.
    auto calls = Calls();
    auto sent = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.path == "training/result"; });
    ASSERT_NE(sent, calls.end());
    auto body = nlohmann::json::parse(sent->body);
    EXPECT_EQ(body["trainingId"], 1);
    EXPECT_EQ(body["useDokidoki"], 3);
    EXPECT_EQ(body["successRate"], 100);
    auto state = PlayerState();
    EXPECT_EQ(state["balances"][5], 27);
    const auto& trained = data.TrainingInfo.statusValues[1];  // performance
    EXPECT_EQ(state["status"][1], (nlohmann::json{trained.curLv, trained.curExp, trained.nextExp}));
    EXPECT_GT(trained.curLv, 1);
    EXPECT_EQ(gauges->statusGaugeInfos[1].lvValueText->GetText(), std::to_string(trained.curLv));
    EXPECT_EQ(result->ExperiencePoint(), 135);  // 30 x 1.5 (great success) x 3 hearts

    result->okButton->Click();
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "TrainingSelect"; }, 1200));
    ASSERT_TRUE(RunUntil([&] { return Find<TrainingSelect>() && Find<TrainingSelect>()->IsReady(); }, 1200));
    EXPECT_EQ(nlohmann::json::parse(server.State()).at(0)["trainings"][0], (nlohmann::json{1, 1}));
    EXPECT_EQ(Find<TrainingSelect>()->RecommendationId()[0], 2);  // the played one is no longer first
}

// Each game from its regular start: auto-played to its end, the result
// reports it to the server, which counts the play.
TEST_F(TrainingRoadTest, TheHomeFootersTrainingButtonOpensTheSelect)
{
    Hub().SetNetwork(NewPlayer());
    Common::LoadScene("Home", false, false);
    ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Home" && Hub().TouchBlockCount() == 0; }, 1800));
    engine::ui::Button* training = nullptr;
    for (auto& button : Hub().MenuLayerRoot()->MenuFooter()->playVoiceTransitionButtons)
        if (button && button->Owner()->Name() == "TrainingButton") training = button.Get();
    ASSERT_NE(training, nullptr);
    training->Click();
    ASSERT_TRUE(RunUntil([&] { return Find<TrainingSelect>() && Find<TrainingSelect>()->IsReady(); }, 1800));
    EXPECT_EQ(Loader().CurrentGroupName(), "TrainingSelect");
    // The screen's music took over from the home's, and one cat greets the
    // player who came by the footer, once.
    auto* select = Find<TrainingSelect>();
    auto* audio = Hub().AudioManager();
    ASSERT_NE(select->bgm, nullptr);
    EXPECT_EQ(audio->GetAudioSource(AudioManager::AudioSourceName_BgmMenu)->Clip(), select->bgm);
    EXPECT_FALSE(Hub().UserData()->StateInfo.IsPlayEnterVoice);
    int greetings = 0;
    auto voices = audio->GetAudioSourceArray(AudioManager::AudioSourceName_VoiceMenu);
    ASSERT_TRUE(voices);
    for (auto* source : *voices)
        for (const auto& clip : select->enterVoiceClips.clips) greetings += source->IsPlaying() && source->Clip() == clip;
    EXPECT_EQ(greetings, 1);
}

TEST_F(TrainingRoadTest, EveryGameAutoPlaysToAReportedResult)
{
    auto player = NewPlayer();
    Hub().SetNetwork(std::move(player));
    Hub().UserData()->Info.currentDokidoki = 30;
    Hub().UserData()->StateInfo.TutorialStep = TN::Data::TutorialStepType::Training;  // seen before
    TrainingSelect::RegisterMiniGameScenes();
    const std::pair<const char*, int> games[] = {{"TrainingWaterfall", 2}, {"TrainingEtiquette", 5}, {"TrainingRopeJump", 3}, {"TrainingMusicalScale", 4}};
    for (auto [asset, id] : games) {
        SCOPED_TRACE(asset);
        MiniGameSceneArgument argument;
        argument.id = id;
        argument.useDokidoki = 1;
        argument.assetAddress = asset;
        argument.numberOfPlays = 1;
        Hub().UserData()->Info.currentDokidoki -= 1;
        Hub().SetSceneArgument(argument);
        Common::LoadScene(asset, false, false);
        ASSERT_TRUE(RunUntil([&] {
            auto* m = Find<MiniGameManager>();
            return Loader().CurrentGroupName() == asset && m && m->GetStatus() == GeneralDefine::MiniGameStatus::Playing;
        }, 1800));
        Find<MiniGameDebug>()->AutoToggle()->SetIsOn(true);
        Frames(600);
        Shot(std::string(asset) + "MidPlay");
        ASSERT_TRUE(RunUntil([&] { return Find<TrainingResult>() && Find<TrainingResult>()->IsFinished(); }, 6000));
        auto calls = Calls();
        auto sent = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.path == "training/result"; });
        ASSERT_NE(sent, calls.end());
        auto body = nlohmann::json::parse(sent->body);
        EXPECT_EQ(body["trainingId"], id);
        EXPECT_EQ(body["successRate"], 100);
        server.Clear();
        auto plays = PlayerState()["trainings"];
        EXPECT_TRUE(std::any_of(plays.begin(), plays.end(), [&](const auto& p) { return p[0] == id && p[1] == 1; }));
        EXPECT_EQ(PlayerState()["balances"][5], Hub().UserData()->Info.currentDokidoki);
        Find<TrainingResult>()->okButton->Click();
        ASSERT_TRUE(RunUntil([&] { return Find<TrainingSelect>() && Find<TrainingSelect>()->IsReady(); }, 1200));
    }
}

}  // namespace
#endif
