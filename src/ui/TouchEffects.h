#pragma once
// Consumers of the gesture events: the touch effects of the top layer, the
// swipe detector with its angle sectors, and small particle helpers.

#include <array>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::media {
class ParticleSystem;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui
class TouchGestureRecognizer;

// A burst where a finger lands and a follower while it is held, for the
// first three fingers. Sits beside its own TouchGestureRecognizer.
class TouchEffectCanvas : public engine::Component {
public:
    static constexpr int maxParticleCount = 3;

    engine::assets::TemplateReference holdParticle;
    engine::assets::TemplateReference touchParticle;

    // Switches the effects on or off; off also stops every hold instance.
    void SetEffectEnable(bool enable);
    // A screen point in pixels to the local position on a canvas of the
    // given size, origin at its centre.
    static engine::Vec3 ConvertPosition(engine::Vec2 input, engine::Vec2 screenSize);
    void StopHoldParticle();

    engine::media::ParticleSystem* Hold(int i) const;
    engine::media::ParticleSystem* TouchAt(int i) const;
    engine::Vec2 CanvasSize() const { return canvasSize; }

protected:
    void Awake() override;
    void Start() override;

private:
    void OnPressed(int finger, double time, engine::Vec3 pos);
    void OnLongPress(int finger, double time, engine::Vec3 pos);
    void OnReleased(int finger, double time, engine::Vec3 pos);
    engine::Vec3 ToCanvas(engine::Vec3 pos) const;

    engine::Ref<TouchGestureRecognizer> inputManger;
    std::array<engine::Ref<engine::media::ParticleSystem>, maxParticleCount> holds;
    std::array<engine::Ref<engine::media::ParticleSystem>, maxParticleCount> touches;
    engine::Vec2 canvasSize{1920, 1080};
    engine::Ref<engine::ui::RectTransform> canvasRectTransform;
    int pressedId_ = 0, longPressId_ = 0, releasedId_ = 0;
};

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

// Makes its image fully transparent when its object is switched off.
class TouchIconAlphaFixer : public engine::Component {
public:
    engine::Ref<engine::ui::Image> image;

protected:
    void OnDisable() override;
};

// Switches `parent` off once the particle system beside it has stopped.
class HideFinishedParticles : public engine::Component {
public:
    engine::Ref<engine::SceneObject> parent;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int stoppedId_ = 0;
};
