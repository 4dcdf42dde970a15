#pragma once
// The scenes of the training: the training select, the result, and one scene
// per mini-game (at the scene paths the trainings table names), with the
// object templates they instantiate. The frame registers them with its own.

#include "engine/core/Math.h"

namespace engine {
class SceneManager;
class SceneObject;
}  // namespace engine
class MiniGameManager;
class ScoreMeter;

namespace Training {

inline constexpr const char* kTrainingSelectScenePath = "Assets/Scenes/Training/TrainingSelect.unity";
inline constexpr const char* kTrainingResultScenePath = "Assets/Scenes/Training/TrainingResult.unity";
inline constexpr const char* kDanceScenePath = "Assets/Scenes/Training/Dance.unity";

void RegisterTrainingScenes(engine::SceneManager& scenes);
// The object templates of the training (registered with the scenes; tests call it alone).
void RegisterTrainingTemplates();

// The HUD every game scene carries, wired to the session on `game`.
void BuildMiniGameHud(engine::SceneObject& canvasRoot, MiniGameManager& manager);
// A score meter with its steps (30, 60, 90, 100) and its clear mark.
ScoreMeter* BuildScoreMeter(engine::SceneObject& parent, engine::Vec2 position);

}  // namespace Training
