#pragma once
// Button components that change the screen.

#include <string>

#include "engine/core/Component.h"
#include "frame/Common.h"
#include "frame/SceneGroup.h"
#include "frame/SceneGroupLoader.h"

class SceneTransition : public engine::Component {
public:
    std::string nextLevel;
    bool fadeOut = true;
    void Next() { Common::LoadScene(nextLevel, fadeOut, true); }
};

template <typename T>
class SceneTransitionWithArg : public engine::Component {
public:
    T SceneArgument{};
    std::string nextLevel;
    bool fadeOut = true;
    virtual void Next()
    {
        if (auto* hub = Common::Instance()) hub->SetSceneArgument(SceneArgument);
        Common::LoadScene(nextLevel, fadeOut, true);
    }
};

// Debug: loads a group directly, registering it first when needed; no fade,
// no touch block, no scene argument.
class LoadCustomSceneGroup : public engine::Component {
public:
    Utilities::SceneGroup sceneGroup;
    void OnClick()
    {
        auto* hub = Common::Instance();
        auto* loader = hub ? hub->SceneGroupLoader() : nullptr;
        if (!loader) return;
        if (!loader->ContainsGroup(sceneGroup.name)) loader->AddGroup(sceneGroup);
        loader->Load(sceneGroup);
    }
};
