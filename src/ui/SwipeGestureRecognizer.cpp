/*
 * Turns press and drag events into swipes and sorts their angles into sectors. A press stores the
 * position and time that later drags are measured against. The helper shares no state with the
 * recognizer; its caller passes the angle in.
 */
#include "ui/SwipeGestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Screen.h"
#include "ui/TouchGestureRecognizer.h"

using engine::Vec3;

void SwipeGestureRecognizer::Awake()
{
    inputManager = engine::Ref<TouchGestureRecognizer>(GetComponent<TouchGestureRecognizer>());
}

void SwipeGestureRecognizer::Start()
{
    if (auto* input = inputManager.Get()) {
        input->Pressed.Add([this](int, double t, Vec3 p) {
            touchPosition = p;
            pressTime = static_cast<float>(t);
        });
        input->Dragged.Add([this](int, double t, Vec3 p) {
            // Drags do not move the start point, so one long drag raises Swiped again for each
            // event that passes these checks.
            if (Vec3::Distance(touchPosition, p) < pxPerCm) return;
            if (useMinTime && static_cast<float>(t) - pressTime > minTime) return;
            Swiped.Invoke(GetSwipeAngle(p));
        });
        input->Released.Add([this](int, double, Vec3) { Released.Invoke(); });
    }
    // A screen that reports no density gives 0: every drag is a swipe.
    pxPerCm = minDistance / (2.54f / engine::ui::Screen::Dpi());
    if (!std::isfinite(pxPerCm)) pxPerCm = 0;
}

float SwipeGestureRecognizer::GetSwipeAngle(Vec3 input) const
{
    Vec3 d = input - touchPosition;
    float len = d.Length();
    if (len <= 0) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    float c = std::clamp(d.y / len, -1.0f, 1.0f);
    float a = std::acos(c) * 180.0f / 3.14159265358979f;
    // acos covers only 0 to 180, so the left half is mirrored: a drag straight left gives 90, then
    // 270.
    return input.x < touchPosition.x ? 360.0f - a : a;
}

bool SwipeRecognizerHelper::IsAngleInRange(float swipeAngle, float& resultAngle, int& resultIndex) const
{
    resultAngle = 0;
    resultIndex = 0;
    for (size_t i = 0; i < anglePropertys.size(); ++i) {
        const auto& s = anglePropertys[i];
        float low = s.angle - s.width;
        if (low < 0) low += 360;
        float high = s.angle + s.width;
        if (high > 360) high -= 360;
        // A sector across 0 ends up with low above high: angle 0 and width 45 give 315 and 45, so
        // 350 and 20 both match.
        bool match = low <= high ? (low <= swipeAngle && swipeAngle <= high) : (swipeAngle >= low || swipeAngle <= high);
        if (match) {
            resultAngle = s.angle;
            resultIndex = static_cast<int>(i);
            return true;
        }
    }
    // One past the last index tells a miss from a match on sector 0.
    resultIndex = static_cast<int>(anglePropertys.size());
    return false;
}
