#pragma once
// AdvTestDebugController: the story debug panel (debug builds only): starts
// any story by its kind (the dropdown's index) and id (the text input).
// The panel lies in the debug menu's scene.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "story/AdvSceneController.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Dropdown;
class InputField;
}  // namespace engine::ui

class AdvTestDebugController : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::InputField> storyIdInputField;
    engine::Ref<engine::ui::Dropdown> storyTypeDropdown;
    engine::Ref<engine::ui::Button> runButton;

    const AdvSceneController::SceneArgument& Argument() const { return sceneArgument; }

    // A 32-bit integer becomes the id; any other text clears the input and keeps the id.
    void OnIdChanged(const std::string& text);
    void OnTypeChanged(int index);
    void Run();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AdvSceneController::SceneArgument sceneArgument{TN::Data::StoryType::Main, 0};
    int inputId_ = 0;
    int dropdownId_ = 0;
    int runId_ = 0;
};

// The panel's objects, in the debug menu's scene.
void BuildAdvTestDebugPanel(engine::Scene& scene);
