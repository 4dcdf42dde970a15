/*
 * Checks building a walkable mesh from scene geometry, and the queries and agents that depend on
 * it. The fixture supplies a floor and a surface but does not build; a test places its blocks
 * first and then calls the build, since geometry moved afterwards needs another one. Agents are
 * then given a target and stepped frame by frame, with their positions watched along the way.
 * Point sampling is asked directly, without an agent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/nav/NavMesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;
using engine::nav::NavMesh;
using engine::nav::NavMeshAgent;
using engine::nav::NavMeshModifier;
using engine::nav::NavMeshSurface;

namespace {

// A floor 20 × 10 around the origin (top at y 0) and a surface over it.
class NavMeshTest : public tn_test::EngineTest {
protected:
    NavMeshTest()
    {
        // The slab is 0.1 thick and centred at -0.05, which puts its top at 0.
        Block("floor", {0, -0.05f, 0}, {20, 0.1f, 10}, false);
        surface = NewObject("surface")->AddComponent<NavMeshSurface>();
        // With a height of 4 around y 1 the volume spans y -1 to 3, enough for the floor and for
        // the blocks of height 1 standing on it.
        surface->center = {0, 1, 0};
        surface->size = {20, 4, 10};
    }

    // Builds a box mesh centred on the object, so a block stands on the floor when its y is half
    // its height. An obstacle differs from plain geometry just by its modifier component.
    SceneObject* Block(const std::string& name, Vec3 position, Vec3 size, bool obstacle)
    {
        auto* o = NewObject(name);
        o->GetTransform().localPosition = position;
        auto* r = o->AddComponent<render::MeshRenderer>();
        r->mesh = render::Mesh::MakeBox({}, size);
        if (obstacle) o->AddComponent<NavMeshModifier>();
        return o;
    }

    NavMeshAgent* Agent(Vec3 at, float speed)
    {
        auto* o = NewObject("cat");
        o->GetTransform().localPosition = at;
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = speed;
        return a;
    }

    // Compares x and z and ignores height. The comparison is strict, so a point exactly on the
    // edge counts as outside.
    static bool InsideFootprint(Vec3 p, Vec3 center, Vec3 size)
    {
        return std::abs(p.x - center.x) < size.x / 2 && std::abs(p.z - center.z) < size.z / 2;
    }

    NavMeshSurface* surface = nullptr;
};

}  // namespace

TEST_F(NavMeshTest, AnAgentWalksAroundABoxToItsTargetAndArrivesExactly)
{
    Block("table", {0, 0.5f, 0}, {4, 1, 6}, true);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_TRUE(NavMesh::HasAnyData());

    auto* agent = Agent({-6, 0, 0}, 2);
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({6, 0.2f, 0}));
    EXPECT_FALSE(agent->PathPending());
    // The straight line from x -6 to 6 is exactly 12 long and runs through the table, so any way
    // round must be longer. The value is read before a frame has run, so the path has to be ready
    // when SetDestination returns.
    EXPECT_GT(agent->RemainingDistance(), 12.0f);  // the way round, never a stale 0
    EXPECT_GE(agent->Corners().size(), 3u);

    bool crossed = false;
    bool arrived = RunUntil([&] {
        Vec3 p = agent->Owner()->WorldPosition();
        // The flag latches, so a single step inside the table fails the test even if the agent
        // leaves it again.
        crossed = crossed || InsideFootprint(p, {0, 0, 0}, {4, 1, 6});
        return !agent->HasPath();
    }, 1200);
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(crossed);
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_NEAR(agent->Owner()->WorldPosition().x, 6, 0.05f);
    Frames(1);
    EXPECT_EQ(agent->Velocity(), (Vec3{}));

    // Moved by code after arriving, the agent stays where it was put.
    agent->Owner()->GetTransform().localPosition = {3, 0, 3};
    Frames(10);
    EXPECT_EQ(agent->Owner()->WorldPosition(), (Vec3{3, 0, 3}));
}

TEST_F(NavMeshTest, RebuildingAfterFurnitureMovedKeepsAgentsWalkingAroundIt)
{
    // At z 4 with depth 2 the box covers z 3 to 5 and leaves the straight line along z 0 free for
    // the first plan.
    auto* box = Block("box", {0, 0.5f, 4}, {4, 1, 2}, true);
    ASSERT_TRUE(surface->BuildNavMesh());
    auto* agent = Agent({-8, 0, 0}, 2);
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    // The agent has to be on its way under the old plan before the box moves to cover z -1 to 1.
    Frames(30);
    // The box moves onto the straight line; the next build makes the agent plan anew.
    box->GetTransform().localPosition = {0, 0.5f, 0};
    int before = surface->Version();
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_GT(surface->Version(), before);
    bool crossed = false;
    ASSERT_TRUE(RunUntil([&] {
        crossed = crossed || InsideFootprint(agent->Owner()->WorldPosition(), {0, 0, 0}, {4, 1, 2});
        return !agent->HasPath();
    }, 1200));
    EXPECT_FALSE(crossed);
    EXPECT_NEAR(agent->Owner()->WorldPosition().x, 8, 0.05f);
}

TEST_F(NavMeshTest, SamplingFindsTheNearestWalkablePointAndRespectsModifiers)
{
    Block("table", {0, 0.5f, 0}, {4, 1, 4}, true);
    // Half the rug's thickness, 0.025, lifts it so that it lies on the floor with its top at 0.05.
    auto* rug = Block("rug", {6, 0.025f, 0}, {3, 0.05f, 3}, true);
    rug->GetComponent<NavMeshModifier>()->SetEnabled(false);  // a rug: no effect
    ASSERT_TRUE(surface->BuildNavMesh());

    // Over the table: the nearest point lies next to it, outside its footprint.
    auto onTable = NavMesh::SamplePosition({0, 0.2f, 0}, 100);
    ASSERT_TRUE(onTable);
    EXPECT_FALSE(InsideFootprint(onTable->position, {0, 0, 0}, {4, 1, 4}));
    // Half of 4 is 2, and the agent radius adds about 0.3. The query height of 0.2 barely matters:
    // the root of 2.3² + 0.2² is about 2.31.
    EXPECT_NEAR(onTable->distance, 2.3f, 0.2f);  // the half width plus the agent radius

    // The rug's top is walkable.
    auto onRug = NavMesh::SamplePosition({6, 0.2f, 0}, 1);
    ASSERT_TRUE(onRug);
    EXPECT_NEAR(onRug->position.x, 6, 0.05f);
    EXPECT_NEAR(onRug->position.y, 0.05f, 0.06f);

    // Out of reach.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0.2f, 40}, 5));
}

TEST_F(NavMeshTest, WithoutDataNothingPlansAndWarpSnapsOntoTheMesh)
{
    auto* agent = Agent({0, 0, 0}, 1);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({3, 0, 0}));
    // A reach of 100 covers the whole floor, so the empty result comes from the lack of mesh data
    // and not from distance.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 100));

    ASSERT_TRUE(surface->BuildNavMesh());
    // The target floats 1.5 above the floor: the warp brings y down to the mesh and keeps x.
    EXPECT_TRUE(agent->Warp({2, 1.5f, 1}));
    EXPECT_NEAR(agent->Owner()->WorldPosition().y, 0, 0.06f);
    EXPECT_NEAR(agent->Owner()->WorldPosition().x, 2, 0.01f);
    EXPECT_TRUE(agent->IsOnNavMesh());
    // The floor ends at z 5, far from z 50. The failed warp must leave the agent usable, as the
    // next step plans a path from where it stands.
    EXPECT_FALSE(agent->Warp({0, 0, 50}));

    // A stopped agent keeps its path but stands.
    ASSERT_TRUE(agent->SetDestination({-5, 0, 0}));
    agent->SetIsStopped(true);
    Vec3 before = agent->Owner()->WorldPosition();
    Frames(5);
    EXPECT_EQ(agent->Owner()->WorldPosition(), before);
    EXPECT_TRUE(agent->HasPath());
}
