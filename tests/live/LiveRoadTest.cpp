// A whole live against tn-devserver: a logged-in player, the tables and the
// remote catalogue as the login leaves them, the song's assets fetched from
// the server, the play to its end (by the auto player, then by touches at
// exact times), the result panel, "live/result" and the next screen.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "live/GameTime.h"
#include "live/LiveFixture.h"
#include "live/LiveGameUI.h"
#include "live/LiveManager.h"
#include "live/LiveResultPanel.h"
#include "live/LiveScenes.h"
#include "live/LiveScore.h"
#include "master/LivesMaster.h"
#include "master/MasterTables.h"
#include "savedata/UserData.h"
#include "server/PostLoginFlow.h"
#include "ServerFixture.h"
#include "support/game/Screenshots.h"

namespace {

namespace fs = std::filesystem;

class LiveRoadTest : public tn_test::ServerTest {
protected:
    LiveRoadTest() : ServerTest(fs::path(TN_BINARY_DIR) / "content")
    {
        MasterTables::ResetAll();
        LiveScenes::Register(Eng().GetSceneManager());
        Common::InitializeData();
        Hub().SetNetwork(NewPlayer());
        EXPECT_EQ(Await(PostLoginFlow(Hub().Network()).Execute()), TN::Network::SceneResultCode::Success);
        // The remote catalogue, as the asset download screen adds it; the
        // song's files are fetched from the server when the play loads them.
        auto& store = engine::assets::AssetStore::Shared();
        auto handle = store.LoadContentCatalogAsync(server.BaseUrl() + "content/assets/Android/catalog_1.0.json");
        EXPECT_TRUE(RunUntil([&] { return handle.IsDone(); }, 600));
        if (handle.Result()) store.AddCatalog(*handle.Result());
        store.Release(handle);
        // The screens a result leads to, where the client does not have them yet.
        for (const char* group : {"Home", "LiveSelect"})
            if (!Loader().ContainsGroup(group)) {
                AddScene(group);
                AddGroup(group, {group});
            }
        server.Clear();
    }
    ~LiveRoadTest() override
    {
        MasterTables::ResetAll();
        engine::assets::AssetStore::Shared().Reset();
    }

    engine::Scene* PlayScene() { return Eng().GetSceneManager().GetSceneByPath(LiveScenes::kLivePlayScenePath); }
    template <typename T>
    T* Part()
    {
        auto* scene = PlayScene();
        return scene ? scene->FindComponent<T>(true) : nullptr;
    }

    // The song select's argument for a song of the table, then the play scene.
    void StartSong(int id, TN::Data::LiveDifficulty difficulty)
    {
        const auto row = LivesMaster::Instance().GetItem(static_cast<std::uint32_t>(id));
        LivePlay::SceneArgument argument;
        argument.liveId = id;
        argument.difficultyLevel = difficulty;
        argument.assetAddressName = {row.AssetLyricsName, row.AssetImageName, row.AssetCutinName, row.AssetScoreName,
                                     row.AssetMusicName};
        Hub().SetSceneArgument(argument);
        Common::LoadScene("LivePlay", true, true);
        ASSERT_TRUE(RunUntil([&] { return PlayScene() != nullptr; }, 600));
        ASSERT_TRUE(RunUntil(
            [&] {
                auto* m = Part<LiveManager>();
                return m && m->isGamePlaying() && m->GameTime()->GetGameTime() > 0.1;
            },
            2400))
            << "the song did not start";
    }

    // Steps until the result panel offers OK, then taps it where it is drawn.
    void FinishAndPressOk(const std::string& shot)
    {
        auto* ok = Part<LiveGameUI>()->OkButton();
        ASSERT_TRUE(RunUntil([&] { return ok->Owner()->IsActiveInHierarchy() && !Hub().IsEnableTouchBlock(); }, 20000))
            << "no result";
        Frames(30);
        Shot(shot);
        Eng().GetInput().QueueTap(ok->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
        ASSERT_TRUE(RunUntil([&] { return PlayScene() == nullptr; }, 1200)) << "the play scene stayed";
        SettleLoads();
    }

    // The calls of a path the server received, parsed.
    std::vector<nlohmann::json> Bodies(const std::string& path)
    {
        std::vector<nlohmann::json> out;
        for (auto& c : Calls())
            if (c.path == path) out.push_back(nlohmann::json::parse(c.body));
        return out;
    }

    void Shot(const std::string& name) { shots_.Shot(name); }
    tn_test::Screenshots shots_{fs::path(TN_BINARY_DIR) / "test-output" / "live"};
};

TEST_F(LiveRoadTest, AutoPlayThenTouchesReportTheSameCountsAndLeadOn)
{
    // The auto player: every note exactly on time.
    StartSong(1, TN::Data::LiveDifficulty::Normal);
    auto* manager = Part<LiveManager>();
    auto* judge = Part<LiveNoteJudge>();
    const int notes = manager->Chart().gameHeader.NoteCount;
    ASSERT_EQ(notes, static_cast<int>(LivesMaster::Instance().GetItem(1).NotesNormal));
    auto* input = PlayScene()->CreateObject("Auto")->AddComponent<LiveAutoInput>();
    Eng().OnFrameBegin.Add([&] {
        if (PlayScene() && manager->isGamePlaying()) input->Move(judge, manager);
    });
    ASSERT_TRUE(RunUntil([&] { return manager->GameTime()->GetGameTime() > 20; }, 6000));
    Shot("LivePlay");
    ASSERT_TRUE(RunUntil([&] { return manager->liveStatus == GeneralDefine::LiveStatus::Finish; }, 20000));
    auto* score = manager->LiveScore();
    EXPECT_EQ(score->perfectCount, notes);
    EXPECT_EQ(score->goodCount + score->badCount, 0);
    EXPECT_EQ(score->maxCombo, notes);
    EXPECT_TRUE(score->IsClear());
    const int perfect = score->perfectCount, combo = score->maxCombo;
    FinishAndPressOk("LiveResult");
    Eng().OnFrameBegin.Clear();

    auto reports = Bodies("live/result");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (nlohmann::json{{"liveId", 1}, {"difficultyLevel", 0}, {"isSuccess", true}, {"combo", combo},
                                          {"perfect", perfect}}));
    // A first clear opens the next song: the home screen, the song listed as played.
    EXPECT_EQ(Loader().CurrentGroupName(), "Home");
    EXPECT_EQ(Hub().UserData()->StateInfo.NewLiveId, 2);
    const auto& histories = Hub().UserData()->LiveInfo.histories;
    EXPECT_TRUE(std::any_of(histories.begin(), histories.end(), [](auto& h) { return h.id == 1; }));

    // The same song by touches at exact times: the same counts. The second
    // clear lifts the fan rank (the devserver's thresholds): home again.
    server.Clear();
    StartSong(1, TN::Data::LiveDifficulty::Normal);
    manager = Part<LiveManager>();
    auto* clock = manager->GameTime();
    const double outside = clock->GetTotalTimeOutSideGame();
    const auto& chart = manager->Chart().notes;
    std::vector<std::tuple<double, int, bool, float>> touches;  // (time, finger, down, x)
    for (size_t i = 0; i < chart.size(); ++i) {
        const auto& n = chart[i];
        const double t = (std::floor(outside * 1000) + manager->NotesTime().GetNoteTimeMill(static_cast<int>(i)) + 0.5) / 1000;
        const int finger = n.Lane == 1 ? 1 : 0;
        const float x = n.Lane == 1 ? 810.0f : 270.0f;
        const bool holdEnd = n.Type == Cats::LiveNoteType::Hold && n.Prev >= 0;
        const bool holdStart = n.Type == Cats::LiveNoteType::Hold && n.Next >= 0;
        if (!holdEnd) touches.push_back({t, finger, true, x});
        if (!holdStart) touches.push_back({holdEnd ? t : t + 0.03, finger, false, x});
    }
    std::stable_sort(touches.begin(), touches.end(), [](auto& a, auto& b) { return std::get<0>(a) < std::get<0>(b); });
    auto& in = Eng().GetInput();
    size_t next = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Queue what the next frame applies, with its own stamps.
            const double upto = Eng().GetClock().Now() + engine::Engine::kDefaultDelta;
            for (; next < touches.size() && std::get<0>(touches[next]) <= upto; ++next) {
                auto [t, finger, down, x] = touches[next];
                if (down)
                    in.QueueTouchDown(finger, {x, 400}, t);
                else
                    in.QueueTouchUp(finger, {x, 400}, t);
            }
            return manager->liveStatus == GeneralDefine::LiveStatus::Finish;
        },
        20000));
    EXPECT_EQ(manager->LiveScore()->perfectCount, perfect);
    EXPECT_EQ(manager->LiveScore()->maxCombo, combo);
    EXPECT_EQ(manager->LiveScore()->badCount, 0);
    FinishAndPressOk("LiveResultTouches");
    reports = Bodies("live/result");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["combo"], combo);
    EXPECT_EQ(reports[0]["perfect"], perfect);
    EXPECT_EQ(Loader().CurrentGroupName(), "Home");

    // Untouched, the Hard chart fails: reported as such; nothing new, so the song select.
    server.Clear();
    StartSong(1, TN::Data::LiveDifficulty::Hard);
    manager = Part<LiveManager>();
    ASSERT_TRUE(RunUntil([&] { return manager->liveStatus == GeneralDefine::LiveStatus::Finish; }, 20000));
    EXPECT_EQ(manager->LiveScore()->badCount, manager->Chart().gameHeader.NoteCount);
    FinishAndPressOk("LiveResultFailed");
    reports = Bodies("live/result");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (nlohmann::json{{"liveId", 1}, {"difficultyLevel", 1}, {"isSuccess", false}, {"combo", 0},
                                          {"perfect", 0}}));
    EXPECT_EQ(Loader().CurrentGroupName(), "LiveSelect");
}

TEST_F(LiveRoadTest, AForcedResultIsNeverReported)
{
    StartSong(1, TN::Data::LiveDifficulty::Hard);
    auto* play = Part<LivePlay>();
    play->reportResult = false;  // as the debug tools do when they force the result
    Part<LiveManager>()->LiveScore()->FullPerfectSetting(Part<LiveManager>()->Chart().gameHeader.NoteCount);
    auto finish = Part<LiveManager>()->GameFinish();
    FinishAndPressOk("LiveResultForced");
    EXPECT_TRUE(Bodies("live/result").empty());
    EXPECT_EQ(Loader().CurrentGroupName(), "LiveSelect");
}

}  // namespace
