#pragma once
// The title screen (scene group "Title"). It shows the version and, for a
// known player, the user ID; plays the title music and the logo performance;
// then waits for a tap on the full-screen start button. A new player agrees
// to the terms and the privacy policy (each asked until agreed during this
// visit) and chooses a new account ("UserRegist", after the cities table) or
// a takeover; a known player logs in, loads the post-login data, downloads
// assets when needed and goes on to the introduction story, the login bonus
// or the home screen. The support button opens the support menu.

#include <array>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "server/bodies/CommonResponseBody.h"
#include "ui/audio/SoundInfo.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui
class TitleSupportWindow;
class UserRegistration;

// The title logo performance: "Enter", one title call after 1200 ms (or at a
// skip), and the end state "Base Layer.Idle".
class TitleStartDirecting : public engine::Component {
public:
    static constexpr double kVoiceDelayMs = 1200;
    // The bound of the wait for the end state (logged when passed).
    static constexpr double kIdleBoundSeconds = 10.0;

    engine::Ref<engine::ui::Button> animationSkipButton;
    engine::Ref<engine::Animator> titleLogoAnimator;
    int enterId = 0;
    int idleHash = 0;
    int skipId = 0;
    std::vector<SoundInfo> titleLogoVoices = std::vector<SoundInfo>(5);

    TitleStartDirecting();

    engine::Task<void> TitleDirecting();
    engine::Task<void> Directing(int voiceNum);

private:
    void PlayVoiceOnce(int voiceNum);
};

class Title : public engine::Component {
public:
    // The wait after the start tap of a known player, with the login running.
    static constexpr double kTapWaitMs = 1300;

    engine::Ref<TitleSupportWindow> titleSupportWindow;
    engine::Ref<UserRegistration> userRegistration;
    engine::Ref<TitleStartDirecting> titleStartDirecting;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::Button> homeButton;
    engine::Ref<engine::ui::Button> supportWindowButton;
    engine::Ref<engine::ui::Text> versionText;
    engine::Ref<engine::ui::Text> playerIdText;
    engine::audio::AudioClipPtr bgm;
    SoundInfo tapSound;

    bool NewPlayFlag() const { return newPlayFlag; }
    void SetNewPlayFlag(bool value) { newPlayFlag = value; }
    bool ProcessingFlag() const { return processingFlag; }

    void OnHomeButtonClicked();
    engine::Task<void> SceneTransitionProcess();
    engine::Task<void> LoginProcess();
    engine::Task<TN::Network::SceneResultCode> LoginServerConnection();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<void> StartRoutine();
    engine::Task<void> StartRoad();

    bool newPlayFlag = false;
    bool processingFlag = false;
    bool termsOfServiceAgreed = false;
    bool privacyPolicyAgreed = false;
};
