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
class MusicalScaleManager;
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

// What each game's debug overlay shares: the panel it answers, the session
// and the HUD of the scene.
class MiniGameDebugPart : public engine::Component {
public:
    engine::Ref<MiniGameDebug> miniGameDebug;

protected:
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MiniGameUI> miniGameUI;
};

class DanceDebug : public MiniGameDebugPart {
public:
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
    int swipeListener_ = 0;
};

class WaterfallDebug : public MiniGameDebugPart {
public:
    bool isGameLoop = false;  // start again after every finish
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
    int pressListener_ = 0;
};

class EtiquetteDebug : public MiniGameDebugPart {
public:
    bool isGameLoop = false;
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
    int swipeListener_ = 0;
    bool firstSet_ = false;
};

class LargeRopeDebug : public MiniGameDebugPart {
public:
    bool isAutoJump = false;  // jump on every frame while playing
    bool isGameLoop = false;
    engine::Ref<MiniGameAutoInput> autoInput;

    void StartGameDebug();
    void OnClickAtuoToggle(bool isOn);
    void Initialize();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<LargeRopeJumpGame> game;
    int pressListener_ = 0;
};

// The musical scale's debug overlay: with the auto toggle on, the player's
// input is off and the overlay holds the cursor on the lane of the note under
// way (or the next one), finger down.
class MusicalScaleDebug : public MiniGameDebugPart {
public:
    engine::Event<bool> autoToggleEvent;

    void OnClickStart();
    void OnClickFinish();
    void OnClickAutoToggle();
    bool IsAuto() const { return auto_; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<MusicalScaleManager> musicalScaleManager;
    bool auto_ = false;
};
