#pragma once
// A pooled 3D particle effect played where the mouse's left button goes down
// (the machine builds; on a phone the canvas effects serve).

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Camera;
}
namespace engine::media {
class ParticleSystem;
}  // namespace engine::media

class TouchEffect : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::Camera> gameCamera;
    std::vector<engine::Ref<engine::media::ParticleSystem>> touchEffects;

    // The first instance of the pool that is not playing, or none.
    engine::media::ParticleSystem* GetTouchEffect() const;

protected:
    void Update() override;
};
