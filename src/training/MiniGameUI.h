#pragma once
// The heads-up display every mini-game scene carries:
//
//   MiniGameUI        its parts: banners, the pause and how-to-play windows,
//                     five buttons and the score meter
//   MiniGameUITelop   start, finish, tempo-up and resume-countdown banners
//   MiniGameUIButton  binds the buttons to the session: pause, resume with a
//                     three-second countdown, the how-to-play page, and quit
//                     back to the training select with the hearts given back
//
// The pause and how-to-play windows and the resume countdown run in unscaled
// time (the game's time scale is 0 while they show); the start banner before
// the game runs in scaled time.

#include <array>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace engine::media {
class ParticleSystem;
}
class CommonWindowAnimation;
class MiniGameManager;
class ScoreMeter;

class MiniGameUITelop : public engine::Component {
public:
    static constexpr double kStateWaitSeconds = 10.0;  // bound of every banner wait (unscaled)

    /* EDITOR VALUES */
    engine::Ref<engine::Animator> eventPopUp;          // "LessonStart", "LessonFinish"; idle "Base Layer.NoneMotion"
    engine::Ref<engine::Animator> speedUp;             // "TempoUp"
    engine::Ref<engine::Animator> countdownAnimation;  // "Enter"; counting "Base Layer.Countdown"
    std::array<engine::Ref<engine::media::ParticleSystem>, 2> startParticles;

    SoundInfo StartSE, FinishSE, TempoUpSE, CountdownSE;

    /* BANNERS */
    // Countdown and start banner before the game, under a touch block.
    engine::Task<void> StartAnimation();
    engine::Task<void> FinishAnimation();
    void TempoUpAnimation();
    // The resume countdown while the game stays paused (unscaled time).
    engine::Task<void> CountdownAnimation();
    // One count sound a second, the first at once.
    engine::Task<void> PlayCountdownSE(int countdownSeconds, bool ignoreTimeScale = false);
    void DebugStartAnimation();
    void DebugFinishAnimation();

    bool IsPaused() const { return isPaused; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Task<void> WaitNoneMotion(const char* what);
    void Play(const SoundInfo& sound, int index = -1);
    static int FirstEmptyGameSource();

    int noneMotionHash = 0, lessonStartId = 0, lessonFinishId = 0, tempoUpId = 0;
    int countDownHash = 0, enterId = 0;
    bool isPaused = false;
};

class MiniGameUI : public engine::Component {
public:
    /* EDITOR VALUES */
    engine::Ref<MiniGameUITelop> miniGameUITelop;
    engine::Ref<CommonWindowAnimation> pauseWindowAnimation;
    engine::Ref<CommonWindowAnimation> howToPlayWindowAnimation;
    engine::Ref<engine::ui::Button> pauseButton;
    engine::Ref<engine::ui::Button> restartButton;
    engine::Ref<engine::ui::Button> breakButton;
    engine::Ref<engine::ui::Button> descriptionButton;
    engine::Ref<engine::ui::Button> descriptionCloseButton;
    engine::Ref<ScoreMeter> scoreMeter;
    engine::Ref<engine::SceneObject> pauseWindow;
    engine::Ref<engine::SceneObject> pauseGround;
    engine::Ref<engine::SceneObject> howToPlay;
    engine::Ref<engine::ui::Image> explanatoryImage;
    engine::Ref<engine::ui::Text> explanatoryText;
    engine::Color rainbow{1, 1, 1, 1};  // drawn once before play

    MiniGameUITelop* MiniGameUITelopPart() const { return miniGameUITelop.Get(); }
    engine::ui::Button* PauseButton() const { return pauseButton.Get(); }
    ScoreMeter* ScoreMeterPart() const { return scoreMeter.Get(); }
    engine::SceneObject* HowToPlay() const { return howToPlay.Get(); }

    // Initialises the meter, then draws the rainbow object for one frame.
    engine::Task<void> Initialize(float clearPercent);
    void CreateRainbowObject();
    void DestroyRainbowObject();

private:
    engine::Ref<engine::SceneObject> rainbowObject;
};

class MiniGameUIButton : public engine::Component {
public:
    engine::Ref<MiniGameUI> miniGameUI;
    engine::Ref<MiniGameManager> miniGameManger;

    bool DebugPlayFlag() const { return debugPlayFlag_; }
    void SetDebugPlayFlag(bool value) { debugPlayFlag_ = value; }

    // Wires the buttons once; the quit button only with enableSceneQuitButton.
    void Initialize(bool enableSceneQuitButton);

    void Pause();
    void UnPause();
    void OpenDescription();
    void CloseDescription();
    void GoToTrainingSelect();
    // Gives the hearts of a regular start back to the player (memory only),
    // once: the argument is cleared with it. Nothing for a debug start.
    static void RefundHearts();

private:
    engine::Task<void> PauseRoutine();
    engine::Task<void> UnPauseRoutine();
    engine::Task<void> OpenDescriptionRoutine();
    engine::Task<void> CloseDescriptionRoutine();
    // The resume countdown (none in a debug play), then the session goes on.
    engine::Task<void> ResumeAfterCountdown();
    void PlayButtonSound(const SoundInfo* sound);

    bool debugPlayFlag_ = false;
    bool resuming_ = false;
    bool pausedForDescription_ = false;  // the how-to-play page paused the game
};
