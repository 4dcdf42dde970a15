#pragma once
// The scenes and window templates of the training select and the training
// result (TrainingScenes.cpp registers them with the games).

namespace engine {
class SceneManager;
namespace assets {
class ObjectTemplates;
}
}  // namespace engine

namespace Training {

inline constexpr const char* kStatusWindowTemplate = "Training/StatusWindow";
inline constexpr const char* kConfirmationWindowTemplate = "Training/GameStartConfirmationWindow";
inline constexpr const char* kDokidokiWindowTemplate = "Training/DokidokiConfirmationWindow";
inline constexpr const char* kTutorialPages = "Training/TutorialPages";
// "Training/Button0".."4" and "Training/Icon0".."4": one per status type.
inline constexpr const char* kButtonTemplatePrefix = "Training/Button";
inline constexpr const char* kIconTemplatePrefix = "Training/Icon";

void RegisterTrainingScreenTemplates(engine::assets::ObjectTemplates& templates);
void RegisterTrainingScreenScenes(engine::SceneManager& scenes);

}  // namespace Training
