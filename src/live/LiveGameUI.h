#pragma once
// The play screen's widgets:
//   LiveGameUI        the controls (pause, resume, quit, result OK), the
//                     pause window and backdrop, the gauge and the telops
//   LiveUITelop       the start telop before a song and the three-second
//                     countdown when the game resumes from pause
//   DrawNumberSprite  a number drawn with digit pictures (the running combo)
//   LiveComboUp       the result panel's count-up of the maximum combo

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/audio/SoundInfo.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine::ui
class LiveScoreGauge;
class LiveUITelop;
class DrawLiveResult;

class LiveGameUI : public engine::Component {
public:
    engine::Ref<::LiveUITelop> liveUITelop;
    engine::Ref<engine::ui::Button> pauseButton;
    engine::Ref<engine::ui::Button> restartButton;
    engine::Ref<engine::ui::Button> breakButton;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<LiveScoreGauge> scoreGauge;
    engine::Ref<engine::SceneObject> pauseWindow;
    engine::Ref<engine::SceneObject> pauseGround;

    ::LiveUITelop* LiveUITelop() const { return liveUITelop.Get(); }
    LiveScoreGauge* ScoreGauge() const { return scoreGauge.Get(); }
    engine::ui::Button* PauseButton() const { return pauseButton.Get(); }
    engine::ui::Button* RestartButton() const { return restartButton.Get(); }
    engine::ui::Button* BreakButton() const { return breakButton.Get(); }
    engine::SceneObject* PauseWindow() const { return pauseWindow.Get(); }
    engine::SceneObject* PauseGround() const { return pauseGround.Get(); }
    engine::ui::Button* OkButton() const { return okButton.Get(); }
};

class LiveUITelop : public engine::Component {
public:
    static constexpr int startGameAnimationNumber = 4;
    static constexpr double kStateWaitSeconds = 10;  // bound of each wait on an animation state

    engine::Ref<engine::Animator> countdownAnimation;  // trigger "Enter", state "Base Layer.Countdown"
    engine::Ref<engine::Animator> startGameAniamtor;
    std::array<int, startGameAnimationNumber> startGameWaitTimes{};  // ms on the scaled clock
    // Raised after the first start-telop trigger has played (the start voice).
    engine::Event<> FadeIn;
    SoundInfo CountdownSE;

    // The four start-telop steps, under a touch block.
    engine::Task<void> StartAnimation();
    // The resume countdown on unscaled time (the game clock stands still), under a touch block.
    engine::Task<void> CountdownAnimation();
    // n beeps one second apart on the first clip-less "SE_Game" source.
    engine::Task<void> PlayCountdownSE(int countdownSeconds, bool ignoreTimeScale);

    static const std::array<const char*, startGameAnimationNumber>& StartGameTriggers();
};

class DrawNumberSprite : public engine::Component {
public:
    engine::Ref<engine::SceneObject> draw;  // the anchor the number is aligned to (x)
    std::array<std::shared_ptr<const engine::ui::Sprite>, 10> numberSprites;
    std::vector<engine::Ref<engine::ui::Image>> sprites;        // the digit slots
    std::vector<engine::Ref<engine::SceneObject>> numberSpriteTransform;  // their positions, same order
    int startingPointType = 0;  // 0 centre, 1 most significant digit, 2 least significant digit
    int debugNumber = 0;
    bool startDrawIndexComplete = false;
    int startDrawIndex = 0;
    int endDrawIndex = 0;

    // Units in the first used slot, the leading digit in the last; a number
    // too long for the slots shows its highest value that fits (all nines).
    void SetCombo(int number);
    void SetPosition(int posType, int number);
    // The digits shown, leading digit first ("" when none): what a player reads.
    std::string ShownText() const;
    int MaxNumber() const;
};

class LiveComboUp : public engine::Component {
public:
    engine::Ref<DrawLiveResult> drawLiveResult;
    engine::Ref<engine::ui::Text> comboText;
    float time = 5;  // seconds of the count-up
    int combo = 0;
    int comboCount = 0;
    float comboStorage = 0;
    float startTime = 0;
    float currentTime = 0;
    float countUpTime = 0;
    bool comboUpFlag = false;
    bool skipFlag = false;

    void StartComboUp(int combo);
    void FinishComboUp(int combo);

protected:
    void Update() override;

private:
    void Show(int value);
    void PlayStepSound();
    void PlayEndSound();
};
