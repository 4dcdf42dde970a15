#pragma once
// The scenes of the training: the training select, the result, and one scene
// per mini-game (at the scene paths the trainings table names), with the
// object templates they instantiate. The frame registers them with its own.

#include "engine/core/Math.h"

namespace engine {
class SceneManager;
class SceneObject;
namespace assets {
class ObjectTemplates;
}
}  // namespace engine
class MiniGameDebug;
class MiniGameManager;
class ScoreMeter;

namespace Training {

inline constexpr const char* kTrainingSelectScenePath = "Assets/Scenes/Training/TrainingSelect.unity";
inline constexpr const char* kTrainingResultScenePath = "Assets/Scenes/Training/TrainingResult.unity";
inline constexpr const char* kDanceScenePath = "Assets/Scenes/Training/Dance.unity";
inline constexpr const char* kWaterfallScenePath = "Assets/Scenes/Training/Waterfall.unity";
inline constexpr const char* kEtiquetteScenePath = "Assets/Scenes/Training/Etiquette.unity";
inline constexpr const char* kRopeJumpScenePath = "Assets/Scenes/Training/RopeJump.unity";

void RegisterTrainingScenes(engine::SceneManager& scenes);
// The object templates of the training (registered with the scenes; tests call it alone).
void RegisterTrainingTemplates();

// The HUD every game scene carries, wired to the session on `game`.
void BuildMiniGameHud(engine::SceneObject& canvasRoot, MiniGameManager& manager);
// Each game's own scene and templates.
void RegisterWaterfallTemplates(engine::assets::ObjectTemplates& templates);
void RegisterWaterfallScene(engine::SceneManager& scenes);
void RegisterEtiquetteTemplates(engine::assets::ObjectTemplates& templates);
void RegisterEtiquetteScene(engine::SceneManager& scenes);
void RegisterRopeJumpScene(engine::SceneManager& scenes);

#if TN_DEBUG_TOOLS
// The debug panel of a game scene: an auto toggle and the good and bad counts.
MiniGameDebug* BuildMiniGameDebugPanel(engine::SceneObject& object);
#endif

// A score meter with its steps (30, 60, 90, 100) and its clear mark.
ScoreMeter* BuildScoreMeter(engine::SceneObject& parent, engine::Vec2 position);

}  // namespace Training
