#pragma once
// The scenes of the profile and the settings screens, their groups and the
// templates of their dialogs:
//
//   "UserRegist"  the profile screen for a new player (registration mode);
//                 the title's new-account road leads here
//   "Profile"     the same screen for a player with an account (profile mode)
//   "Settings"    the settings screen
//
// The screen decides its mode itself (Profile), so both groups hold the one
// profile scene.

#include <vector>

#include "frame/SceneGroup.h"

namespace engine {
class SceneManager;
}

namespace ProfileScenes {

inline constexpr const char* kProfileScenePath = "Assets/Scenes/Profile/Profile.unity";
inline constexpr const char* kSettingsScenePath = "Assets/Scenes/Settings/Settings.unity";

// The dialogs made from templates.
inline constexpr const char* kNicknameWindow = "Profile/NicknameWindow";
inline constexpr const char* kPrefecturesWindow = "Profile/PrefecturesWindow";
inline constexpr const char* kBirthdayWindow = "Profile/BirthdayWindow";
inline constexpr const char* kPasswordSettingWindow = "Settings/PasswordSettingWindow";
inline constexpr const char* kSettingsCompletionWindow = "Settings/SettingsCompletionWindow";

std::vector<Utilities::SceneGroup> Groups();
// The two scenes and the dialog templates; sounds come from the content
// folder's sounds (none without one).
void Register(engine::SceneManager& scenes);

}  // namespace ProfileScenes
