/*
 * Builds, combines and interpolates rotations held as quaternions, and turns vectors by them.
 * Callers give and receive angles in degrees; radians appear only around the trigonometric calls.
 * Euler and the half-turn case of the vector Slerp both build on AngleAxis, and EulerAngles reads
 * back the axis order that Euler composes.
 */
#include "engine/core/Math.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis)
{
    // The axis may have any length but zero: 90 degrees about {0, 2, 0} gives about (0, 0.707, 0,
    // 0.707).
    Vec3 n = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 upwards)
{
    Vec3 f = forward.Normalized();
    if (f == Vec3{}) return Identity();
    Vec3 r = Vec3::Cross(upwards, f).Normalized();
    if (r == Vec3{}) {
        // Up runs along forward: any perpendicular will do; take the one nearest +x.
        r = Vec3::Cross(std::abs(f.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{0, 0, 1}, f).Normalized();
    }
    Vec3 u = Vec3::Cross(f, r);
    // The columns r, u, f of the rotation matrix, turned into a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times the component it takes from the diagonal, so a large one
    // is chosen to keep s away from zero. A half turn about y has the diagonal -1, 1, -1: the
    // trace is -1, the m11 branch gets s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Quat Quat::Euler(Vec3 d)
{
    // The rightmost factor acts on a vector first, hence z, x, y.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quat Quat::operator*(const Quat& o) const
{
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const
{
    Vec3 u{x, y, z};
    // Equals q * v * inverse(q) for a unit quaternion, with two cross products instead of two
    // quaternion products.
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Vec3 Vec3::Slerp(Vec3 a, Vec3 b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    float la = a.Length();
    float lb = b.Length();
    if (la < 1e-12f || lb < 1e-12f) return a + (b - a) * t;
    Vec3 na = a / la;
    Vec3 nb = b / lb;
    float length = la + (lb - la) * t;
    float cosine = std::clamp(Dot(na, nb), -1.0f, 1.0f);
    float angle = std::acos(cosine);
    // sin(angle) is close to zero here and the weights below would divide by it.
    if (angle < 1e-5f) return (na + (nb - na) * t).Normalized() * length;
    Vec3 direction;
    if (std::fabs(angle - kPi) < 1e-5f) {
        // Opposite directions: turn about any axis at right angles to a.
        Vec3 axis = Cross(na, {1, 0, 0});
        // When a runs along x the first cross product vanishes, so y serves instead.
        if (axis.SqrMagnitude() < 1e-8f) axis = Cross(na, {0, 1, 0});
        direction = Quat::AngleAxis(angle * t / kDegToRad, axis) * na;
    } else {
        float s = std::sin(angle);
        direction = na * (std::sin((1 - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    }
    return direction * length;
}

Quat Quat::Slerp(Quat a, Quat b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    float cosine = Dot(a, b);
    // q and -q are the same rotation; flipping one end when the dot product is negative takes the
    // shorter arc.
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa, wb;
    // Nearly equal ends would divide by a tiny sine; plain weights do, as the result is normalised
    // below.
    if (cosine > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float angle = std::acos(cosine);
        float s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    float n = std::sqrt(Dot(q, q));
    return n > 1e-12f ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : a;
}

Vec3 Quat::EulerAngles() const
{
    // Inverse of Euler(): y (yaw), x (pitch), z (roll), in degrees 0..360.
    float sinx = 2 * (w * x - y * z);
    // Rounding can push the value just past 1, where asin returns NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex = std::asin(sinx);
    float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
    float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
    auto wrap = [](float r) {
        float d = r / kDegToRad;
        // A yaw of -90 comes back as 270.
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
