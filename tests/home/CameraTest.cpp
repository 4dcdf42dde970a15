// The room camera: its limits along the row of areas, pan, edge scroll and
// pinch as numbers, the camera mode of the edited item, dragging an item
// across areas, the idle focus on a cat, placing a new item, and the switch
// into edit mode.

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/nav/Physics.h"
#include "engine/scene/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "frame/SceneGroupLoader.h"
#include "home/InteriorAreaController.h"
#include "home/InteriorCatController.h"
#include "home/InteriorCameraController.h"
#include "home/InteriorCatManager.h"
#include "home/InteriorRandom.h"
#include "home/InteriorUIController.h"
#include "home/RoomFixture.h"
#include "ui/TabButtons.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Mode = InteriorCameraController::CameraMode;
using tn_test::Row;

// Fixes the screen size and four item rows of different types before a test loads its room; the
// pixel numbers below rest on that size. A test calls LoadRoom, waits for SettleRoom and, where
// the camera must be at rest, for SettleCamera. The screen size is shared state, so the destructor
// resets it.
class CameraTest : public tn_test::RoomTest {
protected:
    CameraTest()
    {
        engine::ui::Screen::SetSize(1080, 1920);
        tn_test::SetInteriorRows({Row(1001, "itr1001a", InteriorType::Floor), Row(3001, "itr3001a", InteriorType::Rug),
                                  Row(2001, "itr2001a", InteriorType::Wall), Row(5001, "itr5001a", InteriorType::Ceiling)});
    }
    ~CameraTest() override { engine::ui::Screen::Reset(); }

    float X() { return Camera().Owner()->GetTransform().localPosition.x; }
    // Writes the transform directly, without the limits that the camera's own movement keeps.
    void SetX(float x) { Camera().Owner()->GetTransform().localPosition.x = x; }
    // A moved touch made by hand for calling the camera's handler directly. Start and position are
    // the same, so the movement is in delta alone.
    static engine::input::Touch Finger(Vec2 at, Vec2 delta = {}, int id = 0)
    {
        engine::input::Touch t;
        t.fingerId = id;
        t.phase = engine::input::TouchPhase::Moved;
        t.startPosition = at;
        t.position = at;
        t.delta = delta;
        return t;
    }
    // The screen point of a world point.
    Vec2 Screen(Vec3 world)
    {
        // Holds for where the camera stands at the moment of the call. After a camera move the
        // point has to be worked out again.
        Vec3 s = Camera().CurrentCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // After a successful wait one more frame is run, and the comma operator then makes the result
    // true. When the wait fails, the extra frame is skipped and the result is false.
    bool SettleCamera() { return RunUntil([&] { return !Camera().IsCameraMoving(); }, 60) && (Frames(1), true); }
};

}  // namespace

TEST_F(CameraTest, LimitsPanEdgeScrollAndTheGapsBetweenAreas)
{
    LoadRoom(3);
    ASSERT_TRUE(SettleRoom());
    EXPECT_EQ(Camera().minX, -13);
    EXPECT_EQ(Camera().maxX, 73);
    Camera().SetAreaNum(1);
    // Each further area adds 30 to the right limit: 13 for one area, 13 + 2 * 30 = 73 for three.
    // The left limit does not depend on the number.
    EXPECT_EQ(Camera().maxX, 13);
    Camera().SetAreaNum(3);

    // Pan: the finger's movement over a whole tenth of the width (at least 1).
    struct Pan {
        int width;
        float delta, from, to;
    };
    // A width of 1080 gives a step of 108 pixels, so a finger moving 108 to the right takes the
    // camera 1 to the left. A width of 1085 is cut to the same 108. A width of 9 would give 0 and
    // is raised to 1, so 5 pixels move it by 5. The last row would reach -13.5 and stops at the
    // limit of -13.
    const Pan pans[] = {{1080, 108, 0, -1}, {1085, 108, 0, -1}, {1080, -216, 0, 2}, {9, 5, 0, -5}, {1080, 108, -12.5f, -13}};
    for (const Pan& p : pans) {
        engine::ui::Screen::SetSize(p.width, 1920);
        SetX(p.from);
        Camera().Touch_onFingerMove(Finger({500, 900}, {p.delta, 0}));
        EXPECT_NEAR(X(), p.to, 1e-4f) << p.width << " " << p.delta;
    }
    // The area tab follows the camera without raising its event.
    Camera().ClampCameraX(50);
    // Area middles are 30 apart, at 0, 30 and 60, so x 50 is nearest to the third area, index 2.
    EXPECT_EQ(UI().AreaTabButtonGroup()->CurrentTabIndex(), 2);

    // Edge scroll while an item is dragged: 0.001 per pixel of depth in the band of a fifth of the width.
    engine::ui::Screen::SetSize(1000, 1920);
    auto* table = Place(1001, 1, {30, 0, 4});
    Creator().SelectEditingItem(table);
    ASSERT_TRUE(SettleCamera());  // a drag waits for the camera's move
    // The same id as Finger's default. With it set, the handler scrolls at the edges for the
    // dragged item.
    Camera().SetDraggingFingerId(0);
    // At a width of 1000 the bands are 200 pixels wide. A finger at 150 is 50 deep in the left one
    // and gives -0.05, one at 900 is 100 deep in the right one and gives 0.1, and one at 500 is in
    // neither.
    const std::pair<float, float> edges[] = {{150, -0.05f}, {500, 0}, {900, 0.1f}};
    for (auto [x, moved] : edges) {
        // Put back for each row, so that the movements do not add up.
        SetX(30);
        Camera().Touch_onFingerMove(Finger({x, 900}));
        EXPECT_NEAR(X() - 30, moved, 1e-4f) << x;
    }

    // The values fit ranges of 13 on either side of the area middles. Between 13 and 17, and
    // between 43 and 47, the camera is between two areas; 47 itself already belongs to the third.
    // Left of the first area there is no gap, so -14 gives false.
    const std::pair<float, bool> gaps[] = {{-14, false}, {12, false}, {13.5f, true}, {44, true}, {47, false}};
    for (auto [x, between] : gaps) EXPECT_EQ(InteriorCameraController::IsAreaBetweenX(x), between) << x;
}

TEST_F(CameraTest, PinchZoomsAlongThePivotsForwardAxis)
{
    LoadRoom(1);
    ASSERT_TRUE(SettleRoom());
    ASSERT_TRUE(SettleCamera());
    auto& input = Eng().GetInput();
    float startZ = Camera().Owner()->GetTransform().localPosition.z;
    // Both fingers go down before the same frame, so the pinch starts from their full distance of
    // 500.
    input.QueueTouchDown(0, {290, 900});
    input.QueueTouchDown(1, {790, 900});  // 500 apart
    Frames(1);
    EXPECT_FLOAT_EQ(Camera().zOffsetRate, 0.5f);
    input.QueueTouchMove(0, {240, 900});
    input.QueueTouchMove(1, {640, 900});  // 400 apart: (160000 - 250000) / 1000000
    Frames(1);
    // The start rate of 0.5 plus -90000 / 1000000 makes 0.41.
    EXPECT_NEAR(Camera().zOffsetRate, 0.41f, 1e-5f);
    EXPECT_LT(Camera().Owner()->GetTransform().localPosition.z, startZ);  // backwards along the pivot's forward axis
    input.QueueTouchMove(0, {40, 900});
    input.QueueTouchMove(1, {1040, 900});  // 1000 apart: +0.75, clamped to 1
    Frames(1);
    // Against the starting distance the sum would be 0.5 + 0.75 = 1.25.
    EXPECT_FLOAT_EQ(Camera().zOffsetRate, 1);
    input.QueueTouchUp(0, {40, 900});
    input.QueueTouchUp(1, {1040, 900});
    Frames(2);
    EXPECT_FLOAT_EQ(Camera().zOffsetRate, 1);  // it stays
}

TEST_F(CameraTest, TheEditedItemsTypeChoosesTheCameraModeAndTheSurfaces)
{
    LoadRoom(1);
    ASSERT_TRUE(SettleRoom());
    auto& area = *Creator().AreaList()[0];
    struct Case {
        std::uint32_t id;
        Mode mode;
        bool floor, wall, ceil;
    };
    // The flags stand for floor, wall and ceiling. A rug behaves like a floor item, a wall item
    // keeps all three surfaces on, and a ceiling item is the one that switches the floor off.
    const Case cases[] = {{1001, Mode::EditFloor, true, true, false}, {3001, Mode::EditFloor, true, true, false},
                          {2001, Mode::EditWall, true, true, true},   {5001, Mode::EditCeil, false, true, true}};
    int usr = 1;
    for (const Case& c : cases) {
        // Each item gets its own user item id through usr++. The earlier ones stay in the room, so
        // every selection after the first goes straight from one edited item to the next.
        auto* item = Place(c.id, usr++, {0, 0, 4});
        Creator().SelectEditingItem(item);
        ASSERT_TRUE(SettleCamera());
        EXPECT_EQ(Camera().CurrentCameraMode(), c.mode) << c.id;
        EXPECT_EQ(area.floorCollider->IsEnabled(), c.floor) << c.id;
        EXPECT_EQ(area.wallCollider->IsEnabled(), c.wall) << c.id;
        EXPECT_EQ(area.ceilCollider->IsEnabled(), c.ceil) << c.id;
        // The move ends exactly on the mode's pivot, at the camera's own x.
        auto* pivot = Camera().GetTransformFromCameraMode(c.mode);
        // The target includes the current zoom offset. Height and depth are compared without
        // tolerance, so the move has to end on the target itself and not just near it.
        Vec3 target = Camera().GetLocalPosWithZOffset(*pivot);
        Vec3 at = Camera().Owner()->GetTransform().localPosition;
        EXPECT_EQ(at.y, target.y);
        EXPECT_EQ(at.z, target.z);
    }
    // Selecting nothing ends the editing of the item and takes the camera back to the general edit
    // mode.
    Creator().SelectEditingItem(nullptr);
    ASSERT_TRUE(SettleCamera());
    EXPECT_EQ(Camera().CurrentCameraMode(), Mode::Edit);
}

TEST_F(CameraTest, DraggingAnItemAcrossAPartitionMovesItIntoTheNextArea)
{
    // Set before the switch into edit mode, which asks the server for the stock list.
    Hub().SetNetwork(NewPlayer());
    LoadRoom(2);
    ASSERT_TRUE(SettleRoom());
    // Called by hand in place of a real scene change, to bring the room into edit mode.
    Camera().SceneGroupLoader_Completed("Home", "Interior");
    ASSERT_TRUE(RunUntil([&] {
        return Camera().CurrentCameraMode() == Mode::Edit && !Camera().IsCameraMoving() && Hub().TouchBlockCount() == 0;
    }, 600));
    auto* table = Place(1001, 1, {8, 0, 4});
    ASSERT_TRUE(SettleCamera());
    // Moves the camera close to the table before its screen point is worked out below.
    SetX(9);
    auto& input = Eng().GetInput();
    // Aims at 0.7 above the floor, at the table's body and not at the floor under it.
    Vec2 at = Screen({8, 0.7f, 4});
    // A touch lower down would land on the menu instead of the table, so the test stops here if
    // the view has changed that much.
    ASSERT_GT(at.y, 760);  // above the place menu
    input.QueueTouchDown(0, at);
    Frames(1);
    EXPECT_EQ(InteriorCreator::EditingItem(), table);
    EXPECT_EQ(Camera().DraggingFingerId(), 0);
    // Touching the table selected it, which moves the camera; the drag has to wait until that is
    // over.
    ASSERT_TRUE(SettleCamera());
    // Over the partition at x 15 into area 1: the item is kept inside area 1.
    input.QueueTouchMove(0, Screen({16, 0, 4}));
    Frames(2);
    Vec3 p = table->Owner()->GetTransform().localPosition;
    EXPECT_NEAR(p.x, 17.5f, 1e-3f);  // area 1's left limit plus half the table
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(Creator().GetAreaIndexFromPosX(p.x), 1);
    input.QueueTouchUp(0, Screen({16, 0, 4}));
    Frames(1);
    // With -1 no finger is dragging, so the next movement is free to pan again.
    EXPECT_EQ(Camera().DraggingFingerId(), -1);
}

TEST_F(CameraTest, AfterThirtySecondsWithoutATouchTheCameraFollowsACat)
{
    LoadRoom(1, {"InteriorCat/cat_tove"});
    ASSERT_TRUE(SettleRoom());
    // The timer starts at 0: the first frame chose, before there was any cat.
    ASSERT_TRUE(RunUntil([&] { return Roster().IsReady(); }, 120));
    EXPECT_EQ(Camera().FocusTarget(), nullptr);
    // Below 0 because the time ran out while the room had no cat to choose.
    EXPECT_LT(Camera().FocusTimer(), 0);
    auto& input = Eng().GetInput();
    input.QueueTouchDown(0, {500, 900});
    Frames(1);
    EXPECT_EQ(Camera().FocusTarget(), nullptr);
    EXPECT_FLOAT_EQ(Camera().FocusTimer(), 30);
    // A finger that rests without moving still counts as a touch and holds off the focus.
    Frames(60);  // the finger stays down
    EXPECT_EQ(Camera().FocusTarget(), nullptr);
    input.QueueTouchUp(0, {500, 900});
    Frames(1);
    // 29.5 seconds stay just short of the 30 set by the touch; the further second passes them.
    Eng().RunFor(29.5);
    EXPECT_EQ(Camera().FocusTarget(), nullptr);
    Eng().RunFor(1);
    ASSERT_NE(Camera().FocusTarget(), nullptr);
    Frames(1);
    // The camera takes the cat's x, held within the limits of a room with one area.
    EXPECT_NEAR(X(), std::clamp(Camera().FocusTarget()->Owner()->WorldPosition().x, -13.0f, 13.0f), 1e-4f);
}

TEST_F(CameraTest, PlacingPutsTheNextStockedInstanceWhereTheCameraLooks)
{
    LoadRoom(1);
    ASSERT_TRUE(SettleRoom());
    ASSERT_TRUE(SettleCamera());
    Own(1001, 7);
    Own(1001, 8, -1, true);
    auto place = Camera().PlaceItem(1001);
    ASSERT_TRUE(RunUntil([&] { return place.IsDone(); }, 60));
    auto objects = Creator().InteriorObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->PlaceItemInfo().usrItemId, 7);  // never placed before: first
    EXPECT_EQ(InteriorCreator::EditingItem(), objects[0]);
    // Works out the expected spot independently, with a ray from the camera along its view. The
    // item's x must agree with the hit within 0.01, and its height must be exactly that of the
    // floor.
    auto hit = engine::nav::Physics::Raycast({Camera().Owner()->WorldPosition(), Camera().CurrentCamera()->Forward()}, 100,
                                             1 << 8);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(objects[0]->Owner()->WorldPosition().x, hit->point.x, 1e-2f);
    EXPECT_EQ(objects[0]->Owner()->WorldPosition().y, 0);
    EXPECT_EQ(Stock().GetPlaceItemCount(1001), 1);
    // Touches blocked during the placing must be released by its end.
    EXPECT_EQ(Hub().TouchBlockCount(), 0);

    // Looking at nothing, the item still lands inside its area by its type: a
    // clock on the wall, beside the table that stands against it.
    ASSERT_TRUE(SettleCamera());
    Camera().Owner()->GetTransform().localRotation = engine::Quat::Euler({0, 180, 0});
    Own(2001, 9);
    auto missed = Camera().PlaceItem(2001);
    ASSERT_TRUE(RunUntil([&] { return missed.IsDone(); }, 60));
    // The item placed last is at the end of the list.
    auto* clock = Creator().InteriorObjects().back();
    Vec3 p = clock->Owner()->WorldPosition();
    EXPECT_EQ(p.y, 0.75f);
    EXPECT_EQ(p.z, 11.2f);
    EXPECT_FALSE(clock->Overlaps(*objects[0]));
    // Nothing left in stock: nothing happens.
    auto none = Camera().PlaceItem(2001);
    // The single 2001 already stands in the room, so the task ends without adding a third object.
    ASSERT_TRUE(RunUntil([&] { return none.IsDone(); }, 60));
    EXPECT_EQ(Creator().InteriorObjects().size(), 2u);
}

TEST_F(CameraTest, AnItemWhoseAssetDoesNotLoadIsNotPlaced)
{
    LoadRoom(1);
    ASSERT_TRUE(SettleRoom());
    // Copies the current rows and adds one, because setting the rows replaces the whole list.
    auto rows = *InteriorItemMaster::Instance().Items;
    rows.push_back(Row(1999, "itr1999z", InteriorType::Floor));
    tn_test::SetInteriorRows(rows);
    Own(1999, 3);
    auto place = Camera().PlaceItem(1999);
    ASSERT_TRUE(RunUntil([&] { return place.IsDone(); }, 120));
    // One more frame before looking, so that an object given up by the failed placing has gone.
    Frames(1);
    // The failure must leave no trace: no object in the room, no placed count, no controller left
    // behind and no touch block.
    EXPECT_TRUE(Creator().InteriorObjects().empty());
    EXPECT_EQ(Stock().GetPlaceItemCount(1999), 0);
    EXPECT_EQ(Find<InteriorUserItemController>(), nullptr);
    EXPECT_EQ(Hub().TouchBlockCount(), 0);
}

TEST_F(CameraTest, EnteringEditModeSwitchesTheRoomOnce)
{
    // The switch needs the network for its stock list, so this precedes the calls below.
    Hub().SetNetwork(NewPlayer());
    LoadRoom(1, {"InteriorCat/cat_tove"});
    ASSERT_TRUE(SettleRoom());
    int changes = 0;
    Camera().OnBeginEditingModeChanged.Add([&](bool) { ++changes; });
    Camera().SceneGroupLoader_Completed("Home", "Interior");
    Camera().SceneGroupLoader_Completed("Interior", "Interior");  // again: no second change
    // Waits for the touch block as well, since the change is announced while the switch may still
    // be under way.
    ASSERT_TRUE(RunUntil([&] { return changes == 1 && Hub().TouchBlockCount() == 0; }, 600));
    EXPECT_TRUE(Camera().isEditingMode());
    EXPECT_FALSE(Camera().characterRoot->IsActiveSelf());
    EXPECT_TRUE(UI().PlaceMenuRoot()->IsActiveSelf());
    ASSERT_TRUE(SettleCamera());
    EXPECT_EQ(Camera().CurrentCameraMode(), Mode::Edit);
    // Thirty further frames give a late second change time to show itself.
    Frames(30);
    EXPECT_EQ(changes, 1);
}

TEST_F(CameraTest, AFailedStockListLeavesTheRoomAsItWasAndGoesToTheTitle)
{
    Hub().SetNetwork(NewPlayer());
    LoadRoom(1);
    ASSERT_TRUE(SettleRoom());
    int changes = 0;
    Camera().OnBeginEditingModeChanged.Add([&](bool) { ++changes; });
    // Set after the room has loaded and before the switch begins, so it is the switch's request
    // for the stock list that fails.
    server.Fault(R"({"path":"item/interiors/list","kind":"code","code":503,"message":"x"})");
    Camera().SceneGroupLoader_Completed("Home", "Interior");
    // Both halves are needed: before the error window appears the open count is 0 as well. The
    // list of shown windows tells that it came, the count that it has been closed again.
    ASSERT_TRUE(RunUntil([&] { return !windows.shown.empty() && windows.OpenCount() == 0; }, 600));
    Frames(2);
    // The event stays silent, the characters stay visible and the place menu stays hidden, so the
    // room is changed after the list has arrived and not before.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Camera().characterRoot->IsActiveSelf());
    EXPECT_FALSE(UI().PlaceMenuRoot()->IsActiveSelf());
    // The way back to the title begins with the group Logo, and that is the group waited for.
    EXPECT_TRUE(RunUntil([&] { return Loader().CurrentGroupName() == "Logo"; }, 600));
}
