#pragma once
// The title screen's scene: the title with its logo performance, the start
// and support buttons, the first-start and support dialogs' templates, and
// the asset download screen the known player's road runs.

namespace engine {
class SceneManager;
}
class TitleSupportWindow;
class UserRegistration;

namespace Frame {

inline constexpr const char* kTitleScenePath = "Assets/Scenes/Title/Title.unity";

// Registers the scene and the templates of its dialogs.
void RegisterTitleScene(engine::SceneManager& scenes);
// Points the first-start road or the support menu at those dialog templates.
void UseTitleWindowTemplates(UserRegistration& registration);
void UseTitleWindowTemplates(TitleSupportWindow& support);

}  // namespace Frame
