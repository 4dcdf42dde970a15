#pragma once
// The debug scenes of the build (only with TN_DEBUG_TOOLS).

namespace engine {
class SceneManager;
}

namespace Frame {

inline constexpr const char* kDebugMenuScenePath = "Assets/Scenes/DebugMenu/DebugMenu.unity";
inline constexpr const char* kDebugMenuButtonTemplate = "DebugMenuButton";

void RegisterDebugScenes(engine::SceneManager& scenes);

}  // namespace Frame
