// Render settings and the camera's projection onto the screen.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;
using engine::render::RenderSettings;

namespace {

// Render settings and screen size are static, so both are reset on either side of a test. The
// projection test relies on the default screen of 1080 by 1920.
class RenderTest : public tn_test::EngineTest {
protected:
    RenderTest()
    {
        RenderSettings::Reset();
        ui::Screen::Reset();
    }
    ~RenderTest() override
    {
        RenderSettings::Reset();
        ui::Screen::Reset();
    }
};

void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.05f);
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
    EXPECT_NEAR(actual.z, expected.z, 0.05f);
}

}  // namespace

TEST_F(RenderTest, SettingsKeepARenderScaleAboveZero)
{
    EXPECT_EQ(RenderSettings::RenderScale(), 1);
    EXPECT_EQ(RenderSettings::VSyncCount(), 1);
    EXPECT_EQ(RenderSettings::TargetFrameRate(), -1);
    struct Case {
        float set;
        float expected;
    } cases[] = {{0.7f, 0.7f}, {0, 0.1f}, {-1, 0.1f}, {5, 2}, {std::nanf(""), 2}};
    for (auto c : cases) {
        RenderSettings::SetRenderScale(c.set);
        EXPECT_EQ(RenderSettings::RenderScale(), c.expected) << c.set;
    }
    RenderSettings::SetVSyncCount(-3);
    EXPECT_EQ(RenderSettings::VSyncCount(), 0);
    // Zero is no usable rate and is stored as -1, the value that also stands after a reset.
    RenderSettings::SetTargetFrameRate(0);
    EXPECT_EQ(RenderSettings::TargetFrameRate(), -1);
    RenderSettings::SetTargetFrameRate(60);
    EXPECT_EQ(RenderSettings::TargetFrameRate(), 60);
}

TEST_F(RenderTest, CameraProjectsWorldPointsOntoTheScreen)
{
    auto* object = NewObject("Camera");
    object->GetTransform().localPosition = {0, 0, -10};
    auto* camera = object->AddComponent<Camera>();
    camera->fieldOfView = 90;  // tan 45 = 1: at 10 in front, the screen is 20 high
    // The third number is the distance in front of the camera: from z = -10 to 0 is 10.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {540, 960, 10});
    ExpectNear(camera->WorldToScreenPoint({0, 10, 0}), {540, 1920, 10});
    ExpectNear(camera->WorldToScreenPoint({-5.625f, -10, 0}), {0, 0, 10});  // aspect 1080 / 1920

    camera->orthographic = true;
    // Half the height in world units, so the screen's top lies at y = 5 and its right edge at 5 *
    // 1080 / 1920 = 2.8125. Depth no longer changes the scale, though z still reports 30 + 10 =
    // 40.
    camera->orthographicSize = 5;
    ExpectNear(camera->WorldToScreenPoint({2.8125f, 5, 30}), {1080, 1920, 40});

    // Turned round, it looks down -z: +x lands on the left.
    object->GetTransform().localPosition = {0, 0, 10};
    object->GetTransform().localRotation = Quat::Euler({0, 180, 0});
    ExpectNear(camera->WorldToScreenPoint({2.8125f, 0, 0}), {0, 960, 10});
}

TEST_F(RenderTest, SpriteBoundsFollowItsPixelsPerUnit)
{
    auto* renderer = NewObject("Background")->AddComponent<render::SpriteRenderer>();
    EXPECT_EQ(renderer->LocalBounds(), Bounds{});
    renderer->sprite = std::make_shared<ui::Sprite>("bg", Vec2{1080, 1920});
    // At the default of 100 pixels a unit, 1080 by 1920 pixels become 10.8 by 19.2 units.
    EXPECT_EQ(renderer->LocalBounds().Size(), (Vec3{10.8f, 19.2f, 0}));
    renderer->pixelsPerUnit = 0;  // counts as 100
    // Extents are half the size, so these are the same bounds as before.
    EXPECT_EQ(renderer->LocalBounds().extents, (Vec3{5.4f, 9.6f, 0}));
}
