#pragma once
// The home screen's reward windows, built under a parent of its scene (an
// object stretched over the screen's canvas): each Build* makes the window
// (inactive, as the InteriorWindowBase family lies in its scene) with its
// rows, buttons, pictures and sounds, and returns it.
//
//   auto* box = Shop::BuildPresentBoxDialog(*windows);       // + its result window
//   auto* missions = Shop::BuildMissionDialog(*windows);     // + its reward window
//   auto* weather = Shop::BuildWeatherReportDialog(*windows);
//
// The buttons' results: present box and missions Close (0), CollectAll (1);
// the weather report OK. The caller wires what they do (Part of the home screen).

namespace engine {
class SceneObject;
}
class PresentBoxDialog;
class MissionDialog;
class WeatherReportDialog;

namespace Shop {

inline constexpr int kPresentBoxRows = 5;
inline constexpr int kMissionRows = 4;

PresentBoxDialog* BuildPresentBoxDialog(engine::SceneObject& parent);
MissionDialog* BuildMissionDialog(engine::SceneObject& parent);
// With the debug tools, the window carries the weather debug panel.
WeatherReportDialog* BuildWeatherReportDialog(engine::SceneObject& parent);

}  // namespace Shop
