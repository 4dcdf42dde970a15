#pragma once
// AdvSceneController: the story scene. What other screens hand it through
// Common::SceneArgument: the story to play.
//
//   Common::Instance()->SetSceneArgument(AdvSceneController::SceneArgument{TN::Data::StoryType::Main, 1});

#include "frame/ISceneArgument.h"
#include "savedata/Enums.h"

class AdvSceneController {
public:
    struct SceneArgument : SceneArgumentRecord<SceneArgument> {
        SceneArgument() = default;
        SceneArgument(TN::Data::StoryType storyType, int id) : storyType(storyType), id(id) {}
        TN::Data::StoryType storyType = TN::Data::StoryType::Main;
        int id = 0;
    };
};
