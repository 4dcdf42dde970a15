#pragma once
// DanceGame: the dance training. A trainer shows one move per beat in a
// lesson part of eight beats (two bars); in the following dance part the
// player repeats each move by swiping up, right, down or left on its beat.
// Each move to repeat is booked once: good for the right direction inside
// the beat's window, bad for a wrong one or none. Cats join as the level's
// zones begin.
//
// Level: lesson notes (Flag1 false: bar Param1, beat Param2 1..4, Angle
// 0/90/180/270) and input notes (Flag1 true: bar Param1, Prev = the lesson
// note they repeat), in time order; tempo record 0 gives the first beat
// length; zone Parameter is the bit set of the cats that join. CheckLevel
// refuses a level the game cannot play.
//
// Windows close by time: every window whose end the clock has passed is
// closed in that frame, so a long frame (under the one-second stall that
// pauses the game) books every move it skipped.

#include <array>
#include <memory>
#include <vector>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "live/LevelData.h"
#include "training/MiniGameRecords.h"
#include "training/dance/DanceParts.h"
#include "ui/audio/SoundInfo.h"

class MiniGameManager;
class SimpleAnimationPlayer;
class TouchGestureRecognizer;
class SwipeGestureRecognizer;
class SwipeRecognizerHelper;
class GameBpm;


struct DancePracticeLevel {
    struct CharacterVoices {
        SoundInfo pauseUp, pauseDown, pauseLeft, pauseRight, pauseFailure;
    };
    MiniGameCommonData miniGameCommonData;
    std::string trainerTemplate;  // object template with a DanceTrainer
    std::string catsTemplate;     // object template with a DanceCharacter
    SoundInfo pauseUpSE, pauseDownSE, pauseLeftSE, pauseRightSE;
    SoundInfo trainerInstructionsUpSE, trainerInstructionsDownSE, trainerInstructionsLeftSE,
        trainerInstructionsRightSE;
    SoundInfo changeLaneToDancePartSE, changeLaneToLessonPartSE;
    SoundInfo pauseSuccessSE, pauseFailureSE, catAddedSE;
    std::array<CharacterVoices, 5> voices;  // Tove .. Kelda
};

class DanceGame : public engine::Component {
public:
    enum class SwipeDirection : int { Up = 0, Right = 90, Down = 180, Left = 270 };
    static constexpr int BeatNumber = 4;
    static constexpr int kBarsPerPart = 2;  // a part of maxBeatNumber (8) beats

    /* SET BY THE SCENE */
    engine::Ref<SimpleAnimationPlayer> seekbarPlayer;
    engine::Ref<DanceDrawBeat> drawBeat;
    engine::Ref<DanceCharacter> character;
    engine::Ref<TouchGestureRecognizer> inputManager;
    engine::Ref<SwipeGestureRecognizer> swipe;
    engine::Ref<SwipeRecognizerHelper> swipeSupport;
    engine::Ref<engine::SceneObject> characterStorage;
    engine::Ref<engine::SceneObject> trainerStorage;
    engine::Ref<engine::Animator> TeacherDireEffect;
    float judgementTime = 0.15f;
    bool isLimitInput = true;
    int maxBeatNumber = 8;
    engine::Ref<engine::SceneObject> clearParticle;
    engine::Color defaultColor{1, 1, 1, 1};
    engine::Color changeColor{0.8f, 0.9f, 1.0f, 1};
    engine::Ref<SlideArea> swipeArea;

    DanceCharacter* Character() const { return character.Get(); }
    void SetCharacter(DanceCharacter* value) { character = engine::Ref<DanceCharacter>(value); }
    engine::SceneObject* CharacterStorage() const { return characterStorage.Get(); }
    engine::SceneObject* TrainerStorage() const { return trainerStorage.Get(); }
    MiniGameManager* Manager() const { return miniGameManager.Get(); }

    SoundInfo PauseUpSE, PauseDownSE, PauseLeftSE, PauseRightSE;
    SoundInfo TrainerInstructionsUpSE, TrainerInstructionsDownSE, TrainerInstructionsLeftSE, TrainerInstructionsRightSE;
    SoundInfo ChangeLaneToDancePartSE, ChangeLaneToLessonPartSE;
    SoundInfo PauseSuccessSE, PauseFailureSE, CatAddedSE;
    std::array<DancePracticeLevel::CharacterVoices, 5> Voices;  // Tove .. Kelda

    /* SESSION */
    // Why the level cannot be played to its end (empty when it can): the
    // common rules (times, tempos, zones), a window as wide as half a beat,
    // an input note whose Prev is not a lesson note, an angle off the four,
    // notes whose bars and beats do not follow their order or lie beyond the
    // level, an input note outside a dance part.
    static std::string CheckLevel(const MiniGameLevelData& level, float judgementTime);
    void Initialize();
    engine::Task<void> StartGame(int waitTime);
    void GameReset();
    void OnSwiped(float swipeAngle);
    void OnReleased(int fingerIndex, double time, engine::Vec3 pos);
    void BeatTiming(double bpmValue);
    void MoveTempoUp(const Cats::MiniGameBpm& bpm);
    void GameFinish();
    void GameClear();

    /* STATE (read by tests and the debug overlay) */
    int CurrentBeatCount() const { return currentBeatCount; }
    int CurrentBarCount() const { return currentBarCount; }
    int CurrentBeatIndex() const { return currentBeatIndex; }
    int CurrentNoteIndex() const { return currentNoteIndex; }
    bool IsLessonMode() const { return isLessonMode; }
    bool IsStopInput() const { return isStopInput; }
    void SetIsStopInput(bool value) { isStopInput = value; }
    float CurrentOneBeatTime() const { return currentOneBeatTime; }
    float NextModeChangeTime() const { return nextModeChangeTime; }
    float ChangeTime() const { return changeTime; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool InWindow(int beat) const;
    // The window a swipe is judged in now (a part's first beat included).
    bool InSwipeWindow() const;
    void CloseWindow();
    bool IsNoteSetting() const;
    bool IsPossibleInput() const;
    void Success();
    void Miss(int catsIndex);
    void ChangeColor(engine::Color color);
    void Play(const SoundInfo& sound);
    void PlayRandamVoice(int catsIndex, const SoundInfo* up, int angle);
    void PlayMissVoice(int catsIndex);
    int RandomCat() const;
    double Clock() const;
    int StartingCats() const;
    engine::Task<void> PlayCatsWaitAnime();
    engine::Task<void> PlayTrainerWaitAnime();
    void SeekBarPlay(float seconds);
    void SeekBarStop();

    engine::Ref<MiniGameManager> miniGameManager;
    int currentBeatCount = 1;
    int currentBarCount = 1;
    int currentBeatIndex = 0;
    bool isInputInJudgeRange = false;
    bool isStopInput = false;
    bool isLessonMode = true;
    float nextModeChangeTime = 0;
    float currentOneBeatTime = 0;
    bool isInBeatJudgeRange = false;
    float changeTime = 0;
    int characterCount = 1;
    bool isSeekbarRightEnd = false;
    int noteTimeJustIndex = 0;
    bool playOnceTrainerNextAnimeFlag = false;
    int currentNoteIndex = 0;
    float timingAdjustmentTimeSecond = 0;
    int judgementNoteIndex = 0;
    DanceCharacter::State tempCatsState = DanceCharacter::State::Wait;
    DanceCharacter::State tempTrainerState = DanceCharacter::State::Wait;
    std::vector<int> listeners_;
};
