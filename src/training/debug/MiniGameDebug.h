#pragma once
// MiniGameDebug: the debug panel of a mini-game scene: its controls and the
// three callbacks each game's debug component fills (start, finish, exit).
// DanceDebug drives the dance game from it and from the auto input.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::ui {
class Button;
class Text;
class Toggle;
}  // namespace engine::ui
class MiniGameManager;
class MiniGameUI;
class MiniGameAutoInput;
class DanceGame;
class WaterfallTrainingGame;
class EtiquetteGame;
class LargeRopeJumpGame;
class WaterfallTrainingScene;

class MiniGameDebug : public engine::Component {
public:
    engine::Ref<engine::ui::Button> startButton, finishButton, exitButton;
    engine::Ref<engine::ui::Text> goodText, badText;
    engine::Ref<engine::ui::Toggle> autoToggle;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Event<> OnPressStartButton;
    engine::Event<> OnPressFinishButton;
    engine::Event<> OnPressExitButton;

    engine::ui::Toggle* AutoToggle() const { return autoToggle.Get(); }

protected:
    void Start() override;
    void Update() override;
};

class DanceDebug : public engine::Component {
public:
    engine::Ref<MiniGameDebug> miniGameDebug;
    engine::Ref<MiniGameAutoInput> autoInput;

    void StartGameDebug();
    void OnClickAtuoToggle(bool isOn);
    void Initialize();
    void OnSwipe(float angle);
    bool IsAuto() const { return swipeListener_ != 0; }

protected:
    void Start() override;

private:
    engine::Ref<DanceGame> danceGame;
    engine::Ref<MiniGameUI> miniGameUI;
    engine::Ref<MiniGameManager> miniGameManager;
    int swipeListener_ = 0;
};

class WaterfallDebug : public engine::Component {
public:
    bool isGameLoop = false;  // start again after every finish
    engine::Ref<MiniGameDebug> miniGameDebug;
    engine::Ref<MiniGameAutoInput> autoInput;

    void StartGameDebug();
    void OnClickAtuoToggle(bool isOn);
    void Initialize();
    // The press of each note: the lower-left corner of its lane's rectangle.
    void SetAutoInputPos();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<WaterfallTrainingGame> waterfallGame;
    engine::Ref<WaterfallTrainingScene> waterfallTrainingScene;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MiniGameUI> miniGameUI;
    int pressListener_ = 0;
};

class EtiquetteDebug : public engine::Component {
public:
    bool isGameLoop = false;
    engine::Ref<MiniGameDebug> miniGameDebug;
    engine::Ref<MiniGameAutoInput> autoInput;

    void StartGameDebug();
    void OnClickAtuoToggle(bool isOn);
    void Initialize();
    // The game's swipe, then the finger counts as lifted.
    void OnSwipe(float angle);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<EtiquetteGame> etiquetteGame;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MiniGameUI> miniGameUI;
    int swipeListener_ = 0;
    bool firstSet_ = false;
};

class LargeRopeDebug : public engine::Component {
public:
    bool isAutoJump = false;  // jump on every frame while playing
    bool isGameLoop = false;
    engine::Ref<MiniGameDebug> miniGameDebug;
    engine::Ref<MiniGameAutoInput> autoInput;

    void StartGameDebug();
    void OnClickAtuoToggle(bool isOn);
    void Initialize();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<LargeRopeJumpGame> game;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MiniGameUI> miniGameUI;
    int pressListener_ = 0;
};
