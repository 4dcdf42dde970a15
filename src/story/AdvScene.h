#pragma once
// The story scene "Adv": the scenario engine with its file hook, starter and
// custom commands, the story camera with the colour-fade image effect, the
// speech bubble, the auto toggle, the skip button, the viewer counter and a
// download screen; and the object templates the stories show (the cats and
// the effects).

namespace engine {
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

// Registers the scene and the templates.
void RegisterAdvScene(engine::SceneManager& scenes);

}  // namespace Story
