/*
 * Checks the arithmetic behind the camera: interpolation of vectors and rotations along an arc,
 * and the way from a screen point to a world ray and back. The camera test compares the two
 * directions with each other, so it needs no projected coordinates worked out by hand. Its fixture
 * fixes the screen at 1080 by 1920, which makes (540, 960) the centre.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class ProjectionTest : public tn_test::EngineTest {
protected:
    ProjectionTest() { ui::Screen::SetSize(1080, 1920); }
    ~ProjectionTest() override { ui::Screen::Reset(); }
};

}  // namespace

TEST(Slerp, VectorsInterpolateAngleAndLength)
{
    // A quarter turn from x to z, the length growing from 2 to 4.
    Vec3 half = Vec3::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(half.Length(), 3, 1e-4f);
    EXPECT_NEAR(std::atan2(half.z, half.x), 3.14159265f / 4, 1e-4f);
    ExpectNear(Vec3::Slerp({2, 0, 0}, {0, 0, 4}, 0), {2, 0, 0});
    ExpectNear(Vec3::Slerp({2, 0, 0}, {0, 0, 4}, 1.7f), {0, 0, 4});  // clamped
    // Parallel, opposite and zero ends stay defined.
    ExpectNear(Vec3::Slerp({1, 0, 0}, {3, 0, 0}, 0.5f), {2, 0, 0});
    // Between opposite directions no single arc is the shortest, so only the length is checked,
    // not the direction.
    EXPECT_NEAR(Vec3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f).Length(), 1, 1e-4f);
    ExpectNear(Vec3::Slerp({}, {0, 2, 0}, 0.5f), {0, 1, 0});
}

TEST(Slerp, RotationsTakeTheShorterArc)
{
    Quat a = Quat::AngleAxis(10, {0, 1, 0});
    Quat b = Quat::AngleAxis(350, {0, 1, 0});  // the same as −10: the way leads through 0
    // Averaging the plain angles would give 180 and turn x to -x; the shorter way from 10 to -10
    // passes 0 and leaves x in place.
    Quat mid = Quat::Slerp(a, b, 0.5f);
    ExpectNear(mid * Vec3{1, 0, 0}, {1, 0, 0});
    Quat quarter = Quat::Slerp(Quat::Identity(), Quat::AngleAxis(90, {0, 1, 0}), 0.5f);
    EXPECT_NEAR(quarter.EulerAngles().y, 45, 1e-3f);
}

TEST_F(ProjectionTest, ScreenPointToRayAndWorldToScreenPointAgree)
{
    auto* object = NewObject("camera");
    object->GetTransform().localPosition = {3, 8, -20};
    object->GetTransform().localRotation = Quat::Euler({20, 10, 0});
    auto* camera = object->AddComponent<Camera>();
    camera->fieldOfView = 40;

    for (Vec2 p : {Vec2{540, 960}, Vec2{10, 1900}, Vec2{1000, 200}}) {
        Ray ray = camera->ScreenPointToRay(p);
        EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
        ExpectNear(ray.origin, {3, 8, -20});
        // The distance along the ray must not matter: each point on it has to land on the screen
        // point it started from.
        for (float d : {1.0f, 15.0f, 60.0f}) {
            Vec3 screen = camera->WorldToScreenPoint(ray.GetPoint(d));
            EXPECT_NEAR(screen.x, p.x, 0.05f);
            EXPECT_NEAR(screen.y, p.y, 0.05f);
        }
    }
    // The centre of the screen looks straight ahead.
    ExpectNear(camera->ScreenPointToRay({540, 960}).direction, camera->Forward());

    camera->orthographic = true;
    // Without perspective the rays are parallel, so even one from the corner points straight
    // ahead.
    Ray flat = camera->ScreenPointToRay({0, 0});
    ExpectNear(flat.direction, camera->Forward());
    Vec3 back = camera->WorldToScreenPoint(flat.GetPoint(7));
    EXPECT_NEAR(back.x, 0, 0.05f);
    EXPECT_NEAR(back.y, 0, 0.05f);
}
