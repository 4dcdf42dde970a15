#pragma once
// The waterfall training. Five cats stand under a waterfall, one per lane.
// Obstacles of three sizes appear at the top of a lane some beats before
// their note time and fall during the last two beats; a tap on a lane makes
// its cat dodge. An obstacle that reaches a cat which is not dodging at its
// note time hits it (bad); one that passes a dodging cat is booked good when
// its fall has ended (its animator reaches "SuccessFadeOut").
//
//   WaterfallTrainingGame  spawning, falling, warnings, judgement, booking
//   FallingObject          one obstacle and its animator
//   WaterfallCharacter     the cats: taps, dodges, hits, voices
//   WaterfallLaneRange     the five lanes as screen rectangles
//
// Level: every note is an obstacle (Lane 0..4, Param1 beats of look-ahead, at
// most 8 taking effect, Param2 size 0 large, 1 medium, 2 small); zone
// Parameter is the dodge time in ms (zone 0 at the start, later zones as they
// begin). CheckLevel refuses a level the game cannot play. A pool whose
// obstacles are all in use grows by one, so no note goes unbooked.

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

namespace engine {
class Camera;
namespace media {
class ParticleSystem;
}
}  // namespace engine
class MiniGameManager;
class TouchGestureRecognizer;
class WaterfallTrainingScene;

struct WaterfallTrainingLevel {
    struct CharacterVoices {
        SoundInfo beStruckWaterfall, avoidanceSuccess, avoidanceFailure;
    };
    MiniGameCommonData miniGameCommonData;
    SoundInfo flowSound, smalloBstacle, mediumoBstacle, largeoBstacle, obstacleFall;
    SoundInfo avoidanceMotion, avoidanceSuccess, avoidanceFailure;
    std::array<CharacterVoices, 5> voices;  // Tove .. Kelda
};

class FallingObject : public engine::Component {
public:
    engine::Ref<engine::Animator> fallingAnimator;

    float NoteTime() const { return noteTime; }
    int LaneNumber() const { return laneNumber; }
    float BeatTime() const { return beatTime; }
    bool IsIdle() const { return isIdle; }
    void SetIdle(bool value) { isIdle = value; }
    bool OnceJudged() const { return onceJudgeNoteTiminng; }
    void SetOnceJudged(bool value) { onceJudgeNoteTiminng = value; }

    void Initialize(float noteTime, int laneNumber, float beatTime, engine::Vec3 lanePosition);
    void PlayWaitFallAnimation();
    void SetAnimationSpeed(float speed);
    void PlayFallingAnimation();
    void PlayMissFadeOut();
    void MoveCharacterHit();
    void EndFirstFadeOut();
    bool IsPlaySuccessFadeOut() const;
    bool IsPlayAnimationFalling() const;

private:
    float noteTime = 0;
    bool isIdle = false;
    int laneNumber = 0;
    bool onceJudgeNoteTiminng = false;
    float beatTime = 0;
};

class WaterfallLaneRange : public engine::Component {
public:
    static constexpr int maxLane = 5;
    engine::Ref<engine::Camera> gameCamera;  // unset: the marks are on a screen-space canvas
    engine::Ref<engine::SceneObject> min;    // left edge of lane 0
    engine::Ref<engine::SceneObject> max;    // right edge of lane 4

    // Five rectangles of equal width over the full screen height. Each holds
    // its left edge and not its right one, so a lane's lower-left corner is in
    // that lane and not in the one before it.
    void SetLaneRange();
    bool GetInRangeLane(engine::Vec3 inputPos, int& resultLane) const;
    const std::array<engine::Rect, maxLane>& LaneRange() const { return laneRange; }

protected:
    void Start() override { SetLaneRange(); }

private:
    std::array<engine::Rect, maxLane> laneRange{};
};

class WaterfallCharacter : public engine::Component {
public:
    enum class CatStatus { Idele = 0, Avoid = 1, Failed = 2 };
    static constexpr int maxCat = 5;

    engine::Ref<TouchGestureRecognizer> inputManager;
    float failedTime = 0.3f;
    engine::Ref<WaterfallLaneRange> waterfallLaneRange;
    engine::Ref<MiniGameManager> miniGameManager;
    std::vector<engine::Ref<engine::Animator>> catsAvoidEffect;
    std::array<engine::Ref<engine::SceneObject>, maxCat> warningImages;
    std::array<engine::Ref<engine::Animator>, maxCat> catsAnimator;
    SoundInfo AvoidanceMotionSE;
    std::array<WaterfallTrainingLevel::CharacterVoices, maxCat> Voices;

    CatStatus Status(int cat) const { return cat >= 0 && cat < maxCat ? catStatus[static_cast<size_t>(cat)] : CatStatus::Idele; }
    float AvoidTime() const { return avoidTime; }

    void OnPressed(int fingerIndex, double time, engine::Vec3 pos);
    void MoveAvoid(int catIndex);
    void MoveFailed(int catIndex);
    engine::Task<void> SetCatStatusIdle(int waitTime, int catIndex);
    void SetActiveWarningImage(int warningIndex, bool isActive);
    void SetAllActiveWarningImage(bool isActive);
    void SelectCharacterVoice(int catIndex, SoundInfo WaterfallTrainingLevel::CharacterVoices::*voice);
    void SetAvoidTime(const Cats::MiniGameZone& zone);
    void SetAnimationSpeed(const std::string& name, float time);
    void Initialize();

protected:
    void Start() override;

private:
    std::array<CatStatus, maxCat> catStatus{};
    float avoidTime = 0.5f;
};

class WaterfallTrainingGame : public engine::Component {
public:
    static constexpr float movingBeatCount = 2.0f;
    static constexpr int maxIdleBeat = 8;

    engine::Ref<MiniGameManager> miniGameManager;
    engine::Ref<WaterfallTrainingScene> waterfallTrainingScene;
    engine::Ref<WaterfallCharacter> character;  // the cats (one object serves both uses)
    engine::Ref<engine::SceneObject> clearEffect;
    std::vector<engine::Ref<engine::media::ParticleSystem>> waterfallBasins;
    engine::Ref<engine::SceneObject> startPoint, headPoint, endPoint;
    std::array<std::vector<engine::Ref<FallingObject>>, 3> fallingObjects;  // large, medium, small
    std::array<std::string, 3> fallingTemplates;  // what a pool grows from
    std::array<engine::Ref<engine::SceneObject>, 5> lanePositions;
    SoundInfo SmalloBstacleSE, MediumoBstacleSE, LargeoBstacleSE, ObstacleFallSE;
    SoundInfo AvoidanceSuccessSE, AvoidanceFailureSE;

    WaterfallCharacter* Character() const { return character.Get(); }
    MiniGameManager* Manager() const { return miniGameManager.Get(); }
    const std::list<engine::Ref<FallingObject>>& IdleNoteList() const { return idleNoteList; }
    const std::list<engine::Ref<FallingObject>>& MovingNoteList() const { return movingNoteList; }
    float CurrentBeatTime() const { return currentBeatTime; }

    // Why the level cannot be played (empty when it can).
    static std::string CheckLevel(const MiniGameLevelData& level);
    void Initialize();
    engine::Task<void> StartGame(int waitTime);
    void GameReset();
    void CreateNote(int lane, float noteTime, int beatNumber);
    void Miss(FallingObject& falling);
    void Success();
    void SetPlaySpeedWaterfallBasin();
    void MoveTempoUp(const Cats::MiniGameBpm& bpm);
    void GameFinish();
    void GameClear();

protected:
    void Start() override;
    void Update() override;

private:
    FallingObject* GetFallingObject(int size);
    void Play(const SoundInfo& sound);
    void MeasureDistances();
    double Clock() const;

    float currentBeatTime = 0.5f;
    std::vector<bool> createNoteCheckFlags;
    std::list<engine::Ref<FallingObject>> idleNoteList;
    std::list<engine::Ref<FallingObject>> movingNoteList;
    float animationLength = 1;
    float allDistance = 1, firstDistance = 1;
};
