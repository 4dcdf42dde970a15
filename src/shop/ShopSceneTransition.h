#pragma once
// What other screens need to open the shop on a tab: the shop's argument
// record and the button component that hands it over (the menu's shop button
// carries one). ShopScene names the record ShopScene::SceneArgument.
//
//   auto* t = button->Owner()->AddComponent<ShopSceneTransition>();
//   t->SceneArgument.InitTabIndex = 1;   // the interior items
//   t->nextLevel = "Shop";
//   button->OnClick().Add([t] { t->Next(); });

#include "frame/ISceneArgument.h"
#include "frame/SceneTransition.h"

struct ShopSceneArgument : SceneArgumentRecord<ShopSceneArgument> {
    ShopSceneArgument() = default;
    explicit ShopSceneArgument(int initTabIndex) : InitTabIndex(initTabIndex) {}
    int InitTabIndex = 0;  // 0 packs, 1 interior items; another index leaves the scene's tab
};

class ShopSceneTransition : public SceneTransitionWithArg<ShopSceneArgument> {};
