// The room builder with its areas and partitions: the geometry of a grade,
// the area index of a position, the cost against the limit, the edit
// operations on objects and papers, and the cancel that restores the layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/nav/NavMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Camera.h"
#include "home/InteriorAreaController.h"
#include "home/InteriorCameraController.h"
#include "home/InteriorCatManager.h"
#include "home/InteriorUIController.h"
#include "home/RoomFixture.h"
#include "support/game/Screenshots.h"
#include "ui/TabButtons.h"

namespace {

using tn_test::Row;

class RoomBuilderTest : public tn_test::RoomTest {
protected:
    RoomBuilderTest()
    {
        tn_test::SetInteriorRows({Row(1001, "itr1001a", InteriorType::Floor, 3), Row(1002, "itr1002a", InteriorType::Floor, 3),
                                  Row(3001, "itr3001a", InteriorType::Rug, 1), Row(4001, "itr4001a", InteriorType::WallPaper, 2),
                                  Row(4002, "itr4002a", InteriorType::WallPaper, 2), Row(8001, "itr8001a", InteriorType::FloorPaper, 2)});
    }

    std::vector<float> AreaXs()
    {
        std::vector<float> xs;
        for (auto& a : Creator().AreaList()) xs.push_back(a->Owner()->GetTransform().localPosition.x);
        return xs;
    }
    std::vector<float> PartitionXs()
    {
        std::vector<float> xs;
        for (auto& p : Creator().PartitionList()) xs.push_back(p->Owner()->GetTransform().localPosition.x);
        return xs;
    }
    static std::string TextureOf(engine::render::MeshRenderer* r, size_t slot = 0)
    {
        auto* m = r ? r->SharedMaterial(slot) : nullptr;
        return m && m->mainTexture ? m->mainTexture->Name() : "";
    }
    InteriorAreaController& Area(size_t i) { return *Creator().AreaList().at(i); }
    InteriorPartitionController& Partition(size_t i) { return *Creator().PartitionList().at(i); }
};

}  // namespace

TEST_F(RoomBuilderTest, TheGradeGivesTheAreasPartitionsTabsAndWalkingVolume)
{
    struct Case {
        int grade;
        std::vector<float> areas, partitions;
        std::vector<bool> inner;
        float volumeWidth, volumeCentre;
    };
    const Case cases[] = {
        {0, {}, {}, {}, 30, 0},
        {1, {0}, {-15, 15}, {false, false}, 30, 0},
        {3, {0, 30, 60}, {-15, 15, 45, 75}, {false, true, true, false}, 90, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        UnloadRoom();
        LoadRoom(c.grade);
        std::vector<int> reported;
        int listener = Creator().OnAreaSizeChanged.Add([&](int n) { reported.push_back(n); });
        ASSERT_TRUE(SettleRoom());
        EXPECT_EQ(AreaXs(), c.areas);
        EXPECT_EQ(PartitionXs(), c.partitions);
        for (size_t i = 0; i < c.inner.size(); ++i) EXPECT_EQ(Partition(i).IsInnerWall(), c.inner[i]) << i;
        EXPECT_EQ(reported, std::vector<int>{c.grade});
        EXPECT_EQ(UI().AreaTabButtonGroup()->TabButtons().size(), static_cast<size_t>(std::max(1, c.grade)));
        auto* surface = Creator().navMeshSurface.Get();
        EXPECT_FLOAT_EQ(surface->size.x, c.volumeWidth);
        EXPECT_FLOAT_EQ(surface->center.x, c.volumeCentre);
        Creator().OnAreaSizeChanged.Remove(listener);
    }

    // A higher grade later adds exactly the missing area and keeps the objects.
    auto* table = Place(1001, 1, {30, 0, 4});
    Data().InteriorInfo.roomGrade = 4;
    Creator().Initialize();
    EXPECT_EQ(AreaXs(), (std::vector<float>{0, 30, 60, 90}));
    EXPECT_EQ(PartitionXs().back(), 105);
    EXPECT_TRUE(Partition(3).IsInnerWall());
    EXPECT_EQ(Creator().InteriorObjects(), std::vector<InteriorUserItemController*>{table});
    // A lower grade removes nothing.
    Data().InteriorInfo.roomGrade = 2;
    Creator().Initialize();
    EXPECT_EQ(AreaXs().size(), 4u);
}

TEST_F(RoomBuilderTest, AreaIndexOfAPositionAndCostAgainstTheLimit)
{
    LoadRoom(3);
    ASSERT_TRUE(SettleRoom());
    const std::pair<float, int> xs[] = {{-50, 0}, {-20, 0}, {14.9f, 0}, {15, 1}, {44.9f, 1}, {45, 2}, {200, 2}};
    for (auto [x, index] : xs) EXPECT_EQ(Creator().GetAreaIndexFromPosX(x), index) << x;

    Place(1001, 1, {0, 0, 4});
    Place(1002, 2, {30, 0, 4});
    Own(4001, 3);
    std::uint32_t old = 0;
    ASSERT_TRUE(Creator().ReplaceWallPaper(InteriorCreator::PlacedItem{4001, 3, 1, 0, 0, 0}, 1, old));
    EXPECT_EQ(InteriorCreator::GetUserItemTotalCost(), 8);  // the paper counts, the default papers do not
    InteriorCreator::SetCost(7);
    EXPECT_TRUE(InteriorCreator::IsCostOver());
    InteriorCreator::SetCost(8);
    EXPECT_FALSE(InteriorCreator::IsCostOver());
}

TEST_F(RoomBuilderTest, OneAreaGivesIndexZeroEverywhere)
{
    LoadRoom(1);
    ASSERT_TRUE(SettleRoom());
    for (float x : {-50.0f, 15.0f, 200.0f}) EXPECT_EQ(Creator().GetAreaIndexFromPosX(x), 0);
}

TEST_F(RoomBuilderTest, ASaveCheckCommitsTheObjectsBeforeTheFirstOverlap)
{
    LoadRoom(2);
    ASSERT_TRUE(SettleRoom());
    auto* a = Place(1001, 1, {-8, 0, 4});
    auto* b = Place(1002, 2, {8, 0, 4});
    auto* c = Place(1001, 3, {38, 0, 4});
    // An object not yet committed stands on b.
    auto* d = Creator().CreateInteriorObject({1002, 4, -1, 8.5f, 0, 4});
    ASSERT_TRUE(RunUntil([&] { return d->IsReady(); }, 30));
    Frames(1);
    ASSERT_FALSE(b->IsFixable());
    a->Owner()->GetTransform().localPosition = {-9, 0, 4};
    c->Owner()->GetTransform().localPosition = {39, 0, 4};
    EXPECT_FALSE(Creator().IsAllItemFixed());
    auto placed = Stock().GetPlaceItemList();
    auto at = [&](int usr) {
        for (auto& p : placed)
            if (p.usrItemId == usr) return p.posX;
        return 1e9f;
    };
    EXPECT_EQ(at(1), -9);  // committed at its new place
    EXPECT_EQ(at(3), 38);  // never reached
    // Once the other goes back to stock, everything is fixed.
    Creator().Stock(d);
    Frames(2);
    EXPECT_TRUE(Creator().IsAllItemFixed());
    placed = Stock().GetPlaceItemList();
    EXPECT_EQ(at(3), 39);
}

TEST_F(RoomBuilderTest, WallPaperGoesOnTheAreaAndBothPartitionsBesideIt)
{
    Own(4001, 50, 1, true);
    Stock().PlaceItem({4001, 50, 1, 0, 0, 0});
    LoadRoom(3);
    ASSERT_TRUE(SettleRoom());
    Frames(3);
    EXPECT_EQ(Area(1).GetWallPaperId(), 4001u);
    EXPECT_EQ(TextureOf(Area(1).wallRenderer.Get()), "itr4001a");
    EXPECT_EQ(TextureOf(Area(0).wallRenderer.Get()), "itr4000a");  // the default
    EXPECT_EQ(Partition(1).WallPaperId(1), 4001u);
    EXPECT_EQ(Partition(2).WallPaperId(0), 4001u);

    Own(4002, 51);
    std::uint32_t old = 0;
    ASSERT_TRUE(Creator().ReplaceWallPaper(InteriorCreator::PlacedItem{4002, 51, 1, 0, 0, 0}, 1, old));
    EXPECT_EQ(old, 4001u);
    auto kind = Stock().TryGetItem(4001).second;
    EXPECT_EQ(kind->GetPlaceItemCount(), 0);
    EXPECT_EQ(kind->responseInteriorItemList[0].roomNo, -1);  // back in stock
    Frames(3);
    for (auto* r : {Partition(1).inMeshRenderer.Get(), Partition(1).outMeshRenderer.Get()})
        EXPECT_EQ(TextureOf(r, 1), "itr4002a");  // both models carry it: an inner wall keeps it
    EXPECT_EQ(TextureOf(Partition(2).inMeshRenderer.Get(), 0), "itr4002a");
    EXPECT_EQ(TextureOf(Area(1).wallRenderer.Get()), "itr4002a");

    // Nothing changes for the same paper again, nor for the default on a default wall.
    EXPECT_FALSE(Creator().ReplaceWallPaper(InteriorCreator::PlacedItem{4002, 51, 1, 0, 0, 0}, 1, old));
    EXPECT_FALSE(Creator().ReplaceWallPaper(std::nullopt, 0, old));
    EXPECT_FALSE(Creator().ReplaceFloorPaper(std::nullopt, 7, old));  // no such area
}

// A partition between two papered areas shows each area's paper on the side
// that faces it, as drawn: from each area its face has the hue of that area's
// own back wall.
TEST_F(RoomBuilderTest, APartitionShowsEachAreasPaperOnItsOwnSide)
{
    Own(4001, 50, 1, true);
    Stock().PlaceItem({4001, 50, 1, 0, 0, 0});
    LoadRoom(2);
    ASSERT_TRUE(SettleRoom());
    Frames(3);
    ASSERT_TRUE(Partition(1).IsInnerWall());  // x 15, 0.6 wide, z 5.2 to 11.2

    tn_test::Screenshots shots{std::filesystem::path(TN_BINARY_DIR) / "test-output" / "home"};
    auto* lens = Camera().GetComponent<engine::Camera>();
    ASSERT_NE(lens, nullptr);
    // The colour at a point of the room as drawn, brought to its largest channel.
    struct Hue {
        float r, g, b;
    };
    auto hueAt = [&](const engine::render::Picture& p, engine::Vec3 world) {
        engine::Vec3 s = lens->WorldToScreenPoint(world);
        uint32_t c = p.At(static_cast<int>(s.x), p.height - 1 - static_cast<int>(s.y));
        float r = static_cast<float>(c >> 24), g = static_cast<float>((c >> 16) & 0xff), b = static_cast<float>((c >> 8) & 0xff);
        float top = std::max({r, g, b, 1.0f});
        return Hue{r / top, g / top, b / top};
    };
    auto same = [](Hue a, Hue b) {
        return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
    };
    // A camera in each area, turned towards the partition's side and a part
    // of the area's back wall beside it.
    struct View {
        const char* name;
        engine::Vec3 camera, face, wall;
    };
    const View views[] = {{"Partition-FromArea0", {8, 7, -4}, {14.7f, 7, 8.2f}, {12.5f, 7, 11.2f}},
                          {"Partition-FromArea1", {22, 7, -4}, {15.3f, 7, 8.2f}, {17.5f, 7, 11.2f}}};
    std::vector<Hue> walls;
    for (const View& v : views) {
        auto& camera = lens->Owner()->GetTransform();
        camera.localPosition = v.camera;
        engine::Vec3 ahead = (v.face + v.wall) * 0.5f - v.camera;
        camera.localRotation = engine::Quat::Euler({0, std::atan2(ahead.x, ahead.z) * 180 / 3.14159265f, 0});
        auto picture = shots.Take(v.name);
        Hue face = hueAt(picture, v.face);
        Hue wall = hueAt(picture, v.wall);
        EXPECT_TRUE(same(face, wall)) << v.name << ": face " << face.r << " " << face.g << " " << face.b << ", wall "
                                      << wall.r << " " << wall.g << " " << wall.b;
        walls.push_back(wall);
    }
    EXPECT_FALSE(same(walls[0], walls[1])) << "the two papers look alike";
}

TEST_F(RoomBuilderTest, OfTwoQuickPaperChangesTheSecondShows)
{
    LoadRoom(1);
    ASSERT_TRUE(SettleRoom());
    Frames(3);
    Own(8001, 1);
    auto& area = Area(0);
    area.ReplaceFloorPaper(InteriorCreator::PlacedItem{8001, 1, 0, 0, 0, 0});
    area.ReplaceFloorPaper(std::nullopt);
    Frames(4);
    EXPECT_EQ(TextureOf(area.floorRenderer.Get()), "itr8000a");
    EXPECT_EQ(area.GetFloorPaperId(), 0u);
    // Colliders: without the ceiling, a ray passes it.
    area.SetColliderEnabled(true, true, false);
    EXPECT_FALSE(area.ceilCollider->IsEnabled());
    EXPECT_TRUE(area.floorCollider->IsEnabled());
}

TEST_F(RoomBuilderTest, CancelRestoresTheLayoutExactly)
{
    Own(8001, 30, 0, true);
    Stock().PlaceItem({8001, 30, 0, 0, 0, 0});
    LoadRoom(2);
    ASSERT_TRUE(SettleRoom());
    auto* a = Place(1001, 1, {-8, 0, 4});
    Place(1002, 2, {8, 0, 4});
    Own(4001, 3);
    Own(3001, 4);
    Creator().SaveBeforeEditing();
    UserStockInteriorItemInfo snapshot(Stock());
    EXPECT_FALSE(Creator().IsDirty());

    // Move, stock, add, change and remove papers.
    a->Owner()->GetTransform().localPosition = {-5, 0, 2};
    Creator().Commit(a);
    Creator().Stock(Creator().InteriorObjects()[1]);
    Place(3001, 4, {38, 0, 4});
    std::uint32_t old = 0;
    ASSERT_TRUE(Creator().ReplaceWallPaper(InteriorCreator::PlacedItem{4001, 3, 1, 0, 0, 0}, 1, old));
    ASSERT_TRUE(Creator().ReplaceFloorPaper(std::nullopt, 0, old));
    EXPECT_TRUE(Creator().IsDirty());

    Creator().LoadBeforeEditing();
    EXPECT_TRUE(Stock() == snapshot);
    ASSERT_TRUE(SettleRoom());
    Frames(3);
    auto objects = Creator().InteriorObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->Owner()->WorldPosition(), (engine::Vec3{-8, 0, 4}));
    EXPECT_EQ(objects[1]->Owner()->WorldPosition(), (engine::Vec3{8, 0, 4}));
    EXPECT_EQ(Area(0).GetFloorPaperId(), 8001u);
    EXPECT_EQ(TextureOf(Area(0).floorRenderer.Get()), "itr8001a");
    EXPECT_EQ(Area(1).GetWallPaperId(), 0u);
    EXPECT_TRUE(Stock() == snapshot);  // rebuilding the papers changed nothing of the inventory
}

TEST_F(RoomBuilderTest, AnObjectThatDoesNotLoadStillLetsTheRoomAndItsCatsGoOn)
{
    LoadRoom(1, {"InteriorCat/cat_tove", "InteriorCat/cat_orla"});
    // A row the room has no asset for (the table came after the room's assets).
    auto rows = *InteriorItemMaster::Instance().Items;
    rows.push_back(Row(1999, "itr1999z", InteriorType::Floor, 1));
    tn_test::SetInteriorRows(rows);
    Own(1999, 9, 0, true);
    Stock().PlaceItem({1999, 9, 0, 3, 0, 3});
    ASSERT_TRUE(SettleRoom());
    auto objects = Creator().InteriorObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_TRUE(objects[0]->IsLoadFailed());
    EXPECT_TRUE(engine::nav::NavMesh::HasAnyData());
    ASSERT_TRUE(RunUntil([&] { return Roster().IsReady(); }, 120));
    EXPECT_EQ(Roster().Cats().size(), 2u);
    EXPECT_TRUE(log_.Contains("itr1999z"));
}
