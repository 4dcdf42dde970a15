#pragma once
// The etiquette training. Five cats stand in a row, shuffled over five
// places. Visitors walk up to them in time with the music, one per note: a
// fan (swipe up: fan service) or a person concerned (swipe down: a bow), each
// as a guy or a girl. The right swipe inside the visitor's window is good; a
// wrong one, or none, is bad. Every note is judged once.
//
//   EtiquetteGame             the game's logic
//   Visitors                  one visitor figure and its animator
//   VisitorsControl           the figures by kind (a kind that runs out gets one more)
//   EtiquetteCat              the five cats' animators
//   CharacterRandomPlacement  the shuffle of the cats over the places
//
// Level: note Angle 0 is a fan, 180 a person concerned; tempo record 0 sets
// the beat. CheckLevel refuses any other angle.

#include <array>
#include <list>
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
class Sprite;
}  // namespace engine::ui
class MiniGameManager;
class SwipeGestureRecognizer;
class SwipeRecognizerHelper;

struct EtiquetteLevel {
    struct CharacterVoices {
        SoundInfo fanServiceSuccess, bowSuccess, correspondenceFailure;
    };
    MiniGameCommonData miniGameCommonData;
    SoundInfo fanServiceSuccess, fanServiceFailure, bowSuccess, bowFailure, visitorsWalk;
    std::array<CharacterVoices, 5> voices;  // Tove .. Kelda
};

class Visitors : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;

    bool IsMoving() const { return isMoving; }
    void PlayAnimation(float time);
    void PlayMoveAnimation();
    void PlaySuccessAnimation();
    void PlayMissAnimation();
    // Not moving while the reaction plays: until the animator leaves the state it is in now.
    engine::Task<void> SetIsMoving();
    void PlayUpDownAnimation();
    void SetAnimationSpeed(float speed);
    void EndAnimation();

private:
    bool isMoving = false;
};

class VisitorsControl : public engine::Component {
public:
    enum class VisitorsType { None = 0, FanGuy = 1, FanGirl = 2, PersonConcernedGuy = 3, PersonConcernedGirl = 4 };

    std::array<std::vector<engine::Ref<Visitors>>, 4> figures;  // by kind - 1
    std::array<std::string, 4> templates;                       // what a kind grows from
    engine::Ref<engine::SceneObject> storage;                   // where new figures go

    // A free figure of the angle's kind, switched on; none for an angle that has no kind.
    Visitors* GetVisitors(float angle);
    static VisitorsType GetVisitorsType(float angle);
};

class EtiquetteCat : public engine::Component {
public:
    std::array<engine::Ref<engine::Animator>, 5> animators;
    float clipLength = 1.0f;  // the reaction clip

    void PlayAnimationBow();
    void PlayAnimationService();
    void PlayAnimationMiss();
    void SetAnimationSpeed(float playTime);

private:
    void Fire(const char* trigger);
};

class CharacterRandomPlacement : public engine::Component {
public:
    std::array<engine::Ref<engine::SceneObject>, 5> characters;  // Tove .. Kelda
    std::array<engine::Vec3, 5> charactersPos;                   // place 2 is the middle

    // Shuffles the cats over the places; the index of the cat in the middle place.
    int SelectCharacterPos();
};

class EtiquetteGame : public engine::Component {
public:
    engine::Ref<VisitorsControl> visitorsControl;
    engine::Ref<EtiquetteCat> cat;
    engine::Ref<SwipeGestureRecognizer> swipe;
    engine::Ref<SwipeRecognizerHelper> swipeSupport;  // sector 0 up, sector 1 down
    float judgementTime = 0.2f;
    float catAnimationTime = 0.5f;
    std::shared_ptr<const engine::ui::Sprite> greetingFanSprite, greetingPersonConcernedSprite, greetingDefaultSprite;
    engine::Ref<engine::ui::Image> judgementSymbol;
    engine::Ref<engine::SceneObject> ClearParticle;
    int appearIntervalBeatValue = 2;

    SoundInfo FanServiceSuccess, FanServiceFailure, BowSuccess, BowFailure, VisitorsWalk;
    SoundInfo FanServiceSuccessVoice, BowSuccessVoice, CorrespondenceFailureVoice;

    MiniGameManager* Manager() const { return miniGameManager.Get(); }
    bool IsInputInJudgeRange() const { return isInputInJudgeRange; }
    bool IsInputStop() const { return isInputStop; }
    void SetInputStop(bool value) { isInputStop = value; }
    const std::list<engine::Ref<Visitors>>& VisitorsList() const { return visitorsList; }
    const std::list<engine::Ref<Visitors>>& DrawingVisitorsList() const { return drawingVisitorsList; }
    float AppearIntervalTime() const { return appearIntervalTime; }
    int CurrentNoteIndex() const { return currentNoteIndex; }

    static std::string CheckLevel(const MiniGameLevelData& level);
    void Initialize();
    engine::Task<void> StartGame(int waitTime);
    void GameReset();
    // Places the visitors of the notes due within one walk of the start,
    // from the first note on (a new run starts its visitors afresh).
    void FirstSetting();
    void OnSwiped(float swipeAngle);
    void OnReleased() { isInputStop = false; }
    bool IsInJudgementRange() const;
    bool IsOutJudgement() const;
    void Success(float resultAngle);
    void Miss(float resultAngle);
    void MoveTempoUp(const Cats::MiniGameBpm& bpm);
    void GameClear();
    void GameFinish();
    void BeatTiming();

protected:
    void Start() override;
    void Update() override;

private:
    double Clock() const;
    float NoteTime(int index) const;
    void Play(const SoundInfo& sound);

    engine::Ref<MiniGameManager> miniGameManager;
    bool isInputInJudgeRange = false;
    std::list<engine::Ref<Visitors>> visitorsList;
    std::list<engine::Ref<Visitors>> drawingVisitorsList;
    float oneBeatTime = 0.6f;
    float appearIntervalTime = 1.2f;
    bool isInputStop = false;
    int noteIndex = 0;
    int currentNoteIndex = 0;
};
