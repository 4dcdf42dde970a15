#pragma once
// Debug tools for server requests (only with TN_DEBUG_TOOLS): a hidden menu
// opened by holding two fingers on the screen, one of them on a trigger
// area, for a second; and a panel that fills a present-send request (which
// this build does not send).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "server/bodies/GameBodies.h"

namespace engine::ui {
class Button;
class Dropdown;
class InputField;
class RectTransform;
class Toggle;
}  // namespace engine::ui
class DebugInputDate;
namespace engine {
class Scene;
}

class RequestDebugManager : public engine::Component {
public:
    static constexpr float pushTime = 1.0f;
    // The scene group of the debug screens, opened from the menu's scene panel.
    static constexpr const char* kDebugMenuGroup = "DebugMenu";

    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::RectTransform> showInputRect;
    engine::Ref<engine::SceneObject> debugMenuRoot;
    engine::Ref<engine::SceneObject> contentSelectRoot;
    engine::Ref<engine::SceneObject> contentRoot;
    engine::Ref<engine::ui::Button> backButton;

    void ActiveContent(int contentIndex);
    void DisableContent();
    float Timer() const { return timer_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<engine::ui::Button>> contentButtons_;
    std::vector<engine::Ref<engine::SceneObject>> contentRoots_;
    float timer_ = 1.0f;
};

class PresentSendDebugController : public engine::Component {
public:
    /* SET BY THE SCENE */
    engine::Ref<engine::ui::Dropdown> typeDropDown;
    engine::Ref<engine::ui::InputField> presentIdInput, numInput, messageIdInput;
    engine::Ref<DebugInputDate> expireAtInput;
    engine::Ref<engine::ui::Toggle> expireAtToggle;
    engine::Ref<engine::ui::Button> requestButton;

    const TN::Network::PresentSendRequestBody& RequestBody() const { return requestBody_; }
    // The send handler's run: fills the expiry, then logs that the debug
    // connection is switched off; nothing is sent.
    engine::Task<void> Send();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    TN::Network::PresentSendRequestBody requestBody_;
};

// The hidden menu on the persistent scene: a trigger area at the top-left
// corner, the list of its panels (the present send, the clock with its date
// entries, the way to the debug menu's scenes), and the back and close buttons.
void BuildRequestDebugMenu(engine::Scene& scene);
