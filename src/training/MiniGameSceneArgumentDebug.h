#pragma once
// The mini-games' debug argument: a mini-game that finds it loads its level
// data from `assetAddress` instead of taking the training argument.

#include <string>

#include "frame/ISceneArgument.h"

struct MiniGameSceneArgumentDebug : SceneArgumentRecord<MiniGameSceneArgumentDebug> {
    int id = 0;
    std::string assetAddress;
};
