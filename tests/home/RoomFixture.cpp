/*
 * Sets up the process-wide state a room test depends on, clears it again afterwards, and offers
 * shortcuts into the loaded room. The constructor prepares the asset store and the player data; a
 * test then fills the master tables, calls LoadRoom and steps frames with SettleRoom until the
 * room stands. Place goes through the player's stock and the room's creator to put an object
 * there. The tables, the store and the random draws are shared by the whole process, so the
 * destructor resets them for the next test.
 */
#include <nlohmann/json.hpp>

#include "home/RoomFixture.h"

#include "engine/assets/AssetStore.h"
#include "engine/nav/Physics.h"
#include "home/HomeScenes.h"
#include "home/InteriorCameraController.h"
#include "home/InteriorCatManager.h"
#include "home/InteriorRandom.h"
#include "home/InteriorUIController.h"
#include "master/FanranksMaster.h"
#include "master/GiftItemMaster.h"
#include "master/HashtagsMaster.h"
#include "master/LivesMaster.h"
#include "master/MasterTables.h"
#include "savedata/UserData.h"
#include "support/game/MasterRows.h"

namespace tn_test {

InteriorItem Row(std::uint32_t id, std::string asset, InteriorType type, int cost)
{
    InteriorItem row;
    row.SetId(id);
    // Copied before the next line moves the string away; in the other order Name would get a
    // moved-from string.
    row.Name = asset;
    row.Asset = std::move(asset);
    row.InteriorType = type;
    row.Cost = cost;
    return row;
}

// Puts a new list in place of the old one, so rows set earlier do not add up with these.
void SetInteriorRows(std::vector<InteriorItem> rows)
{
    InteriorItemMaster::Instance().Items = std::make_shared<std::vector<InteriorItem>>(std::move(rows));
}

void LoadContentTables()
{
    LoadContentRows<InteriorItemMaster>();
    LoadContentRows<FanranksMaster>();
    LoadContentRows<HashtagsMaster>();
    LoadContentRows<GiftItemMaster>();
    LoadContentRows<LivesMaster>();
}

RoomTest::RoomTest() : ServerTest(std::filesystem::path(TN_BINARY_DIR) / "content")
{
    InteriorRandom::Reset();
    auto& store = engine::assets::AssetStore::Shared();
    // The store is shared, so what an earlier test left on it goes before this content folder and
    // these catalogues are set.
    store.Reset();
    // The placeholder pictures of the build (the papers' textures among them).
    store.SetContentFolder(TN_BINARY_DIR "/content");
    store.AddShippedCatalogs(TN_BINARY_DIR "/content/catalogs");
    Data().InteriorInfo.cost = 100;
    // The one-time tutorials are done (a test that wants them clears the steps).
    Data().StateInfo.TutorialStep = static_cast<TN::Data::TutorialStepType>(63);
}

RoomTest::~RoomTest()
{
    // The engine goes first, while the tables and assets its scenes may use still exist. Left to
    // the base class, it would be destroyed only after the resets below.
    engine_.reset();
    engine::assets::AssetStore::Shared().Reset();
    MasterTables::ResetAll();
    InteriorRandom::Reset();
    engine::nav::LayerMask::ResetNames();
}

void RoomTest::LoadRoom(int grade, std::vector<std::string> cats)
{
    // Set before the load so that the scene finds the grade from its start. The cats come after
    // it, because Roster needs the loaded scene, but before the next frame, when the builder sets
    // itself up.
    Data().InteriorInfo.roomGrade = grade;
    ASSERT_NE(Eng().GetSceneManager().LoadScene(HomeScenes::kHomeRoomScenePath), nullptr);
    Roster().catAssets = std::move(cats);
}

void RoomTest::UnloadRoom()
{
    auto& scenes = Eng().GetSceneManager();
    // Without a loaded room there is nothing to do, so a second call is harmless.
    if (!scenes.GetSceneByPath(HomeScenes::kHomeRoomScenePath)) return;
    auto unload = scenes.UnloadSceneAsync(HomeScenes::kHomeRoomScenePath);
    ASSERT_TRUE(RunUntil([&] { return unload.IsDone(); }, 30));
}

bool RoomTest::SettleRoom(int maxFrames)
{
    // Looks up the creator anew at each step, so the room must be loaded. The result is false when
    // maxFrames pass before the room is ready and no longer building.
    return RunUntil([&] { return Creator().IsReady() && !Creator().IsBuilding(); }, maxFrames);
}

// These four need a loaded room: Find returns null when no loaded scene holds the component, and
// the result is dereferenced unchecked.
InteriorCreator& RoomTest::Creator() { return *Find<InteriorCreator>(); }
InteriorCameraController& RoomTest::Camera() { return *Find<InteriorCameraController>(); }
InteriorUIController& RoomTest::UI() { return *Find<InteriorUIController>(); }
InteriorCatManager& RoomTest::Roster() { return *Find<InteriorCatManager>(); }

void RoomTest::Own(std::uint32_t mstId, int usrItemId, int roomNo, bool isAlready, std::vector<int> tags)
{
    auto& stock = Stock();
    // Refresh is handed one flat list, so the instances already owned are collected from each kind
    // and passed again together with the new one.
    std::vector<UserStockInteriorItem::OwnedItem> owned;
    for (auto& kind : stock.GetValues())
        for (auto& o : kind->responseInteriorItemList) owned.push_back(o);
    owned.push_back({mstId, usrItemId, roomNo, isAlready, std::move(tags)});
    stock.Refresh(owned);
}

InteriorUserItemController* RoomTest::Place(std::uint32_t mstId, int usrItemId, engine::Vec3 at)
{
    // The instance is owned before its object is created, and the object is committed after the
    // wait for it to become ready.
    Own(mstId, usrItemId);
    auto* object = Creator().CreateInteriorObject({mstId, usrItemId, -1, at.x, at.y, at.z});
    RunUntil([&] { return object->IsReady(); }, 30);
    Creator().Commit(object);
    return object;
}

}  // namespace tn_test
