#pragma once
// The story scene "Adv": the scenario engine with its file hook, starter and
// custom commands, the story camera with the colour-fade image effect, the
// speech bubble, the auto toggle, the skip button, the viewer counter and a
// download screen; and the object templates the stories show (the cats and
// the effects).

#include <memory>

namespace engine {
struct AnimatorController;
class SceneManager;
}

namespace Story {

inline constexpr const char* kAdvScenePath = "Assets/Scenes/Adv/Adv.unity";
// Where every story file lies in the asset catalogue.
inline constexpr const char* kRootResourceDir = "Story";
// The five cats, as their character labels and template keys ("Story/Cat/<name>").
inline constexpr const char* kCatNames[] = {"Tove", "Orla", "Nanse", "Pell", "Kelda"};
// The effect templates "ExEffect" can show (by effect name under the root).
inline constexpr const char* kEffectNames[] = {"Effect/Exclamation", "Effect/Heart"};

// The animations of the templates: a cat's ("Idle", "Happy", "Surprised",
// "Nod", played by name) and an effect's ("Enter" to "Loop"; the trigger
// "Exit" plays "Exit" to "Reset").
std::shared_ptr<const engine::AnimatorController> CatAnimation();
std::shared_ptr<const engine::AnimatorController> EffectAnimation();

// Registers the scene and the templates.
void RegisterAdvScene(engine::SceneManager& scenes);

}  // namespace Story
