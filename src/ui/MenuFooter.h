#pragma once
// MenuFooter: the footer bar of the menu frame with the main navigation
// buttons and the badge that marks a new song. Every button that leads to
// another screen asks that screen to greet the player with its voice.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

class MenuFooter : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Image> liveNew;
    std::vector<engine::Ref<engine::ui::Button>> playVoiceTransitionButtons;

    // The new-song badge is shown exactly when isNewLive.
    void UpdateInfo(bool isNewLive);
    // The next screen plays its greeting voice (GameStateInfo::IsPlayEnterVoice).
    void EnablePlayEnterVoice();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<int> listenerIds_;  // one per button, in order
};
