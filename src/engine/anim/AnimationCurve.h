#pragma once
// AnimationCurve: a value over time given by keyframes, evaluated by code
// (note sizes and alphas over their progress) and by the animator's property
// curves.
//
//   auto alpha = engine::AnimationCurve::Linear(0, 0, 0.2f, 1);   // fade in over the first fifth
//   float a = alpha.Evaluate(0.1f);                              // 0.5
//
// Between two keys the curve is the cubic Hermite segment through their
// values with the out-tangent of the left key and the in-tangent of the right
// one (slopes in value per time unit). Before the first key it holds the first
// value, after the last key the last value. A curve without keys is 0
// everywhere. Evaluation does not allocate.

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The same value from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    // From v0 to v1 with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    /* KEYS */
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }
    // Inserts a key in time order; returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
