#pragma once
// The scenes of the training: the training select, the result, and one scene
// per mini-game (at the scene paths the trainings table names), with the
// object templates they instantiate. The frame registers them with its own.

#include <string>

#include "engine/core/Math.h"
#if TN_DEBUG_TOOLS
#include "engine/core/SceneObject.h"
#include "training/MiniGameAutoInput.h"
#include "training/debug/MiniGameDebug.h"
#endif

namespace engine {
class Scene;
class SceneManager;
class SceneObject;
namespace ui {
class Canvas;
}
namespace assets {
class ObjectTemplates;
}
}  // namespace engine
class CreateLevelData;
class DesignatingTrainingResults;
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
inline constexpr const char* kMusicalScaleScenePath = "Assets/Scenes/Training/MusicalScale.unity";

void RegisterTrainingScenes(engine::SceneManager& scenes);
// The object templates of the training (registered with the scenes; tests call it alone).
void RegisterTrainingTemplates();

// The canvas a game draws its play field on (sorting order 0). It holds
// pictures, not controls: it takes no pointer events, so a touch anywhere on
// the field reaches the game's gesture recogniser, which stays silent for
// touches that begin over the UI. The HUD's canvas above it keeps the buttons.
engine::ui::Canvas* CreatePlayCanvas(engine::Scene& scene, std::string name);
// The HUD every game scene carries, wired to the session on `game`.
void BuildMiniGameHud(engine::SceneObject& canvasRoot, MiniGameManager& manager);
// Each game's own scene and templates.
void RegisterWaterfallTemplates(engine::assets::ObjectTemplates& templates);
void RegisterWaterfallScene(engine::SceneManager& scenes);
void RegisterEtiquetteTemplates(engine::assets::ObjectTemplates& templates);
void RegisterEtiquetteScene(engine::SceneManager& scenes);
void RegisterRopeJumpScene(engine::SceneManager& scenes);
void RegisterMusicalScaleTemplates(engine::assets::ObjectTemplates& templates);
void RegisterMusicalScaleScene(engine::SceneManager& scenes);

// The session of a game on `object`: its manager with the score keeper, the
// game clock and (for games that move on the beat) the beat clock, started
// alone at the level asset `address`.
MiniGameManager* AddMiniGameSession(engine::SceneObject& object, const std::string& address, bool withBeatClock);

#if TN_DEBUG_TOOLS
// The debug panel of a game scene: an auto toggle and the good and bad
// counts; start, finish, a random level and the exit (debug starts); the
// designated result (regular starts).
MiniGameDebug* BuildMiniGameDebugPanel(engine::SceneObject& object);
// The result-designating widget (a toggle and a 0..100 % stepper) under `parent`.
DesignatingTrainingResults* BuildDesignatingTrainingResults(engine::SceneObject& parent, engine::Vec2 position);
// The panel on its own object at the lower left of a game's HUD.
MiniGameDebug* BuildDebugOverlay(engine::SceneObject& hudRoot, const char* name);

// A game's debug part on a new overlay, answering its panel.
template <typename Debug>
Debug* AddDebugOverlay(engine::SceneObject& hudRoot, const char* name)
{
    auto* panel = BuildDebugOverlay(hudRoot, name);
    auto* debug = panel->Owner()->template AddComponent<Debug>();
    debug->miniGameDebug = engine::Ref<MiniGameDebug>(panel);
    return debug;
}

// The auto input of a debug part: it plays each note `judgeTime` seconds after its time.
template <typename Debug>
MiniGameAutoInput* AddAutoInput(Debug& debug, float judgeTime)
{
    auto* input = debug.Owner()->template AddComponent<MiniGameAutoInput>();
    input->judgeTime = judgeTime;
    debug.autoInput = engine::Ref<MiniGameAutoInput>(input);
    return input;
}

// The random-level generator behind a debug overlay's "random" button, on the
// session `manager`; the caller chooses the fields and their pools.
CreateLevelData* AddLevelGenerator(MiniGameDebugPart& debug, MiniGameManager& manager);
#endif

// A score meter with its steps (30, 60, 90, 100) and its clear mark.
ScoreMeter* BuildScoreMeter(engine::SceneObject& parent, engine::Vec2 position);

}  // namespace Training
