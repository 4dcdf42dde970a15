#pragma once
// A panel's two forms behind a toggle, and a swapper of sprite sets.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}
namespace engine::render {
class SpriteRenderer;
}
namespace engine::ui {
class Sprite;
class Toggle;
}  // namespace engine::ui

class PanelFormToggle : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<engine::SceneObject> form1;
    engine::Ref<engine::SceneObject> form2;
    engine::Ref<engine::Animator> panelChangedAnimator;

    // Sets the animator's "Selected" when it differs from isOn.
    void PlayChangedPanelAnimation(bool isOn);
    // The toggle's listener; the forms are swapped by the panel's animation.
    void FormChange(bool isOn);

protected:
    void Start() override;

private:
    int hashSelected = 0;
};

class SpriteSwapper : public engine::Component {
public:
    struct SwapContext {
        engine::Ref<engine::render::SpriteRenderer> Renderer;
        std::shared_ptr<const engine::ui::Sprite> baseSprite;
        std::shared_ptr<const engine::ui::Sprite> newSprite;
    };
    std::vector<SwapContext> contexts;

    // The scene's set-up: one context per active sprite renderer of the
    // object and its children, each remembering its own sprite; replacement
    // sprites already set are kept.
    void Setup();
    void Swap();
    void Revert();
};
