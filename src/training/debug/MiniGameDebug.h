#pragma once
// MiniGameDebug: the debug panel of a mini-game scene: its controls and the
// three callbacks each game's debug component fills (start, finish, exit).
// DanceDebug drives the dance game from it and from the auto input.
//
// On a start from the debug menu the panel offers start, finish, a fresh
// random level (CreateLevelData) and the way back to the debug menu; on a
// regular start it is a result-designating panel instead: with its toggle on,
// the result screen gets the designated share. The auto toggle and the counts
// are there in both.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine::ui
class MiniGameManager;
class MiniGameUI;
class MiniGameAutoInput;
class CreateLevelData;
class DesignatingTrainingResults;
class DanceGame;
class WaterfallTrainingGame;
class EtiquetteGame;
class LargeRopeJumpGame;
class MusicalScaleManager;
class WaterfallTrainingScene;

class MiniGameDebug : public engine::Component {
public:
    engine::Ref<engine::ui::Button> startButton, finishButton, exitButton;
    engine::Ref<engine::ui::Button> randomButton;  // a fresh level from createLevelData
    engine::Ref<engine::ui::Text> goodText, badText;
    engine::Ref<engine::ui::Toggle> autoToggle;
    engine::Ref<engine::SceneObject> DesignatingTrainingResultsObj;
    engine::Ref<DesignatingTrainingResults> designatingTrainingResults;
    engine::Ref<CreateLevelData> createLevelData;  // may be unset: no random levels
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Event<> OnPressStartButton;
    engine::Event<> OnPressFinishButton;
    engine::Event<> OnPressExitButton;

    engine::ui::Toggle* AutoToggle() const { return autoToggle.Get(); }
    // A regular start (from the training select): the result-designating panel.
    bool IsResultPanel() const { return resultPanel_; }
    // The designated share while the toggle is on.
    std::optional<float> DesignatedPercentage() const;
    // Back to the debug menu, the game's sounds stopped and time running.
    static void ExitToDebugMenu(MiniGameManager* manager);

protected:
    void Start() override;
    void Update() override;

private:
    bool resultPanel_ = false;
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
    // The outline object of the lanes: five child rectangles, one per lane.
    static constexpr const char* kInputRangeImages = "Training/Waterfall/InputRangeImages";

    bool isGameLoop = false;       // start again after every finish
    bool isDrawInputRange = true;  // show the lane outlines
    engine::Ref<MiniGameAutoInput> autoInput;

    void StartGameDebug();
    void OnClickAtuoToggle(bool isOn);
    void Initialize();
    // The press of each note: the lower-left corner of its lane's rectangle.
    void SetAutoInputPos();
    // Each outline over its lane's screen rectangle, through the game canvas.
    void SetInputRangeImage();
    // Shows or hides the outlines.
    void SetDrawInputRange(bool draw);
    engine::SceneObject* InputRangeImagesParent() const { return inputRangeImagesParent.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void CreateInputRangeImages();

    engine::Ref<WaterfallTrainingGame> waterfallGame;
    engine::Ref<WaterfallTrainingScene> waterfallTrainingScene;
    engine::Ref<engine::SceneObject> gameCanvas;
    engine::Ref<engine::SceneObject> inputRangeImagesParent;
    std::vector<engine::Ref<engine::ui::RectTransform>> inputRangeImages;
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
// way (or the next one), finger down. After every booking its text shows how
// many samples the note needed and got.
class MusicalScaleDebug : public MiniGameDebugPart {
public:
    engine::Event<bool> autoToggleEvent;
    engine::Ref<engine::ui::Text> proportionText;

    void OnClickStart();
    void OnClickFinish();
    void OnClickAutoToggle();
    void ScoreTextDisplay();
    void ResetProportionText();
    bool IsAuto() const { return auto_; }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<MusicalScaleManager> musicalScaleManager;
    bool auto_ = false;
};
