/*
 * Checks ray casts against boxes, the layer names and masks that filter them, and the enter and
 * exit notices of trigger boxes. The slab test calls the ray and box arithmetic alone, while the
 * fixture's tests put colliders on objects in a test scene. The trigger tests share one rhythm:
 * set a position, run Frames, then read what the TriggerLog on each side recorded. Layer names are
 * static, so the fixture resets them before and after each of its tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/Physics.h"
#include "support/EngineFixture.h"

using namespace engine;
using engine::nav::BoxCollider;
using engine::nav::LayerMask;
using engine::nav::Physics;

namespace {

// Records the trigger notifications of the colliders below its object.
class TriggerLog : public Component, public nav::ITriggerHandler {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(BoxCollider& other) override { events.push_back("enter " + other.Owner()->Name()); }
    void OnTriggerExit(BoxCollider& other) override { events.push_back("exit " + other.Owner()->Name()); }
};

class PhysicsTest : public tn_test::EngineTest {
protected:
    PhysicsTest() { LayerMask::ResetNames(); }
    ~PhysicsTest() override { LayerMask::ResetNames(); }

    // With a parent, the object becomes its child and position counts from that parent, so moving
    // the parent moves the box. Without one, NewObject makes the object and position is its own.
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false, SceneObject* parent = nullptr)
    {
        auto* o = parent ? parent->CreateChild(name) : NewObject(name);
        o->GetTransform().localPosition = position;
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
};

}  // namespace

TEST(SlabTest, SignedEntryDistanceTable)
{
    // Centre and half sizes: the box reaches from -1 to 1 on each axis, so a ray from x = -5
    // enters it after 4.
    const Bounds box{{0, 0, 0}, {1, 1, 1}};
    struct Case {
        Vec3 origin, direction;
        bool hit;
        float distance;
    };
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, true, 4},          // from outside, straight in
        {{0, 0, 0}, {1, 0, 0}, true, -1},          // from the centre: the entry lies behind
        {{0.5f, 0, 0}, {-1, 0, 0}, true, -0.5f},   // inside, looking back
        {{-5, 2, 0}, {1, 0, 0}, false, 0},         // parallel, outside the y slab
        {{-5, 0.5f, 0}, {1, 0, 0}, true, 4},       // parallel, inside the y slab
        {{5, 0, 0}, {1, 0, 0}, false, 0},          // the box lies behind the ray
        {{-3, -3, 0}, Vec3{1, 1, 0}.Normalized(), true, std::sqrt(8.0f)},  // diagonal onto the corner
    };
    for (const Case& c : cases) {
        // No case expects 123, so a hit that leaves the distance unwritten fails the comparison
        // below.
        float d = 123;
        bool hit = nav::IntersectRay(box, {c.origin, c.direction}, d);
        EXPECT_EQ(hit, c.hit) << c.origin.x << "," << c.origin.y;
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-4f) << c.origin.x << "," << c.origin.y;
        }
    }
}

TEST_F(PhysicsTest, RaycastTakesTheNearestHitOnTheMaskedLayers)
{
    LayerMask::SetLayerName(8, "Frame");
    auto* near = Box("near", {0, 0, 5}, {2, 2, 1});
    auto* far = Box("far", {0, 0, 10}, {2, 2, 1});
    far->Owner()->SetLayer(8);
    Ray ray{{0, 0, 0}, {0, 0, 1}};

    auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    // The near box is 1 deep around z = 5, so its front face stands at 4.5. The far one's stands
    // at 9.5, which the length of 9 tried below does not reach.
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_EQ(hit->point, (Vec3{0, 0, 4.5f}));

    hit = Physics::Raycast(ray, 100, LayerMask::GetMask({"Frame"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    EXPECT_FALSE(Physics::Raycast(ray, 9, LayerMask::GetMask({"Frame"})));  // beyond the length
    EXPECT_EQ(Physics::RaycastAll(ray).size(), 2u);

    // Switched off, inactive or started inside: not hit.
    near->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider, far);
    near->SetEnabled(true);
    near->Owner()->SetActive(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider, far);
    near->Owner()->SetActive(true);
    EXPECT_EQ(Physics::Raycast({{0, 0, 5}, {0, 0, 1}})->collider, far);
}

TEST_F(PhysicsTest, LayerNamesAndMasks)
{
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Frame"), -1);
    LayerMask::SetLayerName(9, "Frame");
    EXPECT_EQ(LayerMask::NameToLayer("Frame"), 9);
    // Frame gives bit 9 and UI bit 5, together 544. A name without a layer adds no bit and leaves
    // the others as they are.
    EXPECT_EQ(LayerMask::GetMask({"Frame", "UI", "missing"}), (1 << 9) | (1 << 5));
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitToTheNearestHandlerAbove)
{
    auto* a = NewObject("a");
    auto* logA = a->AddComponent<TriggerLog>();
    auto* colliderA = Box("a-box", {}, {2, 2, 2}, true, a);
    Box("a-second", {1.2f, 0, 0}, {1, 1, 1}, true, a);  // overlaps a-box, but the same body: never paired
    auto* b = NewObject("b");
    auto* logB = b->AddComponent<TriggerLog>();
    auto* colliderB = Box("b-box", {}, {2, 2, 2}, true, b);
    // Along x, a-box covers -1 to 1 and a-second 0.7 to 1.7, while b-box reaches 1 to either side
    // of b. With b at 3 it begins at 2, clear of both.
    b->GetTransform().localPosition = {3, 0, 0};

    Frames(1);
    EXPECT_TRUE(logA->events.empty());
    b->GetTransform().localPosition = {2.7f, 0, 0};  // faces touch a-second's: no overlap
    Frames(1);
    EXPECT_TRUE(logA->events.empty());
    // b-box now covers 0.5 to 2.5 and meets both boxes. The logs sit on a and b, the parents of
    // the colliders' objects, so each notice has to find its handler upwards.
    b->GetTransform().localPosition = {1.5f, 0, 0};
    Frames(1);
    EXPECT_EQ(logA->events, (std::vector<std::string>{"enter b-box", "enter b-box"}));  // both of a's boxes
    EXPECT_EQ(logB->events, (std::vector<std::string>{"enter a-box", "enter a-second"}));
    Frames(2);
    EXPECT_EQ(logA->events.size(), 2u);  // no repeats while it lasts

    logA->events.clear();
    logB->events.clear();
    // b-box now begins at 1.1, past a-box's end at 1 but before a-second's at 1.7.
    b->GetTransform().localPosition = {2.1f, 0, 0};  // still overlaps a-second only
    Frames(1);
    EXPECT_EQ(logA->events, (std::vector<std::string>{"exit b-box"}));
    EXPECT_EQ(logB->events, (std::vector<std::string>{"exit a-box"}));

    // A collider that goes away ends its pairs without an exit.
    logA->events.clear();
    logB->events.clear();
    // b-box still overlaps a-second here, so one pair is open when its collider goes.
    Destroy(colliderB->Owner());
    Frames(2);
    EXPECT_TRUE(logA->events.empty());
    EXPECT_TRUE(logB->events.empty());
    (void)colliderA;
}

TEST_F(PhysicsTest, TwoSolidCollidersAreNeverPaired)
{
    auto* a = NewObject("a");
    auto* log = a->AddComponent<TriggerLog>();
    Box("a-box", {}, {2, 2, 2}, false, a);
    // The boxes overlap from -0.5 to 1 and a has a handler, so the log stays empty only because
    // neither box is a trigger.
    Box("b-box", {0.5f, 0, 0}, {2, 2, 2}, false);
    Frames(1);
    EXPECT_TRUE(log->events.empty());
}
