#pragma once
// RoundedNonUniformSpline: a path through control points made of cubic
// Hermite segments whose tangents round every point, addressed by one
// parameter t in 0..1 that is the fraction of the path's chord length
// (equal steps of t cover equal lengths of the polyline through the points).
// The notes of the rhythm game travel along three of them.
//
//   RoundedNonUniformSpline path;
//   path.SetPoints({{0,0,0}, {1,0,0}, {2,0,0}});
//   path.Build();
//   engine::Vec3 p = path.GetPosition(0.5f);   // (1, 0, 0)
//
// All allocation happens in Build; evaluation only searches and multiplies.
// A path needs two distinct points: one with fewer is never valid, and every
// evaluation tries to build it again. Coincident neighbouring points would
// make a segment of no length; Build drops such repeats (logged).
//
// RNSplineBuilder builds the path of a stage object from its children's
// world positions when the scene starts, into the RNSplineBehaviour there.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class SplineSegment {
public:
    struct Points {
        engine::Vec3 p0, p1, v0, v1;
    };

    SplineSegment() = default;
    SplineSegment(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 v0, engine::Vec3 v1)
        : p0(p0), p1(p1), v0(v0), v1(v1), points{p0, p1, v0, v1} {}

    engine::Vec3 p0, p1, v0, v1;  // writable; evaluation reads the copy below
    const Points& GetPoints() const { return points; }
    float Length() const { return engine::Vec3::Distance(points.p0, points.p1); }

    void GetPosition(engine::Vec3& pos, float t) const { Hermite(pos, points, t); }
    void GetTangent(engine::Vec3& out, float t) const { GetTangent(out, points, t); }
    static void Hermite(engine::Vec3& vec, const Points& points, float t);
    static void GetTangent(engine::Vec3& out, const Points& points, float t);

private:
    Points points;
};

class RoundedNonUniformSpline {
public:
    struct Point {
        engine::Vec3 position;
        engine::Vec3 velocity;
    };

    const std::vector<Point>& GetPointsList() const { return _points; }
    // Replaces the points; does not rebuild (a built path stays as it was).
    void SetPoints(std::vector<Point> points) { _points = std::move(points); }
    void SetPoints(const std::vector<engine::Vec3>& positions);

    // Distances, velocities and segments; a built path is left as it is.
    void Build(bool loop = false);
    bool IsValidCurve() const { return valid; }
    float GetTotalDistance() const { return totalDistance; }

    engine::Vec3 GetPosition(float t);
    void GetPosition(engine::Vec3& pos, float t);
    void GetTangent(engine::Vec3& tangent, float time);
    void GetPositionAndTangent(float time, engine::Vec3& position, engine::Vec3& tangent);

    /* PARTS OF THE BUILD AND THE SEARCH */
    void CalcSplineLength(bool loop = false);
    static engine::Vec3 CalcEdgeVelocity(engine::Vec3 p0, engine::Vec3 p1, float dist, engine::Vec3 v);
    int GetPositionIndex(float d) const;
    void GetSegmentAndTime(float time, int& segmentIndex, float& segmentTime) const;
    const std::vector<float>& Distances() const { return _distance; }
    const std::vector<SplineSegment>& Segments() const { return segments; }

private:
    // Builds when not yet built; false when the path cannot be evaluated.
    bool Ready();

    std::vector<Point> _points;
    std::vector<float> _distance;
    std::vector<SplineSegment> segments;
    float totalDistance = 0;
    bool valid = false;
    bool build = true;
    bool hasSegments = false;
};

class RNSplineBehaviour : public engine::Component {
public:
    std::shared_ptr<RoundedNonUniformSpline> Spline;
    // The path as 64 straight pieces, for a debug drawing (empty when not valid).
    std::vector<engine::Vec3> DebugPolyline() const;
};

class RNSplineBuilder : public engine::Component {
public:
    bool loop = false;
    engine::Ref<RNSplineBehaviour> behaviour;

    // A new path from the children's world positions (the first repeated at
    // the end when looping), built and stored in the behaviour.
    void Build();

protected:
    void Awake() override { Build(); }
};
