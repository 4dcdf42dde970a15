#pragma once
// The title screen's scene: the title with its logo performance, the start
// and support buttons, the first-start and support dialogs' templates, and
// the asset download screen the known player's road runs.

#include <filesystem>

namespace engine {
class SceneManager;
}
class TitleSupportWindow;
class UserRegistration;

namespace Frame {

inline constexpr const char* kTitleScenePath = "Assets/Scenes/Title/Title.unity";

// Registers the scene and the templates of its dialogs; the title's music,
// tap sound and title calls come from the content folder's sounds (none
// without a content folder).
void RegisterTitleScene(engine::SceneManager& scenes, const std::filesystem::path& contentDir);
// Points the first-start road or the support menu at those dialog templates.
void UseTitleWindowTemplates(UserRegistration& registration);
void UseTitleWindowTemplates(TitleSupportWindow& support);

}  // namespace Frame
