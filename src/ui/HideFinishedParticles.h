#pragma once
// Switches `parent` off once the particle system beside it has stopped.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HideFinishedParticles : public engine::Component {
public:
    engine::Ref<engine::SceneObject> parent;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int stoppedId_ = 0;
};
