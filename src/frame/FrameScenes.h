#pragma once
// The scenes of the game: the persistent scene "Common" with the hub and
// everything it owns, the first scene of the build ("Startup"), every
// subsystem's screens and the scene-group configuration. The app registers
// them with RegisterGameScenes; tests do the same.

#include <filesystem>
#include <optional>
#include <string>

#include "frame/SceneGroup.h"

namespace engine {
class SceneManager;
class Engine;
}  // namespace engine

namespace Frame {

inline constexpr const char* kCommonScenePath = "Assets/Scenes/Common/Common.unity";
inline constexpr const char* kStartupScenePath = "Assets/Scenes/Startup/Startup.unity";
inline constexpr const char* kLogoScenePath = "Assets/Scenes/Logo/Logo.unity";

struct FrameSceneOptions {
    std::optional<std::string> serverBaseURL;  // the build's server address
    std::filesystem::path contentDir;          // what ships with the app; empty: no sound files
};

// The groups of the build and its persistent scene "Common".
Utilities::SceneGroupConfig DefaultSceneGroupConfig();

// Registers every scene of the game and the object templates they are made
// from, and (with a content folder) the shipped catalogues and settings.
void RegisterGameScenes(engine::SceneManager& scenes, const FrameSceneOptions& options);

// Reads the cipher's key material from the folder and installs it. False
// (logged) when the folder is missing, short or damaged: a start-up error.
bool LoadKeyMaterial(const std::filesystem::path& folder);

// The whole start: the static resets, the start-up hook (which loads "Common")
// and the first scene. Returns false when the hub did not come up.
bool Boot(engine::Engine& engine);

}  // namespace Frame
