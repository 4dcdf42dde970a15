// The lane paths: chord-length parameter, rounded tangents, ends.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "live/RoundedNonUniformSpline.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;

// Compares each axis on its own with an absolute tolerance. The checks are EXPECT, so one bad axis
// doesn't hide the others, but a failure is reported here and not at the caller's line.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The points have to be set before Build, which takes effect only once per spline.
RoundedNonUniformSpline Path(const std::vector<Vec3>& points, bool loop = false)
{
    RoundedNonUniformSpline s;
    s.SetPoints(points);
    s.Build(loop);
    return s;
}

TEST(SplineTest, AStraightPathIsParameterisedByLength)
{
    auto s = Path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ASSERT_TRUE(s.IsValidCurve());
    ExpectNear(s.GetPosition(0.5f), {1, 0, 0});
    ExpectNear(s.GetPosition(1), {2, 0, 0});
    // The whole length is 2, so 0.25 means 0.5 along the first segment. Inside a segment the
    // tangents shape the motion, hence the wider tolerance.
    ExpectNear(s.GetPosition(0.25f), {0.5f, 0, 0}, 0.05f);
    Vec3 tangent;
    s.GetTangent(tangent, 0);
    EXPECT_GT(tangent.x, 0);
    EXPECT_NEAR(tangent.y, 0, 1e-6f);
}

TEST(SplineTest, TwoPointEndsAreCorrectedTwice)
{
    auto s = Path({{0, 0, 0}, {2, 0, 0}});
    // The numbers fit an end velocity of (3 * chord direction - other end's velocity) / 2,
    // starting from zero. The first round gives 1.5 and 0.75, the second (3 - 0.75) / 2 = 1.125
    // and (3 - 1.125) / 2 = 0.9375.
    ExpectNear(s.GetPointsList()[0].velocity, {1.125f, 0, 0});
    ExpectNear(s.GetPointsList()[1].velocity, {0.9375f, 0, 0});
    ExpectNear(s.Segments()[0].GetPoints().v0, {2.25f, 0, 0});  // times the chord length
}

TEST(SplineTest, TheLastPointIsReachedExactlyAtOneForEveryLength)
{
    for (int n = 2; n <= 6; ++n) {
        std::vector<Vec3> points;
        // The heights run 0, 1, 1, 0, 1, 1, so chords of 1 and √2 mix and the summed length is
        // subject to rounding.
        for (int i = 0; i < n; ++i) points.push_back({static_cast<float>(i), static_cast<float>(i * i % 3), 0});
        auto s = Path(points);
        ExpectNear(s.GetPosition(1), points.back());
        ExpectNear(s.GetPosition(0), points.front());
    }
}

TEST(SplineTest, ALoopClosesWithEqualEndDirections)
{
    // The caller repeats the first point to close the loop; Build adds none, so five points stay
    // five.
    auto s = Path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, true);
    ASSERT_EQ(s.GetPointsList().size(), 5u);
    ExpectNear(s.GetPointsList().front().velocity, s.GetPointsList().back().velocity);
}

TEST(SplineTest, BuildsOnceAndNeedsTwoDistinctPoints)
{
    auto s = Path({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
    const Vec3 before = s.GetPosition(0.7f);
    const Vec3 velocity = s.GetPointsList()[0].velocity;
    s.Build();  // built once: nothing changes
    ExpectNear(s.GetPosition(0.7f), before);
    ExpectNear(s.GetPointsList()[0].velocity, velocity);

    auto one = Path({{1, 1, 1}});
    EXPECT_FALSE(one.IsValidCurve());
    ExpectNear(one.GetPosition(0.5f), {1, 1, 1});  // no division, the only point

    // A repeated point would be a segment of no length: it is dropped.
    auto repeated = Path({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(repeated.GetPointsList().size(), 3u);
    // Halfway along the length of 2 is exactly the point that was repeated.
    const Vec3 p = repeated.GetPosition(0.5f);
    EXPECT_FALSE(std::isnan(p.x));
    ExpectNear(p, {1, 0, 0});
}

class SplineBuilderTest : public tn_test::EngineTest {};

TEST_F(SplineBuilderTest, TheStageBuildsItsPathFromTheChildrensPositions)
{
    auto* object = NewObject("Path");
    // The children's order is the order of the path.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 1, 0}, Vec3{1, 0, 0}})
        object->CreateChild("Point")->GetTransform().localPosition = p;
    auto* behaviour = object->AddComponent<RNSplineBehaviour>();
    auto* builder = object->AddComponent<RNSplineBuilder>();
    builder->behaviour = engine::Ref(behaviour);
    builder->loop = true;
    builder->Build();
    ASSERT_TRUE(behaviour->Spline && behaviour->Spline->IsValidCurve());
    EXPECT_EQ(behaviour->Spline->GetPointsList().size(), 5u);  // the first repeated at the end
    EXPECT_EQ(behaviour->DebugPolyline().size(), 65u);
}

}  // namespace
