// A placed object: kept inside its area by its type, truncated to three
// decimals, its overlaps with other objects (a rug never conflicts with
// furniture), and the cats' slots of its context.

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "home/InteriorCatController.h"
#include "home/InteriorRandom.h"
#include "home/RoomFixture.h"

namespace {

using tn_test::Row;
using engine::Vec3;

class PlacedItemTest : public tn_test::RoomTest {
protected:
    PlacedItemTest()
    {
        tn_test::SetInteriorRows({Row(1001, "itr1001a", InteriorType::Floor), Row(1002, "itr1002a", InteriorType::Floor),
                                  Row(2001, "itr2001a", InteriorType::Wall), Row(3001, "itr3001a", InteriorType::Rug),
                                  Row(3002, "itr3002a", InteriorType::Rug), Row(5001, "itr5001a", InteriorType::Ceiling),
                                  Row(4001, "itr4001a", InteriorType::WallPaper)});
        LoadRoom(2);
        EXPECT_TRUE(SettleRoom());
    }
    InteriorUserItemController* New(std::uint32_t id, int usr, Vec3 at)
    {
        auto* o = Creator().CreateInteriorObject({id, usr, -1, at.x, at.y, at.z});
        EXPECT_TRUE(RunUntil([&] { return o->IsReady(); }, 30));
        return o;
    }
    static bool Shown(InteriorUserItemController* o) { return o->IsDisplayBoxVisible(); }
    static std::string Look(InteriorUserItemController* o)
    {
        auto* m = o->DisplayBoxMaterial();
        return m ? m->name : "";
    }
};

}  // namespace

TEST_F(PlacedItemTest, SetPositionKeepsTheObjectInsideItsAreaByType)
{
    // The table is 4 wide and 2.4 deep, the clock 1.5 high, the light hangs.
    auto* table = New(1001, 1, {});
    auto* clock = New(2001, 2, {});
    auto* light = New(5001, 3, {});
    auto* paper = New(4001, 4, {});
    struct Case {
        InteriorUserItemController* object;
        Vec3 input;
        int area;
        Vec3 expected;
    };
    const Case cases[] = {
        {table, {40, 3, 20}, 1, {40, 0, 10}},          // z to the back wall less its half depth, onto the floor
        {table, {50, 3, 4}, 1, {42.5f, 0, 4}},         // x to the area's right limit less its half width
        {table, {-20, 0, -9}, 0, {-12.5f, 0, -1.8f}},  // and to the left and front limits
        {table, {1.23456f, 0, -1.23456f}, 0, {1.234f, 0, -1.234f}},  // truncated toward zero
        {clock, {10, 20, 2}, 0, {10, 13.65f, 11.2f}},  // on the back wall, under the ceiling
        {clock, {10, -5, 2}, 0, {10, 0.75f, 11.2f}},
        {light, {-3, 2, 5}, 0, {-3, 14.4f, 5}},        // on the ceiling
        {paper, {99, 99, 99}, 0, {99, 99, 99}},        // papers are not kept anywhere
    };
    for (const Case& c : cases) {
        c.object->SetPosition(c.input, c.area);
        Vec3 p = c.object->Owner()->GetTransform().localPosition;
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.input.x << "," << c.input.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.input.x << "," << c.input.y;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.input.x << "," << c.input.y;
    }
    // The placement changes only when committed.
    EXPECT_EQ(table->PlaceItemInfo().posX, 0);
}

TEST_F(PlacedItemTest, TruncationGoesTowardZeroInSinglePrecision)
{
    const std::pair<float, float> cases[] = {{1.23456f, 1.234f}, {-1.23456f, -1.234f}, {0.0009f, 0},
                                             {-0.0009f, 0},      {42.5f, 42.5f},       {10.2f, 10.2f}};
    for (auto [in, out] : cases)
        EXPECT_EQ(InteriorUserItemController::GetRoundVector3({in, in, in}, 3).x, out) << in;
}

TEST_F(PlacedItemTest, OverlapsMakeObjectsUnfixableUntilEveryOtherHasLeft)
{
    auto* table = New(1001, 1, {0, 0, 4});
    auto* rug = New(3001, 2, {0, 0, 4});
    Frames(1);
    EXPECT_TRUE(table->IsFixable());  // a rug under the table is no conflict
    EXPECT_TRUE(rug->IsFixable());
    auto* rug2 = New(3002, 3, {1, 0, 4});
    Frames(1);
    EXPECT_FALSE(rug->IsFixable());  // two rugs are
    EXPECT_FALSE(rug2->IsFixable());
    EXPECT_EQ(Look(rug), "Item/DisplayBox/Overlapped");
    rug2->SetPosition({20, 0, 4}, 0);
    Frames(1);
    EXPECT_TRUE(rug->IsFixable());
    EXPECT_EQ(Look(rug), "Item/DisplayBox");

    // A sofa between two tables: fixable only once both have gone.
    auto* sofa = New(1002, 4, {10, 0, 4});
    Creator().SelectEditingItem(sofa);
    auto* left = New(1001, 5, {7, 0, 4});
    auto* right = New(1001, 6, {13, 0, 4});
    Frames(1);
    EXPECT_EQ(sofa->EnterItems().size(), 2u);
    EXPECT_TRUE(Shown(sofa));
    EXPECT_TRUE(Shown(left));  // the editing item shows whom it overlaps
    left->SetPosition({-5, 0, 9}, 0);
    Frames(1);
    EXPECT_FALSE(sofa->IsFixable());
    EXPECT_FALSE(Shown(left));
    Creator().Stock(right);  // destroyed: no exit, but it leaves the set
    Frames(2);
    EXPECT_TRUE(sofa->IsFixable());
    EXPECT_EQ(Look(sofa), "Item/DisplayBox");
    EXPECT_FALSE(Shown(sofa));  // the destruction hides the box even of the editing item
    EXPECT_TRUE(table->IsFixable());
}

TEST_F(PlacedItemTest, SlotsOfTheContext)
{
    auto* table = New(1001, 1, {0, 0, 4});   // two slots, two animators
    auto* sofa = New(1002, 2, {10, 0, 4});   // two slots, one animator
    auto* clock = New(2001, 3, {0, 5, 11});  // no slots
    auto* tc = table->Context();
    ASSERT_NE(tc, nullptr);
    EXPECT_FALSE(tc->IsSyncAnimation());
    EXPECT_TRUE(sofa->Context()->IsSyncAnimation());
    EXPECT_TRUE(clock->Context()->IsUsedFull());  // an item without slots counts as full
    // The slots' pivots are turned by their direction: right 180°, left not.
    EXPECT_NEAR(tc->ActionContexts()[0].PivotTransform->GetTransform().localRotation.EulerAngles().y, 180, 1e-3f);
    EXPECT_NEAR(tc->ActionContexts()[1].PivotTransform->GetTransform().localRotation.EulerAngles().y, 0, 1e-3f);

    int index = -2;
    InteriorRandom::Script({1});
    ASSERT_TRUE(tc->TryGetRandomUnusedActionContextIndex(index));
    EXPECT_EQ(index, 1);
    auto* cat = NewObject("cat")->AddComponent<InteriorCatController>();
    tc->SetUsed(cat, 1);
    tc->SetUsed(cat, 7);  // outside the slots: nothing
    InteriorRandom::Script({0});
    ASSERT_TRUE(tc->TryGetRandomUnusedActionContextIndex(index));
    EXPECT_EQ(index, 0);  // the only free one, whatever the draw
    tc->SetUsed(cat, 0);
    EXPECT_FALSE(tc->TryGetRandomUnusedActionContextIndex(index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(tc->IsUsedFull());  // held, but the cat does not wait on its pivot
}
