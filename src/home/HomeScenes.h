#pragma once
// The scenes of the home screen and the room:
//
//   HomeRoom   the room with its builder, areas, objects, cats and camera, and
//              the interior edit screen beside the camera (its menus hidden
//              outside edit mode); shared by the groups that show the room
//   Home       the home screen: its buttons, banners, marks, windows
//   Interior   the edit mode's main scene (the room switches into edit mode
//              while this group is loaded)
//
// Groups: "Home" = Home + HomeRoom, "Interior" = Interior + HomeRoom. A scene
// in both groups stays loaded, so the room, its objects and its cats survive
// the switch between home and edit mode.

#include <vector>

#include "frame/SceneGroup.h"

namespace engine {
class SceneManager;
}

namespace HomeScenes {

inline constexpr const char* kHomeScenePath = "Assets/Scenes/Home/Home.unity";
inline constexpr const char* kHomeRoomScenePath = "Assets/Scenes/Home/HomeRoom.unity";
inline constexpr const char* kInteriorScenePath = "Assets/Scenes/Interior/Interior.unity";

// The templates of the edit screen's cells, tags and the tutorial pages.
inline constexpr const char* kStockItemCell = "Interior/StockItemCell";
inline constexpr const char* kFloorPaperCell = "Interior/FloorPaperCell";
inline constexpr const char* kWallPaperCell = "Interior/WallPaperCell";
inline constexpr const char* kCeilPaperCell = "Interior/CeilPaperCell";
inline constexpr const char* kHashTagToggle = "Interior/HashTagToggle";
inline constexpr const char* kHashTagChip = "Interior/HashTagChip";
inline constexpr const char* kHomeTutorialPages = "Home/TutorialPages";
inline constexpr const char* kInteriorTutorialPages = "Interior/TutorialPages";
inline constexpr const char* kBannerImage = "Home/BannerImage";
inline constexpr const char* kPageIcon = "Home/PageIcon";

std::vector<Utilities::SceneGroup> Groups();
void Register(engine::SceneManager& scenes);

}  // namespace HomeScenes
