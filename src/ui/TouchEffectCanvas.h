#pragma once
// The touch effects of the top layer: a burst where a finger lands and a
// follower while it is held.

#include <array>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::media {
class ParticleSystem;
}
namespace engine::ui {
class RectTransform;
}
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
