#pragma once
// The play scene's debug argument: the debug menu stores it, the play scene's
// debug overlay reads it.

#include <string>

#include "frame/ISceneArgument.h"
#include "savedata/Enums.h"

namespace LivePlay {

struct AssetAddressName {
    std::string AssetLyricsName;
    std::string AssetImageName;
    std::string AssetCutinName;
    std::string AssetScoreName;
    std::string AssetMusicName;
};

struct DebugSceneArgument : SceneArgumentRecord<DebugSceneArgument> {
    int liveId = 0;
    TN::Data::LiveDifficulty difficultyLevel{};
    AssetAddressName assetAddressName;
    int initClearLine = 0;
};

}  // namespace LivePlay
