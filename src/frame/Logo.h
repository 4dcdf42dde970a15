#pragma once
// The logo screen (scene group "Logo"): the first screen after start-up and
// the one every return to the title passes through. It throws away the
// previous run's player data and server client, loads the saved settings and
// applies their volumes, fades in and, after a tap or `delayTime` seconds,
// loads "Title".

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"

namespace engine::ui {
class Button;
}

class Logo : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Button> transitionButton;  // full screen, starts hidden
    float delayTime = 5;                               // seconds

    // Finishes at the first of a click of the button and `delayTime` seconds
    // of scaled time, then hides the button.
    engine::Task<void> OverTimeOrTap();
    // Applies the three volume steps of the hub's settings to the audio manager.
    void ReflectTheConfiguration();

protected:
    void Start() override;

private:
    engine::Task<void> StartRoutine();
};
