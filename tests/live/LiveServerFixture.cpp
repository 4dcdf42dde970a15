/*
 * Logs a player in against the test server, then drives the song select, the play scene and the
 * result through taps and frame steps. A run usually goes from opening the song select to
 * PlayChosenSongToTheResult and then FinishAndPressOk, each relying on the screen the one before
 * it left behind. The waits are counted in frames and end early when their condition holds. The
 * master tables and the asset store are shared beyond one fixture, so construction and destruction
 * both reset tables and the destructor empties the store.
 */
#include "live/LiveServerFixture.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/ModalLayer.h"
#include "frame/TutorialWindow.h"
#include "live/LiveGameUI.h"
#include "live/LiveManager.h"
#include "live/LiveNoteJudge.h"
#include "live/LiveResultPanel.h"
#include "live/LiveScenes.h"
#include "live/LiveSelect.h"
#include "master/MasterTables.h"
#include "server/PostLoginFlow.h"
#include "ui/MenuFooter.h"
#include "ui/MenuRoot.h"

namespace live_test {

namespace fs = std::filesystem;

// The tables are reset and filled before the login flow runs. Checks here are EXPECT, since a
// constructor cannot use the ASSERT forms, so a failed login still goes on to the catalogue step.
LiveServerTest::LiveServerTest() : ServerTest(fs::path(TN_BINARY_DIR) / "content")
{
    MasterTables::ResetAll();
    Common::InitializeData();
    Hub().SetNetwork(NewPlayer());
    EXPECT_EQ(Await(PostLoginFlow(Hub().Network()).Execute()), TN::Network::SceneResultCode::Success);
    // The remote catalogue, as the asset download screen adds it; the
    // songs' files are fetched from the server when they are loaded.
    auto& store = engine::assets::AssetStore::Shared();
    auto handle = store.LoadContentCatalogAsync(server.BaseUrl() + "content/assets/Android/catalog_1.0.json");
    EXPECT_TRUE(RunUntil([&] { return handle.IsDone(); }, 600));
    if (handle.Result()) store.AddCatalog(*handle.Result());
    store.Release(handle);
    server.Clear();
}

LiveServerTest::~LiveServerTest()
{
    MasterTables::ResetAll();
    engine::assets::AssetStore::Shared().Reset();
}

// Null while the play scene is not loaded; the helpers below use that to tell both that a play has
// begun and that it has been left.
engine::Scene* LiveServerTest::PlayScene() { return Eng().GetSceneManager().GetSceneByPath(LiveScenes::kLivePlayScenePath); }

void LiveServerTest::Tap(engine::Component* target)
{
    Eng().GetInput().QueueTap(target->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
    Frames(2);
}

// Handles up to ten dialogs and returns at the first 240-frame wait in which none is ready for
// input.
void LiveServerTest::DismissDialogs()
{
    auto& stack = *Hub().MenuLayerRoot()->ModalLayer();
    for (int shown = 0; shown < 10; ++shown) {
        if (!RunUntil([&] { return stack.PeekContent() && !Hub().IsEnableTouchBlock(); }, 240)) return;
        auto* dialog = stack.PeekContent();
        if (auto* tutorial = dynamic_cast<TutorialWindow*>(dialog)) {
            // Pages forward until the close button appears, ten taps at the most, so a tutorial
            // that does not advance cannot hang the test.
            for (int page = 0; page < 10 && !tutorial->closeButton->Owner()->IsActiveSelf(); ++page) Tap(tutorial->nextButton.Get());
            Tap(tutorial->closeButton.Get());
        } else {
            dialog->Cancel();  // as a touch on the background does
        }
        // Waits for the top of the stack to change, or the next round could handle the same
        // closing dialog twice.
        RunUntil([&] { return stack.PeekContent() != dialog && !Hub().IsEnableTouchBlock(); }, 600);
    }
}

void LiveServerTest::ServeSongList(int nextLiveId, const std::vector<TN::Network::LiveHistory>& pastLives)
{
    auto record = [](const TN::Network::LiveData& d) {
        return nlohmann::json{{"notesCnt", d.notesCnt}, {"comboCnt", d.comboCnt}, {"perfectCnt", d.perfectCnt}, {"playCnt", d.playCnt}};
    };
    // Starts as an explicit array so that no past songs gives [] in the reply, where a default
    // json value would give null.
    nlohmann::json past = nlohmann::json::array();
    for (const auto& h : pastLives) past.push_back({{"id", h.id}, {"normal", record(h.normal)}, {"hard", record(h.hard)}});
    const nlohmann::json reply = {{"error", {{"code", 200}, {"message", ""}}},
                                  {"param", {{"nextLiveId", nextLiveId}, {"pastLives", past}}}};
    // The reply is dumped twice: once to a string that becomes the "reply" field, then again as
    // part of the fault description.
    server.Fault(nlohmann::json{{"path", "live/list"}, {"kind", "reply"}, {"reply", reply.dump()}}.dump());
}

LiveSelect* LiveServerTest::OpenedSongSelect()
{
    LiveSelect* select = nullptr;
    // The condition also stores the component it finds, so select holds the last lookup even when
    // the wait times out.
    EXPECT_TRUE(RunUntil([&] { return (select = Find<LiveSelect>()) && select->IsReady() && !Hub().IsEnableTouchBlock(); }, 2400))
        << "the song select did not open: " << Loader().CurrentGroupName();
    DismissDialogs();
    Frames(20);
    return select;
}

LiveSelect* LiveServerTest::OpenSongSelect()
{
    Common::LoadScene("LiveSelect", true, true);
    return OpenedSongSelect();
}

LiveSelect* LiveServerTest::SongSelectFromHome()
{
    EXPECT_EQ(Loader().CurrentGroupName(), "Home");
    auto* footer = Hub().MenuLayerRoot()->MenuFooter();
    auto* liveButton = footer ? footer->Owner()->Find("FooterContent/LiveButton") : nullptr;
    EXPECT_TRUE(liveButton);
    // EXPECT does not stop the function, so this return keeps the tap below from using a null
    // button.
    if (!liveButton) return nullptr;
    DismissDialogs();
    Tap(liveButton->GetComponent<engine::ui::Button>());
    auto* select = OpenedSongSelect();
    EXPECT_EQ(Loader().CurrentGroupName(), "LiveSelect");
    return select;
}

void LiveServerTest::PlayChosenSongToTheResult(LiveSelect& select, bool autoPlay)
{
    Tap(select.playButton.Get());
    ASSERT_TRUE(RunUntil([&] { return PlayScene() != nullptr && Part<LiveManager>() && Part<LiveManager>()->isGamePlaying(); }, 3000))
        << "the play button started nothing";
    auto* manager = Part<LiveManager>();
    auto* judge = Part<LiveNoteJudge>();
    auto* input = PlayScene()->CreateObject("Auto")->AddComponent<LiveAutoInput>();
    // The auto player moves once per frame while the song runs; without autoPlay the hook does
    // nothing and the notes go untouched.
    const auto frameHook = Eng().OnFrameBegin.Add([&] {
        if (autoPlay && PlayScene() && manager->isGamePlaying()) input->Move(judge, manager);
    });
    const bool finished = RunUntil([&] { return manager->liveStatus == GeneralDefine::LiveStatus::Finish; }, 20000);
    // Removed before the assertion, which may return: the hook refers to this function's locals
    // and must not outlive them.
    Eng().OnFrameBegin.Remove(frameHook);
    ASSERT_TRUE(finished);
}

void LiveServerTest::FinishAndPressOk(const std::string& shot)
{
    auto* ok = Part<LiveGameUI>()->OkButton();
    ASSERT_TRUE(RunUntil([&] { return ok->Owner()->IsActiveInHierarchy() && !Hub().IsEnableTouchBlock(); }, 20000)) << "no result";
    // The picture once the maximum combo has counted up.
    auto* result = Part<DrawLiveResult>();
    // Passes at once when there is no result panel or count-up; a timeout is not a failure here,
    // it just lets the picture be taken.
    RunUntil([&] { return !result || !result->comboUp || !result->comboUp->comboUpFlag; }, 600);
    Frames(10);
    Shot(shot);
    Eng().GetInput().QueueTap(ok->GetComponent<engine::ui::RectTransform>()->WorldRect().Center());
    ASSERT_TRUE(RunUntil([&] { return PlayScene() == nullptr; }, 1200)) << "the play scene stayed";
    SettleLoads();
}

std::vector<nlohmann::json> LiveServerTest::Bodies(const std::string& path)
{
    std::vector<nlohmann::json> out;
    for (auto& c : Calls())
        if (c.path == path) out.push_back(nlohmann::json::parse(c.body));
    return out;
}

TN::Network::LiveHistory Played(int id, TN::Network::LiveData normal, TN::Network::LiveData hard)
{
    return {id, normal, hard};
}

}  // namespace live_test
