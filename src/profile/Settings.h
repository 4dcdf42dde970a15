#pragma once
// Settings: the settings screen's controller. While the screen is shown every
// press changes the saved settings of the run at once (GameSettings); the
// record reaches the settings file when the next scene group is handed to the
// loader, and when the application is paused (a closed or killed app keeps
// what the player set).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui
class GameSettings;
class SettingWindow;
struct HomeBgms;

class Settings : public engine::Component {
public:
    /* EDITOR VALUES */
    engine::Ref<SettingWindow> settingWindow;
    engine::Ref<GameSettings> gameSettings;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::Button> passwordSettingButton;
    std::shared_ptr<const HomeBgms> homeBgms;

    // Saves the run's settings record to the settings file (a write failure is logged).
    void SceneGroupLoader_OnLoadMethod();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Task<void> StartRoutine();

    int onLoadMethodId_ = 0;
    bool subscribed_ = false;
};
