#pragma once
// Swipes from the gesture events: the detector with its direction angle and
// the angular sectors that classify it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class TouchGestureRecognizer;

// Press and drag into swipes with a direction angle (0 up, clockwise).
class SwipeGestureRecognizer : public engine::Component {
public:
    float minDistance = 1.0f;  // centimetres
    float minTime = 0.1f;      // seconds, with useMinTime
    bool useMinTime = false;
    engine::Event<float> Swiped;
    engine::Event<> Released;

    // Degrees clockwise from up, from the last press to `input`.
    float GetSwipeAngle(engine::Vec3 input) const;
    float PxPerCm() const { return pxPerCm; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Vec3 touchPosition;
    engine::Ref<TouchGestureRecognizer> inputManager;
    float pxPerCm = 0;
    float pressTime = 0;
};

// Maps an angle to the first of a list of angular sectors that holds it.
class SwipeRecognizerHelper : public engine::Component {
public:
    struct AngleProperty {
        AngleProperty(float width_, float angle_) : width(width_), angle(angle_) {}
        float width;  // half-width in degrees
        float angle;  // centre in degrees
    };
    std::vector<AngleProperty> anglePropertys;

    bool IsAngleInRange(float swipeAngle, float& resultAngle, int& resultIndex) const;
};
