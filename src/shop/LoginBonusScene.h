#pragma once
// The login bonus screen: its scene, its group "LoginBonus" and the animator
// controllers of its presentation. The title's road after the login and the
// end of a story lead here; the screen leads on to "Home".

#include <memory>

#include "frame/SceneGroup.h"

namespace engine {
struct AnimatorController;
class Scene;
class SceneManager;
}  // namespace engine

namespace LoginBonusScene {

inline constexpr const char* kLoginBonusScenePath = "Assets/Scenes/LoginBonus/LoginBonus.unity";
inline constexpr const char* kGroupName = "LoginBonus";

Utilities::SceneGroup Group();
void Register(engine::SceneManager& scenes);
// Builds the screen into `scene` (its sounds from the content folder's
// sounds, none without them).
void Build(engine::Scene& scene);

// The presentation's motion: layers "Base Layer" (0: the cat enters),
// "Character Layer" (1: it breathes), "Balloon Layer" (2), "Bonus Layer" (3),
// "NextBonus Layer" (4), with the parameters the presentation sets.
std::shared_ptr<const engine::AnimatorController> PresentationController();
// The tap prompt: bool "Entry" shows it blinking.
std::shared_ptr<const engine::AnimatorController> TouchIconController();

}  // namespace LoginBonusScene
