// The edit mode played by touch against tn-devserver: papers on the area of
// the chosen tab with the cost following, the default paper, a paper with
// none left; a new item placed beside the ones already standing; the stock
// button; the move handle; drags that begin on the edit menu; the area tabs;
// leaving edit mode with the walkable area rebuilt; and what the server
// keeps of it (papers on every area the fan ranks give, items placed once).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "home/Home.h"
#include "home/InteriorAreaController.h"
#include "home/InteriorCameraController.h"
#include "home/InteriorCatController.h"
#include "home/InteriorCatManager.h"
#include "home/InteriorEditCells.h"
#include "home/InteriorUIController.h"
#include "home/RoomFixture.h"
#include "support/game/ScreenPlayer.h"
#include "ui/MenuRoot.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Mode = InteriorCameraController::CameraMode;

constexpr std::uint32_t kTable = 1001;  // every new player owns one
constexpr std::uint32_t kSofa = 1002;
constexpr std::uint32_t kStripes = 4001;  // a wall paper of cost 5

class EditByTouchTest : public tn_test::RoomTest {
protected:
    EditByTouchTest()
    {
        engine::ui::Screen::SetSize(1080, 1920);
        tn_test::LoadContentTables();
        auto network = NewPlayer();
        // Besides the starter table, the player has bought a sofa and a wall paper.
        EXPECT_TRUE(Await(network->ShopBuyInteriorRequestAsync(static_cast<int>(kSofa), 0, 600)));
        EXPECT_TRUE(Await(network->ShopBuyInteriorRequestAsync(static_cast<int>(kStripes), 0, 150)));
        Hub().SetNetwork(std::move(network));
    }
    ~EditByTouchTest() override { engine::ui::Screen::Reset(); }

    // The home screen, and from there by its button into edit mode, with
    // `grade` areas (the home request sets the grade of the fan rank first).
    void EnterEdit(int grade)
    {
        Common::LoadScene("Home", false, false);
        ASSERT_TRUE(RunUntil([&] { return Find<Home>() && Find<Home>()->IsStartSequenceDone(); }, 3000));
        Data().InteriorInfo.roomGrade = grade;
        Creator().Initialize();
        ASSERT_TRUE(player.Tap("インテリア")) << player.Describe();
        ASSERT_TRUE(RunUntil([&] {
            auto* camera = Find<InteriorCameraController>();
            return Loader().CurrentGroupName() == "Interior" && camera && camera->isEditingMode() &&
                   camera->CurrentCameraMode() == Mode::Edit && !camera->IsCameraMoving() && Hub().TouchBlockCount() == 0;
        }, 3000)) << player.Describe();
    }
    InteriorItemContentMenuItem* Cell(std::uint32_t id, ::InteriorType type)
    {
        for (auto* c : UI().Cells())
            if (c->ItemData.Id() == id && c->ItemData.InteriorType == type) return c;
        return nullptr;
    }
    static Vec2 CentreOf(engine::SceneObject& object)
    {
        return object.GetComponent<engine::ui::RectTransform>()->WorldRect().Center();
    }
    // A tap on the list's cell of that kind (0 with its type: the default paper).
    void TapCell(std::uint32_t id, ::InteriorType type = ::InteriorType::Floor)
    {
        auto* cell = Cell(id, type);
        ASSERT_NE(cell, nullptr) << id;
        player.TapAt(CentreOf(*cell->Owner()));
    }
    InteriorUserItemController* WaitForEditedItem()
    {
        RunUntil([&] { return InteriorCreator::EditingItem() && !Camera().IsCameraMoving() && Hub().TouchBlockCount() == 0; },
                 600);
        Frames(2);  // the overlaps are told after a frame
        return InteriorCreator::EditingItem();
    }
    float CameraX() { return Camera().Owner()->GetTransform().localPosition.x; }
    Vec2 ScreenOf(Vec3 world)
    {
        Vec3 s = Camera().CurrentCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    std::string Cost() { return UI().costUI->currentCost->GetText(); }
    std::uint32_t WallPaperOf(size_t area) { return Creator().AreaList().at(area)->GetWallPaperId(); }
    // The server's copies of the player's interior items: usrItemId, mstItemId, roomNo, x, y, z.
    nlohmann::json Interiors() { return nlohmann::json::parse(server.State()).at(0)["interiors"]; }
    int ServerRoomOf(std::uint32_t mstItemId)
    {
        for (auto& copy : Interiors())
            if (copy[1] == mstItemId) return copy[2];
        return -2;
    }
    // Saves the layout by the enter button and the save question's "保存する".
    void Save()
    {
        ASSERT_TRUE(player.Tap("決定")) << player.Describe();
        ASSERT_TRUE(player.Tap("保存する")) << player.Describe();
        ASSERT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Home" && Hub().TouchBlockCount() == 0; }, 1200))
            << Loader().CurrentGroupName();
    }

    tn_test::ScreenPlayer player{Eng()};
};

}  // namespace

TEST_F(EditByTouchTest, APaperGoesOnTheAreaOfItsTabAndTheCostFollows)
{
    ASSERT_NO_FATAL_FAILURE(EnterEdit(2));
    ASSERT_TRUE(player.Tap("壁"));
    ASSERT_TRUE(player.Tap("壁紙"));
    // The tab of the second area takes the camera there.
    ASSERT_TRUE(player.Tap("ルーム2"));
    ASSERT_TRUE(RunUntil([&] { return !Camera().IsCameraMoving(); }, 60));
    EXPECT_FLOAT_EQ(CameraX(), 30);
    EXPECT_EQ(Cost(), "0");

    TapCell(kStripes, ::InteriorType::WallPaper);
    EXPECT_EQ(WallPaperOf(1), kStripes);
    EXPECT_EQ(WallPaperOf(0), 0u);
    auto placed = Stock().GetPlaceItemList();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].roomNo, 1);
    EXPECT_EQ(Cost(), "5");
    EXPECT_EQ(Cell(kStripes, ::InteriorType::WallPaper)->numText->GetText(), "0");

    // None of it left: the cell takes no tap, the first area keeps its default.
    ASSERT_TRUE(player.Tap("ルーム1"));
    EXPECT_FALSE(Cell(kStripes, ::InteriorType::WallPaper)->ActionButton()->IsInteractable());
    TapCell(kStripes, ::InteriorType::WallPaper);
    EXPECT_EQ(WallPaperOf(0), 0u);
    EXPECT_EQ(Stock().GetPlaceItemList().size(), 1u);

    // The default paper on the second area: the paper goes back to the stock.
    ASSERT_TRUE(player.Tap("ルーム2"));
    TapCell(0, ::InteriorType::WallPaper);
    EXPECT_EQ(WallPaperOf(1), 0u);
    EXPECT_TRUE(Stock().GetPlaceItemList().empty());
    EXPECT_EQ(Cell(kStripes, ::InteriorType::WallPaper)->numText->GetText(), "1");
    EXPECT_EQ(Cost(), "0");
}

TEST_F(EditByTouchTest, ANewItemStandsBesideTheOnesThereAndTheStockButtonTakesItBack)
{
    ASSERT_NO_FATAL_FAILURE(EnterEdit(1));
    TapCell(kTable);
    auto* table = WaitForEditedItem();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(player.Tap("OK"));
    ASSERT_TRUE(RunUntil([&] { return !InteriorCreator::EditingItem() && !Camera().IsCameraMoving(); }, 120));

    // The camera looks where the table stands: the sofa goes next to it, still in view.
    TapCell(kSofa);
    auto* sofa = WaitForEditedItem();
    ASSERT_NE(sofa, table);
    EXPECT_FALSE(sofa->Overlaps(*table));
    EXPECT_TRUE(sofa->IsFixable());
    EXPECT_TRUE(UI().commitButton->IsInteractable());
    Vec2 seen = ScreenOf(sofa->Owner()->WorldPosition());
    EXPECT_GT(seen.x, 0);
    EXPECT_LT(seen.x, 1080);

    // "しまう" puts it back: gone from the room, counted in the stock again.
    ASSERT_TRUE(player.Tap("しまう")) << player.Describe();
    Frames(1);
    EXPECT_EQ(InteriorCreator::EditingItem(), nullptr);
    EXPECT_EQ(Creator().InteriorObjects().size(), 1u);
    EXPECT_EQ(Stock().GetPlaceItemCount(kSofa), 0);
    EXPECT_EQ(Cell(kSofa, ::InteriorType::Floor)->numText->GetText(), "1");
}

TEST_F(EditByTouchTest, TheHandleDragsTheItemAndADragFromTheMenuLeavesTheRoomAlone)
{
    ASSERT_NO_FATAL_FAILURE(EnterEdit(1));
    TapCell(kTable);
    auto* table = WaitForEditedItem();
    ASSERT_NE(table, nullptr);
    const float cameraX = CameraX();

    // The handle keeps its place on the item while the finger moves it.
    Vec2 handle = CentreOf(*UI().MovePivotUIObject());
    Vec2 before = ScreenOf(table->Owner()->WorldPosition());
    player.Drag(handle, handle + Vec2{150, 0}, 10);
    Vec2 after = ScreenOf(table->Owner()->WorldPosition());
    EXPECT_NEAR(after.x - before.x, 150, 6);
    EXPECT_GT(table->Owner()->WorldPosition().x, 1);
    EXPECT_FLOAT_EQ(CameraX(), cameraX);
    EXPECT_EQ(Camera().DraggingFingerId(), -1);

    // Swiping the stock list up into the room moves neither the room nor the item.
    ASSERT_TRUE(player.Tap("OK"));
    ASSERT_TRUE(RunUntil([&] { return !InteriorCreator::EditingItem() && !Camera().IsCameraMoving(); }, 120));
    Vec3 standing = table->Owner()->WorldPosition();
    Vec2 cell = CentreOf(*Cell(kSofa, ::InteriorType::Floor)->Owner());
    player.Drag(cell, cell + Vec2{300, 900}, 20);
    EXPECT_FLOAT_EQ(CameraX(), cameraX);
    EXPECT_EQ(table->Owner()->WorldPosition(), standing);
    // The same swipe begun on the bare floor pans the room.
    Vec2 floor{150, 1000};  // the room, left of the table and above the menu
    player.Drag(floor, floor + Vec2{300, 0}, 20);
    EXPECT_LT(CameraX(), cameraX - 1);
}

TEST_F(EditByTouchTest, LeavingEditModeRebuildsTheWalkableAreaAndBringsBackTheMenuAndTheCats)
{
    ASSERT_NO_FATAL_FAILURE(EnterEdit(1));
    EXPECT_FALSE(Camera().characterRoot->IsActiveSelf());
    EXPECT_FALSE(Hub().MenuLayerRoot()->IsMenuLayerEnabled());
    TapCell(kTable);
    auto* table = WaitForEditedItem();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(player.Tap("OK"));
    auto* surface = engine::nav::NavMeshSurface::ActiveSurfaces().at(0);
    const int version = surface->Version();
    const Vec3 centre = table->Owner()->WorldPosition();

    ASSERT_NO_FATAL_FAILURE(Save());
    EXPECT_GT(surface->Version(), version);
    // The table stands in the way now: the nearest walkable point lies off its middle.
    auto nearest = surface->SamplePosition(centre, 100);
    ASSERT_TRUE(nearest);
    EXPECT_GT(std::abs(nearest->position.x - centre.x) + std::abs(nearest->position.z - centre.z), 1);
    EXPECT_TRUE(Camera().characterRoot->IsActiveSelf());
    ASSERT_FALSE(Roster().Cats().empty());
    for (auto* cat : Roster().Cats()) EXPECT_TRUE(cat->Owner()->IsActiveInHierarchy());
    EXPECT_TRUE(Hub().MenuLayerRoot()->IsMenuLayerEnabled());
    EXPECT_FALSE(UI().PlaceMenuRoot()->IsActiveSelf());
    EXPECT_EQ(Camera().CurrentCameraMode(), Mode::Normal);
}

TEST_F(EditByTouchTest, AnItemPlacedOnceIsNoLongerMarkedNewAfterItWentBackToTheStock)
{
    // Placed by one save and put back by the next.
    auto* network = Hub().Network();
    auto list = Await(network->ItemListInteriorsRequestAsync());
    ASSERT_TRUE(list);
    int table = 0;
    for (auto& item : list->param.itemList)
        if (item.mstItemId == kTable) table = item.usrItemId;
    ASSERT_TRUE(Await(network->RoomSettingRequestAsync({{table, 0, engine::Vec3(2, 0, 4)}})));
    ASSERT_TRUE(Await(network->RoomSettingRequestAsync(std::vector<TN::Network::RoomSettingRequestBody::Item>{})));

    ASSERT_NO_FATAL_FAILURE(EnterEdit(1));
    EXPECT_EQ(Stock().GetPlaceItemCount(kTable), 0);
    EXPECT_FALSE(Cell(kTable, ::InteriorType::Floor)->IsNoticeIconEnabled());
    EXPECT_TRUE(Cell(kSofa, ::InteriorType::Floor)->IsNoticeIconEnabled());  // never placed
}

TEST_F(EditByTouchTest, APaperOnTheFifthAreaOfTheHighestRanksIsSavedAndNoFurther)
{
    // The fan-rank table gives five areas from rank 20 on.
    ASSERT_NO_FATAL_FAILURE(EnterEdit(5));
    ASSERT_TRUE(player.Tap("壁"));
    ASSERT_TRUE(player.Tap("壁紙"));
    ASSERT_TRUE(player.Tap("ルーム5")) << player.Describe();
    TapCell(kStripes, ::InteriorType::WallPaper);
    EXPECT_EQ(WallPaperOf(4), kStripes);
    ASSERT_NO_FATAL_FAILURE(Save());
    EXPECT_EQ(ServerRoomOf(kStripes), 4);

    // An area past the table's is refused (and ends in the title).
    int stripes = 0;
    for (auto& copy : Interiors())
        if (copy[1] == kStripes) stripes = copy[0];
    auto refused = Await(Hub().Network()->RoomSettingRequestAsync({{stripes, 5, engine::Vec3()}}));
    EXPECT_FALSE(refused && refused->sceneCode == TN::Network::SceneResultCode::Success);
    EXPECT_EQ(ServerRoomOf(kStripes), 4);
}
