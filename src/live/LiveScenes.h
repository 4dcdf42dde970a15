#pragma once
// The rhythm game's scenes, registered among the game's scenes
// (Frame::RegisterGameScenes): the play scene "LivePlay" with its stage,
// notes, play screen and result panel, the song select "LiveSelect" with its
// panels and lyrics window, and the templates they are made from.

namespace engine {
class SceneManager;
}

namespace LiveScenes {

inline constexpr const char* kLivePlayScenePath = "Assets/Scenes/LivePlay/LivePlay.unity";
inline constexpr const char* kLiveSelectScenePath = "Assets/Scenes/LiveSelect/LiveSelect.unity";
// The lyrics window's template: an addressable asset (a catalogue entry of kind "template").
inline constexpr const char* kLyricsWindowTemplate = "LiveSelect/LyricsWindow";

// The play scene's canvases: the stage and its controls, then (in front of
// anything a tool draws over the stage) the pause window and the result panel.
inline constexpr int kPlayCanvasOrder = 10;
inline constexpr int kPlayFrontOrder = 12;

// Registers the scenes and their object templates.
void Register(engine::SceneManager& scenes);
// The song select alone (Register includes it).
void RegisterSelect(engine::SceneManager& scenes);

}  // namespace LiveScenes
