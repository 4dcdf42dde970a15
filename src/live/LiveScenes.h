#pragma once
// The rhythm game's scenes, registered with the scene manager by the app (and
// by tests): the play scene "LivePlay" with its stage, notes, play screen and
// result panel, and the templates its pools are made from.

namespace engine {
class SceneManager;
}

namespace LiveScenes {

inline constexpr const char* kLivePlayScenePath = "Assets/Scenes/LivePlay/LivePlay.unity";

// Registers the scenes and their object templates.
void Register(engine::SceneManager& scenes);

}  // namespace LiveScenes
