#pragma once
// The musical scale training. Nine lanes stand for pitches; each note is a
// bar on a lane, as long as the note lasts, travelling towards a vertical
// judgement line. The player holds a finger on the screen and a cursor on the
// line follows its height; a note is good when the cursor stayed on its lane,
// with the finger down, for a large enough share of the note, sampled every
// judgmentInterval of press time.
//
//   MusicalScaleManager     settings and flags of the game
//   MousePos                the cursor
//   MusicalScaleEffect      colours, pooled effects, the failure voice
//   MusicalScaleCharacters  the character of the run, with its "OK" and "NG"
//   NotesInformation        the held notes from the level's record pairs, the lanes
//   CreateLane              the lane backgrounds and the judgement line
//   CreateNotes, NotesMove  the note bars and their movement
//   NotesJudgment           sampling and booking
//
// Level: a note is a pair of records, the opener with Lane 1..9 and Next the
// index of its closer (whose Next is -1). CheckLevel refuses lanes outside
// 1..9, a Next that names no later record, and a pair count that is not half
// the records.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tasks/Task.h"
#include "live/LevelData.h"
#include "training/MiniGameRecords.h"
#include "ui/audio/SoundInfo.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class MiniGameManager;
class TouchGestureRecognizer;
class NotesInformation;
class CreateLane;
class CreateNotes;
class NotesJudgment;
class MusicalScaleEffect;
class MusicalScaleCharacters;

struct MusicalScaleLevel {
    MiniGameCommonData miniGameCommonData;
    engine::audio::AudioClipPtr circleWaitClip, circleSuccessClip, circleFailureClip, holdSuccessClip, holdFailureClip;
    std::array<SoundInfo, 5> failureVoices;
};

class MusicalScaleManager : public engine::Component {
public:
    static constexpr int NUMBER_OF_LANES = 9;
    static constexpr int CENTER_LANE_Num = 4;

    /* SCENE VALUES */
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MusicalScaleCharacters> musicalScaleCharacters;
    engine::Ref<MusicalScaleEffect> musicalScaleEffect;
    engine::Ref<NotesInformation> notesInformation;
    engine::Ref<CreateLane> createLane;
    engine::Ref<CreateNotes> createNotes;
    engine::Ref<NotesJudgment> notesJudgment;
    engine::Ref<engine::SceneObject> cursorObj;
    float stratLanePos_Y = -480;  // lane index 8, the lowest
    float laneSpacing = 110;
    float judgmentInterval = 0.1f;
    float judgment_normal = 40;
    float judgment_eazy = 55;
    float successPercentage_Normal = 0.6f;
    float successPercentage_Eazy = 0.5f;
    float successJudgmentNotesLength = 0.6f;
    int startNotesNum = 0;
    float canvasDepth = 90;
    float stratNotesPos_X = -600;
    float judgmentLinePos_X = 300;
    float notesSpeed = 1.5f;

    /* FLAGS */
    bool IsClicked() const { return isClicked; }
    void SetClickFlag(bool value) { isClicked = value; }
    bool DuringGameFlag() const { return duringGameFlag; }
    void SetDuringGameFlag(bool value) { duringGameFlag = value; }
    bool NotesSuccessFlag() const { return notesSuccessFlag; }
    void SetNotesSuccessFlag(bool value) { notesSuccessFlag = value; }
    bool JudgingNotes() const { return judgingNotes; }
    void SetJudgingNotesFlag(bool value) { judgingNotes = value; }
    float Judgment_Min_Max() const { return judgmentMinMax; }
    void SetJudgment_Min_Max(float value) { judgmentMinMax = value; }
    float SuccessPercentage() const { return successPercentage; }
    void SetSuccessPercentage(float value) { successPercentage = value; }
    int CreateNotesNum() const { return createNotesNum; }
    void SetCreateNotesNum(int value) { createNotesNum = value; }
    int CharacterNum() const { return characterNum; }
    bool InputEnabled() const { return inputEnabled; }
    int MaxScore() const { return maxScore; }

    static std::string CheckLevel(const MiniGameLevelData& level);
    void Initialize();
    void StartGame();
    void ReStart();
    // A new run on the lanes and note objects already made: ReStart, then the
    // preparation of Initialize (notes, character, effects) again.
    void ResetData();
    void GameFinish();
    void InputSettings(bool enabled);
    void CursorSetActive(bool active);

private:
    void Prepare(bool makeObjects);

    bool isClicked = false;
    bool duringGameFlag = false;
    bool notesSuccessFlag = false;
    bool judgingNotes = false;
    float judgmentMinMax = 40;
    float successPercentage = 0.6f;
    int createNotesNum = 0;
    int characterNum = 0;
    bool inputEnabled = false;
    int maxScore = 0;
};

class MousePos : public engine::Component {
public:
    engine::Ref<TouchGestureRecognizer> inputManager;
    engine::Ref<MusicalScaleManager> msManager;

    engine::Vec3 TouchPos() const { return touchPos; }
    // A screen point's height where the cursor is laid out: in its parent's
    // rectangle, through the canvas's scale.
    float CanvasY(float screenY) const;
    void PlaceOnLane(int laneIndex);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Vec3 touchPos;
    float cursorPos_X = 0, min_Y = 0, max_Y = 0;
    bool isTapped = false;
    bool placed_ = false;
    int listener_ = 0;
};

class MusicalScaleCharacters : public engine::Component {
public:
    std::array<engine::Ref<engine::SceneObject>, 5> characters;
    std::array<engine::Ref<engine::Animator>, 5> characterAnim;
    int Initialize();
    void CharacterAnimation(const char* parameter, bool value);
    int Dice() const { return dice; }

private:
    int dice = 0;
};

class MusicalScaleEffect : public engine::Component {
public:
    enum class CursorState { Normal = 0, Success = 1, Failure = 2 };
    struct MusicalScaleColors {
        engine::Color normal{1, 1, 1, 1}, success{0.45f, 0.9f, 0.55f, 1}, failure{1, 0.45f, 0.45f, 1};
    };

    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<MusicalScaleManager> musicalScaleManager;
    engine::Ref<engine::ui::Image> cursorSprite;
    std::array<engine::Ref<engine::SceneObject>, 3> cursorEffects;
    MusicalScaleColors cursorColors, notesColors;
    engine::Ref<engine::SceneObject> clearLineParticleObj;
    float musicalNoteEffectSpan = 1.5f;
    // Pools: note effects, miss note effects, success and failure effects.
    std::array<engine::Ref<engine::SceneObject>, 4> storages;
    std::array<std::string, 4> templates;
    engine::Vec3 musicalNoteEffectPos{-420, 700, 0};
    engine::Vec3 judgmentResultEffectPos{300, 0, 0};
    std::array<SoundInfo, 5> FailureVoices;

    void Initialize();
    void SetCursorColor(engine::Color color);
    void SetCursorEffect(CursorState state);
    void SetNotesColor(int noteIndex, engine::Color color);
    void CreateNoteEffect();
    void CreateGizaNoteEffect();
    void CreateSuccessEffect(float laneY);
    void CreateFailureEffect(float laneY);
    void OnClearLineParticle();
    void OffClearLineParticle();
    int VoicesPlayed() const { return voicesPlayed_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Show(int pool, engine::Vec3 at);

    float currentCount = 0;
    float soundInterval = 0;
    int voicesPlayed_ = 0;
};

struct NotesInfo {
    float startTime = 0;
    float endTime = 0;
    float tapTime = 0;
    float actualTapTime = 0;
    int lane = 1;
    float notesSize = 0;
    bool flag = false;  // starts at most 0.1 s after the previous note ends
};

class NotesInformation : public engine::Component {
public:
    engine::Ref<MusicalScaleManager> msManager;
    engine::Ref<MiniGameManager> miniGameManager;

    const std::vector<NotesInfo>& NotesInfoList() const { return notesInfoList; }
    const std::array<float, 9>& EachLanePos() const { return eachLanePos; }
    const std::vector<float>& JudgmentFrequency() const { return judgmentFrequency; }
    void CreateLaneData();
    void CreateNotesData();
    void AddJudgmentFrequency();
    void AddActualJudgment();

private:
    std::vector<NotesInfo> notesInfoList;
    std::array<float, 9> eachLanePos{};
    std::vector<float> judgmentFrequency;
};

class CreateLane : public engine::Component {
public:
    engine::Ref<MusicalScaleManager> msManager;
    engine::Ref<engine::SceneObject> laneBackground, laneOkBackground, laneNgBackground;
    engine::Ref<engine::SceneObject> lineObj;
    void CreateLaneObj();
};

class NotesMove : public engine::Component {
public:
    engine::Ref<MiniGameManager> mgManager;
    engine::Ref<MusicalScaleManager> msManager;
    void SetNotesStartTime(float time) { startTime = time; }
    float Progress() const { return time; }
    // The bar at a progress of its way (0..1).
    void PlaceAt(float progress);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float time = 0;
    bool moveflge = true;
    float startTime = 0;
    float progressTime = 0;
};

class CreateNotes : public engine::Component {
public:
    engine::Ref<MiniGameManager> mgManager;
    engine::Ref<MusicalScaleManager> msManager;
    engine::Ref<MusicalScaleEffect> msEffect;
    engine::Ref<NotesInformation> information;
    std::string noteTemplate;
    engine::Ref<engine::SceneObject> notesStorage;
    float notesSize_Y = 70;

    const std::vector<engine::Ref<engine::SceneObject>>& NotesObjList() const { return notesObjList; }
    void CreateNoteObjects();
    void ActivateTheStartNotes();
    void EnableNotes(int index);
    void NotesReset();

protected:
    void Update() override;

private:
    std::vector<engine::Ref<engine::SceneObject>> notesObjList;
};

class NotesJudgment : public engine::Component {
public:
    engine::Ref<MusicalScaleManager> msManager;
    engine::Ref<MusicalScaleCharacters> msCharacters;
    engine::Ref<MusicalScaleEffect> msEffect;
    engine::Ref<NotesInformation> notesInfo;
    engine::Ref<TouchGestureRecognizer> inputManager;
    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<engine::SceneObject> cursorObj;
    engine::Ref<engine::SceneObject> laneBackground, laneOkBackground, laneNgBackground;
    MiniGameSeInfo CircleWait, CircleSuccess, CircleFailure, HoldSuccess, HoldFailure;

    const std::vector<int>& SuccessCount() const { return successCount; }
    float SuccessLine() const { return successLine; }
    // The note looked at last: while a booking is announced, the booked one.
    int ArrayNum() const { return arrayNum; }
    void Initialize();
    void OnPressed(int finger, double time, engine::Vec3 pos);
    void OnLongPress(int finger, double time, engine::Vec3 pos);
    void OnReleased(int finger, double time, engine::Vec3 pos);
    bool CurrectLane(int laneIndex) const;
    void NotesEffectAndLaneJudgment();
    void GameFinish();
    // The press clock of finger 0 (the auto player holds it too).
    void SetPressTime(double time) { pressTime = time; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void PlayLoop(MiniGameSeInfo& sound, MiniGameSeInfo& other);
    void StopSe(MiniGameSeInfo& sound);
    void PlayOnceSe(MiniGameSeInfo& sound);
    void ShowBackground(int which);

    std::vector<double> judgmentTime;
    std::vector<bool> onlyOnceFlag;
    std::vector<int> successCount;
    std::vector<bool> successFailureFlag;
    int arrayNum = 0;
    double pressTime = 0;
    float successLine = 0;
    bool circleSeFlag = false;
    std::array<int, 3> listeners_{};
};

// "成功ライン{line}回 ({share in tenths}割)：{count}回 /{frequency}回": how many
// samples a note needs and how many it got.
std::string ProportionText(float successLine, float successPercentage, int count, float frequency);

// The musical scale's score texts: the good and bad counts and the proportion
// of one note's samples.
class MusicalScaleScoreManager : public engine::Component {
public:
    engine::Ref<MusicalScaleManager> msManager;
    engine::Ref<NotesInformation> notesInfo;
    engine::Ref<engine::ui::Text> goodText, badText, proportionText;

    int NotesCount() const { return notesCount; }
    int NotesArray() const { return notesArray; }
    float SuccessLine() const { return successLine; }
    int GoodCount() const { return goodCount; }
    int BadCount() const { return badCount; }

    // The counts and the sample count zeroed, the texts written with 0 for the
    // line, the count and the frequency.
    void Initialize();
    // Each adds to its count and writes the texts again.
    void SetGoodCount(int count);
    void SetBadCount(int count);
    void SetNotesCount(int count) { notesCount = count; }
    void SetNotesArray(int index) { notesArray = index; }
    void SetSuccessLine(float line) { successLine = line; }
    // Both counts, and the texts.
    void ScoreTextDisplay(int good, int bad);

private:
    void WriteTexts(bool zeroed);

    int notesCount = 0;
    int notesArray = 0;
    float successLine = 0;
    int goodCount = 0;
    int badCount = 0;
};
