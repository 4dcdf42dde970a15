#pragma once
// The rhythm game's developer tools (debug builds only):
//   LiveDebug            the play scene's overlay: on a song select's play a
//                        panel that forces the result; on a play from the
//                        debug menus a stand-alone play with start, finish
//                        and exit, auto play and judgement counters
//   NoteJudgementCheker  scripted touches against the judge, checked
//                        against a prediction
//   CreateLiveLevelData  a test chart from values set on the overlay
//   RhythmEditor         the chart editor's note types
//
// A forced result is never reported to the server.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "live/LevelData.h"
#include "live/LiveNoteJudge.h"
#include "master/LivesMaster.h"

namespace engine {
class Scene;
class SceneManager;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Canvas;
class Text;
class Toggle;
}  // namespace engine::ui
class LiveAutoInput;
class LiveGame;
class LiveLevelDataControl;
class LiveManager;
class LivePlay;
class NotesSpeedAdjustment;
class TimingAdjustment;
class LiveDebug;

namespace RhythmEditor {

enum class NoteType : int { Tap = 0, TapSp = 1, Swipe = 200, Hold = 400, Judge = 500, Perform = 600, Comment = 999 };
enum class MusicType : uint8_t { Live = 0, MiniGame = 1 };

struct NoteTypeExtensions {
    // A playable note (every type but Comment and unknown values).
    static bool IsNote(NoteType type);
    static bool IsComment(NoteType type) { return type == NoteType::Comment; }
};

}  // namespace RhythmEditor

class CreateLiveLevelData : public engine::Component {
public:
    struct DebugLiveZone {
        int Time1 = 0;  // ms
        int Time2 = 0;
        double Parameter = 0;
        int Type = 0;
    };

    int repeatCount = 0;
    LiveLevelData liveLevelData;  // headers, notes and tempo records as set on the overlay
    std::vector<DebugLiveZone> zones;

    // The chart: the notes repeated, the counts, zones and hold pairs set.
    LiveLevelData GetLiveLevelData() const;
    // The notes followed by `repeatCount` copies, each shifted by the time of
    // the last note of the copy before it.
    static std::vector<Cats::LiveNote> RepeatNoteData(const std::vector<Cats::LiveNote>& notes, int repeatCount);
    // Counts from the arrays, the zones copied, links cleared, then the holds
    // of lanes 0 and 1 paired in order (a start, then its end); holds on other
    // lanes stay unpaired.
    static void DefaultSetting(LiveLevelData& data, const std::vector<DebugLiveZone>& zones);
};

class NoteJudgementCheker : public engine::Component {
public:
    enum class InputType { Press = 0, Release = 1 };
    struct CheckInput {
        int inputTime = 0;    // the note's time, ms
        int testingTime = 0;  // the scripted touch's offset from it, ms
        LiveNoteJudge::JudgeLevel predictionResult = LiveNoteJudge::JudgeLevel::None;
        LiveNoteJudge::JudgeLevel result = LiveNoteJudge::JudgeLevel::None;
        InputType inputType = InputType::Press;
        int lane = 0;
        bool isJudged = false;
        int InputTime() const { return inputTime + testingTime; }
    };
    static constexpr const char* kMismatchText = "入力結果に誤りがあります：";

    engine::Ref<LiveDebug> liveDebug;
    bool initializeInputTime = true;
    bool initializePredictionResult = true;
    int currentGameTime = 0;
    std::vector<CheckInput> checkInputs;
    engine::Ref<LiveManager> liveManager;
    std::array<bool, 2> holdLane{};

    void Initialize(const std::vector<Cats::LiveNote>& notes);
    // One input per note: presses; the holds of lanes 0 and 1 press and
    // release in turn; the predicted level of each offset.
    void AutoSetting(const std::vector<Cats::LiveNote>& notes);
    // Sends every input that is due to the judge (auto mode, exact times).
    void Move(LiveNoteJudge* noteJudge);
    static engine::Vec3 GetAutoInputPosition(int lane);

protected:
    void Awake() override;
    void Update() override;
};

class LiveDebug : public engine::Component {
public:
    // The colour of the clock's lead over the music: red from +0.016 s,
    // blue (with "do") from -0.016 s down, else green.
    static std::string DifferenceLine(double gameTime, double musicTime);
    static constexpr size_t kMaxTextLength = 9999;

    /* SCENE VALUES */
    LivesMasterData livesMasterData;  // the song played without a given one (song 1 of the table when unset)
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<CreateLiveLevelData> createLevelData;
    engine::Ref<LiveAutoInput> autoInput;
    engine::Ref<NoteJudgementCheker> noteJudgementCheker;
    engine::Ref<TimingAdjustment> timingAdjustment;
    engine::Ref<NotesSpeedAdjustment> notesSpeedAdjustment;
    engine::Ref<engine::ui::Button> startButton, finishButton, exitButton, skipButton;
    engine::Ref<engine::ui::Toggle> designatedResultToggle, successToggle, failedToggle;
    engine::Ref<engine::ui::Text> goodText, badText, perfectText;
    engine::Ref<engine::ui::Toggle> autoToggle;
    engine::Ref<engine::ui::Text> text;
    bool useAuto1 = false;
    bool useAuto2 = false;
    bool useDebugLevelData = false;
    bool useDrawText = false;
    engine::Ref<engine::SceneObject> DesignatingTrainingResultsObj;  // the result-percentage widget, when there is one

    /* EVENTS (raised by the buttons) */
    engine::Event<> OnPressStartButton, OnPressFinishButton, OnPressExitButton;

    /* THE PLAY SCENE'S PARTS (found by their objects' names) */
    engine::Ref<LiveNoteJudge> noteJudge;
    engine::Ref<LiveManager> liveManager;
    engine::Ref<LiveLevelDataControl> liveLevelDataControl;
    engine::Ref<LivePlay> livePlay;
    engine::Ref<LiveGame> liveGame;

    /* STATE */
    std::string stringBuilderSwap;   // this frame's clock text
    std::string stringBuilderStack;  // the press and release log
    int frameCount = 0;
    bool cancelEventRegisterFlag = false;
    // A stand-alone debug play (no song select's song): start, finish and exit.
    bool StandAlone() const { return standAlone_; }
    int ButtonMode() const { return buttonMode_; }

    /* OPERATIONS */
    void Initialize();
    void GameStarted();
    void GameFinishWaiting();
    void GameFinish();
    void SetCountText();
    void ResetCountText();
    void OnClickStart();
    void OnClickFinish();
    void OnClickExit();
    void AutoToggleChanged(bool isOn);
    void ButtonSettings(int mode);
    void SetLevelData();
    engine::Task<void> LoadData();
    void SetTimingAdjustmentValue();
    void UpdateTimignAdjustmentValue();
    void UpdateNotesSpeedAdjustmentValue();
    void DrawBgmTimeAndLiveTimeDifference();
    void DrawDebugText(const std::string& line);
    void OnPressed(int fingerIndex, double time, engine::Vec3 pos);
    void OnReleased(int fingerIndex, double time, engine::Vec3 pos);
    void GoToDebugMenu();
    // Makes the overlay from its template in the current scene (nothing calls it).
    static engine::Task<void> CreateDebugObject();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Task<void> StartRoutine();
    // The panel drove this play (its auto player, its skip or a forced
    // result): it is a debug play, shown but never reported.
    void MarkDebugPlay();
    bool standAlone_ = false;
    int buttonMode_ = -1;
    std::vector<std::function<void()>> unsubscribe_;
};

namespace LiveDebugTools {

// The overlay's template key (the play scene's folder).
inline constexpr const char* kOverlayTemplate = "Assets/Scenes/LivePlay/LiveDebug.prefab";

// Registers the overlay's template and the debug song select scene.
void Register(engine::SceneManager& scenes);
// Puts the overlay into a play scene being built.
void AddOverlay(engine::Scene& scene);

}  // namespace LiveDebugTools
