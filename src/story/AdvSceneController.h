#pragma once
// AdvSceneController: the story scene "Adv". It plays the story that the
// scene argument names: the story tables give its scenario, the starter
// loads and boots the engine, the player reads (taps, automatic advance,
// skip), then "story/done" reports it, the player data is brought up to
// date, the introduction step is recorded for the introduction story, and
// the next scene loads: "LoginBonus", "Home" or, on failure, the title.
//
//   Common::Instance()->SetSceneArgument(AdvSceneController::SceneArgument{TN::Data::StoryType::Main, 1});
//   Common::LoadScene("Adv", true, true);
//
// A story id with no row in its table is not playable: it is dropped from
// the unread stories and the player goes home. A story whose files cannot
// be loaded returns to the title. Neither leaves the screen blocked.

#include <functional>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "frame/ISceneArgument.h"
#include "savedata/Enums.h"
#include "server/bodies/GameBodies.h"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui
namespace engine::vn {
class AdvEngine;
class AdvPage;
}  // namespace engine::vn
class StoryEngineStarter;
class ViewersCountController;

class AdvSceneController : public engine::Component {
public:
    struct SceneArgument : SceneArgumentRecord<SceneArgument> {
        SceneArgument() = default;
        SceneArgument(TN::Data::StoryType storyType, int id) : storyType(storyType), id(id) {}
        TN::Data::StoryType storyType = TN::Data::StoryType::Main;
        int id = 0;
    };

    using StoryDoneResponse = std::optional<TN::Network::StoryDoneResponseBody>;

    static constexpr const char* tutorialScenarioName = "Tutorial1";
    // Bound of the wait for the engine's boot (its own file waits are bounded too).
    static constexpr double kBootWaitSeconds = 180;

    /* SET BY THE SCENE */
    engine::Ref<engine::vn::AdvEngine> advEngine;
    engine::Ref<engine::ui::Toggle> autoToggle;
    engine::Ref<engine::ui::Button> skipButton;
    engine::Ref<ViewersCountController> viewersCountController;
    engine::Ref<engine::vn::AdvPage> advPage;
    // The story's screen (bubble, header, tap area): put away once the story
    // is over and a download runs, whose progress is drawn beneath it.
    engine::Ref<engine::SceneObject> storyScreen;
    engine::audio::AudioClipPtr beginPageSe;

    // The server and download steps; by default "story/done" on the hub's
    // client, TutorialStepUpdateFlow and the download scene of the loaded scenes.
    std::function<engine::Task<StoryDoneResponse>(int storyId, int storyType)> storyDoneRequest;
    std::function<engine::Task<TN::Network::SceneResultCode>(TN::Data::TutorialStepType)> tutorialStepUpdate;
    std::function<engine::Task<bool>(bool fadeOutOnSuccess)> downloadSequence;

    // The root directory of character files of the type "Custom" is empty:
    // they are addressed by their plain file name.
    static void CustomFileTypeRootDir(const std::string& fileType, std::string& rootDir);

    /* STATE */
    const SceneArgument& Arg() const { return arg; }
    const std::string& ScenarioName() const { return scenarioName; }
    bool IsUnreadTutorial() const { return isUnreadTutorial; }
    // The start sequence has ended (whichever way).
    bool IsSequenceOver() const { return sequenceOver_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> StartSequence();
    // Steps 12 to 18: the report and the next scene.
    engine::Task<void> ReportAndLeave();
    engine::Task<bool> RunDownloadSequence();
    static void PlayButtonSound(bool yes);

    engine::Ref<StoryEngineStarter> starter;
    SceneArgument arg{TN::Data::StoryType::Main, 0};
    std::string scenarioName;
    StoryDoneResponse response;
    bool isUnreadTutorial = false;
    bool sequenceOver_ = false;

    int rootDirId_ = 0;
    int toggleId_ = 0;
    int skipId_ = 0;
    int beginTextId_ = 0;
    int endPageId_ = 0;
};
