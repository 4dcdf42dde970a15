/*
 * Builds a smooth path in one pass and then evaluates it by search. Build drops repeats, sums the
 * chord lengths, gives each point a velocity and turns each neighbouring pair into a Hermite
 * segment. An evaluation scales t by the total length, finds the segment that holds this distance
 * and hands it the local time 0..1. The evaluating methods go through Ready, which builds an open
 * path on first use, so a looping path needs an explicit Build(true) beforehand.
 */
#include "live/RoundedNonUniformSpline.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

using engine::Vec3;

void SplineSegment::Hermite(Vec3& vec, const Points& p, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The weights give p0 at t = 0 and p1 at t = 1; halfway the result is 0.5 * (p0 + p1) + 0.125
    // * (v0 - v1).
    vec = p.p0 * (2 * t3 - 3 * t2 + 1) + p.v0 * (t3 - 2 * t2 + t) + p.p1 * (-2 * t3 + 3 * t2) + p.v1 * (t3 - t2);
}

void SplineSegment::GetTangent(Vec3& out, const Points& p, float t)
{
    const float t2 = t * t;
    // The derivative of Hermite by the local t: v0 at the start and v1 at the end. Its length
    // therefore grows with the segment's chord, not just with the bend.
    out = p.p0 * (6 * t2 - 6 * t) + p.v0 * (3 * t2 - 4 * t + 1) + p.p1 * (-6 * t2 + 6 * t) + p.v1 * (3 * t2 - 2 * t);
}

void RoundedNonUniformSpline::SetPoints(const std::vector<Vec3>& positions)
{
    _points.clear();
    for (const Vec3& p : positions) _points.push_back({p, {}});
}

void RoundedNonUniformSpline::CalcSplineLength(bool)
{
    // Entry i is the chord length from the first point to point i, so points at 0, 1 and 4 on a
    // line give 0, 1, 4. Entry 0 stays 0.
    _distance.assign(_points.size(), 0.0f);
    totalDistance = 0;
    for (size_t i = 1; i < _points.size(); ++i) {
        totalDistance += Vec3::Distance(_points[i].position, _points[i - 1].position);
        _distance[i] = totalDistance;
    }
}

Vec3 RoundedNonUniformSpline::CalcEdgeVelocity(Vec3 p0, Vec3 p1, float dist, Vec3 v)
{
    // Chooses the end velocity that makes the segment's second derivative zero at that end, so the
    // path runs out without curvature. For a chord of length 2 along x and v = (1, 0, 0) it gives
    // (3 - 1) * 0.5 = 1 along x.
    return ((p1 - p0) * (3.0f / dist) - v) * 0.5f;
}

void RoundedNonUniformSpline::Build(bool loop)
{
    if (hasSegments) {
        build = false;
        valid = true;
        return;
    }
    // A repeated point would give a segment of no length (a division by zero).
    const size_t before = _points.size();
    // std::unique compares neighbours only, so the closing point of a loop, which equals the
    // first, is kept. This has to precede the distances, which are indexed like the points.
    _points.erase(std::unique(_points.begin(), _points.end(),
                              [](const Point& a, const Point& b) { return a.position == b.position; }),
                  _points.end());
    if (_points.size() != before)
        engine::Log::Warning("spline: {0} repeated control points dropped", before - _points.size());
    CalcSplineLength(loop);
    // Stays true when the method returns just below, which is what makes the next evaluation try
    // again.
    build = true;
    const size_t n = _points.size();
    if (_distance.empty() || n < 2) return;
    for (size_t i = 1; i + 1 < n; ++i) {
        // The unit vector to the next point minus the one to the previous gives a direction that
        // splits the corner evenly: at (1,0) between (0,0) and (1,1) it is (1,1), normalized.
        Vec3 v = (_points[i + 1].position - _points[i].position).Normalized() -
                 (_points[i - 1].position - _points[i].position).Normalized();
        _points[i].velocity = v.Normalized();
    }
    if (loop && n > 2) {
        auto edge = [&] {
            return ((_points[1].position - _points[0].position).Normalized() -
                    (_points[n - 2].position - _points[0].position).Normalized())
                .Normalized();
        };
        _points[0].velocity = edge();
        _points[n - 1].velocity = edge();
    } else {
        // With two points each end depends on the other, so the second pass brings them closer to
        // the chord's direction: from zero, 1.5 and 0.75 become 1.125 and 0.9375. With more points
        // the inner velocities are fixed and the second pass changes nothing.
        for (int pass = 0; pass < 2; ++pass) {
            _points[0].velocity =
                CalcEdgeVelocity(_points[0].position, _points[1].position, _distance[1], _points[1].velocity);
            _points[n - 1].velocity = CalcEdgeVelocity(_points[n - 2].position, _points[n - 1].position,
                                                       _distance[n - 1] - _distance[n - 2], _points[n - 2].velocity);
        }
    }
    segments.clear();
    segments.reserve(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const float length = _distance[i + 1] - _distance[i];
        // Velocities are per unit of chord length while a segment runs over 0..1, so they are
        // multiplied by its length; this keeps the speed even where a short segment meets a long
        // one.
        segments.emplace_back(_points[i].position, _points[i + 1].position, _points[i].velocity * length,
                              _points[i + 1].velocity * length);
    }
    hasSegments = true;
    build = false;
    valid = true;
}

bool RoundedNonUniformSpline::Ready()
{
    if (build) Build();
    return valid;
}

int RoundedNonUniformSpline::GetPositionIndex(float d) const
{
    const int m = static_cast<int>(_points.size()) - 1;
    if (m < 2) return 0;
    int lo = 0;
    int hi = m;
    // Narrows lo and hi to the segment around d. With distances 0, 1, 3, 6 and d = 4, mid = 1
    // moves lo to 2, and segment 2 (3 to 6) is returned.
    while (hi - lo >= 2) {
        const int mid = (lo + hi) / 2;
        if (d < _distance[static_cast<size_t>(mid)]) {
            if (d >= _distance[static_cast<size_t>(mid - 1)]) {
                lo = mid - 1;
                hi = mid;
            } else {
                hi = mid - 1;
            }
        } else {
            if (d < _distance[static_cast<size_t>(mid + 1)]) {
                lo = mid;
                hi = mid + 1;
            } else {
                lo = mid + 1;
            }
        }
    }
    return lo;
}

void RoundedNonUniformSpline::GetSegmentAndTime(float time, int& segmentIndex, float& segmentTime) const
{
    const int n = static_cast<int>(_points.size());
    const float s = time * totalDistance;
    const int i = GetPositionIndex(s);
    if (i < n - 1) {
        segmentIndex = i;
        // With distances 0, 1, 4 and time 0.5, s is 2, which lies in segment 1 at (2 - 1) / 3 =
        // 0.33. Time is not clamped, so callers keep it within 0..1.
        segmentTime = (s - _distance[static_cast<size_t>(i)]) /
                      (_distance[static_cast<size_t>(i + 1)] - _distance[static_cast<size_t>(i)]);
    } else {
        // The search can return the last point itself when s reaches the full length; no segment
        // starts there, so the end of the last one is used.
        segmentIndex = n - 2;
        segmentTime = 1;
    }
}

Vec3 RoundedNonUniformSpline::GetPosition(float t)
{
    Vec3 p;
    GetPosition(p, t);
    return p;
}

void RoundedNonUniformSpline::GetPosition(Vec3& pos, float t)
{
    if (!Ready()) {
        // A path that cannot be built yields its single point, or the origin without points.
        pos = _points.empty() ? Vec3{} : _points.front().position;
        return;
    }
    int i = 0;
    float u = 0;
    GetSegmentAndTime(t, i, u);
    segments[static_cast<size_t>(i)].GetPosition(pos, u);
}

void RoundedNonUniformSpline::GetTangent(Vec3& tangent, float time)
{
    if (!Ready()) {
        tangent = {};
        return;
    }
    int i = 0;
    float u = 0;
    GetSegmentAndTime(time, i, u);
    segments[static_cast<size_t>(i)].GetTangent(tangent, u);
}

void RoundedNonUniformSpline::GetPositionAndTangent(float time, Vec3& position, Vec3& tangent)
{
    if (!Ready()) {
        position = _points.empty() ? Vec3{} : _points.front().position;
        tangent = {};
        return;
    }
    int i = 0;
    float u = 0;
    GetSegmentAndTime(time, i, u);
    segments[static_cast<size_t>(i)].GetPosition(position, u);
    segments[static_cast<size_t>(i)].GetTangent(tangent, u);
}

std::vector<Vec3> RNSplineBehaviour::DebugPolyline() const
{
    std::vector<Vec3> out;
    // The validity check comes first so that a debug drawing does not itself trigger a build.
    if (!Spline || !Spline->IsValidCurve()) return out;
    for (int k = 0; k <= 64; ++k) out.push_back(Spline->GetPosition(std::min(1.0f, k / 64.0f)));
    return out;
}

void RNSplineBuilder::Build()
{
    auto* object = Owner();
    if (!object || !behaviour) return;
    const size_t c = object->ChildCount();
    const size_t n = loop && c > 0 ? c + 1 : c;
    std::vector<RoundedNonUniformSpline::Point> points;
    // The modulo wraps the extra index to the first child: four children in a loop give five
    // points.
    for (size_t i = 0; i < n; ++i) points.push_back({object->Child(i % c)->WorldPosition(), {}});
    // A fresh spline is needed each time, because Build leaves one that already has segments
    // unchanged.
    auto spline = std::make_shared<RoundedNonUniformSpline>();
    spline->SetPoints(std::move(points));
    spline->Build(loop);
    behaviour->Spline = std::move(spline);
}
