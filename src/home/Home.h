#pragma once
// Home: the home screen. What other screens hand it through
// Common::SceneArgument.
//
//   Common::Instance()->SetSceneArgument(Home::SceneArgument{true});   // show the fan-rank-up

#include "frame/ISceneArgument.h"

class Home {
public:
    struct SceneArgument : SceneArgumentRecord<SceneArgument> {
        SceneArgument() = default;
        explicit SceneArgument(bool fanRankUp) : fanRankUp(fanRankUp) {}
        bool fanRankUp = false;  // the home screen starts with its fan-rank-up presentation
    };
};
