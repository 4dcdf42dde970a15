#pragma once
// The scenes of the shop and the rewards, with their scene groups:
//
//   Shop        the shop (packs and interior items, their windows and the box)
//   ItemGift    the gift list over the room (the room scene is the home's)
//
// The frame registers them with its own scenes and puts the groups in its table.

#include <vector>

#include "frame/SceneGroup.h"

namespace engine {
class SceneManager;
class SceneObject;
}
class ShopInteriorItemInfoDialog;

namespace ShopScenes {

inline constexpr const char* kShopScenePath = "Assets/Scenes/Shop/Shop.unity";
inline constexpr const char* kItemGiftScenePath = "Assets/Scenes/ItemGift/ItemGift.unity";
inline constexpr const char* kShopTutorialPages = "Shop/TutorialPages";

std::vector<Utilities::SceneGroup> Groups();
void Register(engine::SceneManager& scenes);

// The item window of the shop and the gift scene (interior or gift item).
ShopInteriorItemInfoDialog* BuildItemInfoDialog(engine::SceneObject& parent);

}  // namespace ShopScenes
