#pragma once
// The debug menu (scene group "DebugMenu"): starts any training mini-game,
// the play scene with its debug overlay, or the debug song select directly.
// Built only with the debug tools (TN_DEBUG_TOOLS).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "master/TrainingsMaster.h"

namespace engine::ui {
class Button;
}

class DebugMenu : public engine::Component {
public:
    static constexpr const char* kDebugLiveSelectScenePath = "Assets/Scenes/DebugLiveSelect/DebugLiveSelect.unity";

    /* SET BY THE SCENE */
    // A template key of a button with a text among its children.
    std::string buttonTemplate;
    engine::Ref<engine::SceneObject> buttonRoot;

    using Rows = std::shared_ptr<const std::vector<TrainingsMasterData>>;
    engine::ui::Button* CreateButton(const Rows& items, int index);
    engine::ui::Button* CreateButton(std::function<void()> action, const std::string& gameName);

    void OnClickMiniGame(const Rows& items, int index);
    void OnClickLive();
    void OnClickDebugLiveSelect();

protected:
    void Start() override;

private:
    engine::Task<void> StartRoutine();
};
