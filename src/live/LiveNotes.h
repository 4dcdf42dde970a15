#pragma once
// The chart on the stage: notes travelling along the three lane paths to the
// tap area, holds drawn as two notes joined by a line, same-time notes joined
// by a thin line, and the tap area (lane of a touch, hit effects, the special
// note's form change, the judgement labels).
//
//   LiveTapNote       one moving note: along its path, then (when missed)
//                     straight on for one more travel time
//   LiveHoldLine      the line along the path between a hold's two notes
//   LiveHoldNote      one hold: its start and end notes and its line
//   LiveNoteControl   spawns, moves and removes the notes of one session
//   LiveTapArea       lanes, effects, form change
//   LiveDrawJudgement one lane's judgement label
//
// A note reaches the end of its path (the tap area) exactly at its note
// time. The stage lies in the x-y plane of world space (the note container
// at the origin); a note's visual part is a child turned to face the camera.
// Object pools are sized from the chart when the first session starts, for
// the most notes, holds, lines and effects the chart puts on stage at once.

#include <memory>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "live/LevelData.h"
#include "live/LiveNoteJudge.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
namespace engine::render {
class LineRenderer;
class SpriteRenderer;
}  // namespace engine::render
namespace engine::ui {
class Sprite;
}
class LiveManager;
class AppealTime;
class RNSplineBehaviour;
class RoundedNonUniformSpline;

class LiveTapNote : public engine::Component {
public:
    enum class State {
        Delete = 0,  // finished, to be removed
        Curve = 1,   // along the path
        Exit = 2,    // leaving past the tap area
    };

    engine::Ref<engine::SceneObject> noteTransform;  // the visual part that is scaled
    engine::Ref<engine::render::SpriteRenderer> noteSpriteRenderer;

    void Initialize(std::shared_ptr<RoundedNonUniformSpline> spline, const engine::AnimationCurve* size,
                    const engine::AnimationCurve* alpha, int index, float moveTime, float noteTime, bool isExitMove,
                    int sortingOrder, bool playingAppealTime, std::shared_ptr<const engine::ui::Sprite> noteSprite);
    void Move(float gameTime);
    void PlayNoteMove();
    bool IsDelete() const { return state == State::Delete; }
    void Delete() { state = State::Delete; }
    float GetTime(float gameTime) const;

    int noteIndex = 0;
    bool isMoving = false;
    float noteTime = 0;
    float time = 0;
    State state = State::Curve;
    float StartTime() const { return startTime; }

protected:
    void Awake() override;

private:
    std::shared_ptr<RoundedNonUniformSpline> spline;
    const engine::AnimationCurve* sizeCurve = nullptr;
    const engine::AnimationCurve* alphaCurve = nullptr;
    float startTime = 0;
    float moveTime = 1;
    engine::Vec3 exitStartPosition;
    engine::Vec3 exitEndPosition;
    bool isExitMove = false;
    engine::Vec3 defaultSize{1, 1, 1};
};

class LiveHoldLine : public engine::Component {
public:
    float StartTime = 0;  // stretch of the path, from its end backwards
    float EndTime = 0;
    engine::Ref<engine::render::LineRenderer> lineRenderer;

    void SetSpline(std::shared_ptr<RoundedNonUniformSpline> path) { spline = std::move(path); }
    // Sets the line's points along the path (the end of every frame).
    void Redraw();

protected:
    void LateUpdate() override { Redraw(); }

private:
    std::shared_ptr<RoundedNonUniformSpline> spline;
};

class LiveHoldNote : public engine::Component {
public:
    engine::Ref<LiveHoldLine> holdLine;
    engine::Ref<engine::render::LineRenderer> lineRenderer;
    engine::Ref<LiveTapNote> startHoldNote;
    engine::Ref<LiveTapNote> endHoldNote;

    void Initialize(std::shared_ptr<RoundedNonUniformSpline> spline, const engine::AnimationCurve* lineAlphaCurve,
                    int sortingOrder);
    bool IsIndexMatch(int noteIndex) const;
    // The line's stretch and colour from its notes' progress.
    void UpdateLine();
    LiveTapNote* StartHoldNote() const { return startHoldNote.Get(); }
    LiveTapNote* EndHoldNote() const { return endHoldNote.Get(); }

private:
    const engine::AnimationCurve* lineAlphaCurve = nullptr;
};

// An effect object that shows for `lifetime` seconds of game time, then hides
// itself (back into its pool).
class LiveTapEffect : public engine::Component {
public:
    float lifetime = 0.4f;

protected:
    void OnEnable() override { shownAt_ = -1; }
    void Update() override;

private:
    double shownAt_ = -1;
};

class LiveTapArea : public engine::Component {
public:
    enum class TapAreaEffect { Perfect = 0, Good = 1, SpPerfect = 2, SpGood = 3 };

    engine::Ref<engine::Animator> changeFormAnimator;  // bool "isChangeForm", float "Speed"
    engine::Ref<LiveManager> liveManager;
    float playOnAnimeAdjustmentTime = 1;
    float playOffAnimeAdjustmentTime = 1;
    engine::assets::TemplateReference perfectEffect;
    engine::assets::TemplateReference goodEffect;
    engine::assets::TemplateReference spPerfectEffect;
    engine::assets::TemplateReference spGoodEffect;
    engine::Vec3 leftEffectPos;
    engine::Vec3 rightEffectPos;
    engine::Vec3 centerEffectPos;
    float specialNoteTime = 0;
    bool playOnceOnAnimation = true;
    bool playOnceOffAnimation = true;

    static constexpr int createEffectNumber = 30;

    void Initialize();
    int GetLane(engine::Vec3 position, Cats::LiveNoteType type) const { return LaneAt(position, type); }
    int GetLane(engine::Vec3 position) const { return LaneAt(position, Cats::LiveNoteType::Tap); }
    // 4 for a special note anywhere; else 1 at or right of half the screen
    // width (integer half), 0 left of it.
    static int LaneAt(engine::Vec3 position, Cats::LiveNoteType type);
    void PlayEffect(TapAreaEffect effect, int lane);
    engine::Vec3 GetEffectPosition(int lane) const;
    // The pools, made when the scene starts and grown to the chart's needs.
    void ReserveEffects(int count);
    int EffectsShown(TapAreaEffect effect) const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::ObjectPool<LiveTapEffect> perfectEffects;
    engine::ObjectPool<LiveTapEffect> goodEffects;
    engine::Ref<LiveTapEffect> spPerfectEffects;
    engine::Ref<LiveTapEffect> spGoodEffects;
};

class LiveDrawJudgement : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // triggers "Perfect", "Good", "Bad"
    void PlayAnimation(LiveNoteJudge::JudgeLevel level);
};

class LiveNoteControl : public engine::Component {
public:
    static constexpr int tapObjectNumber = 64;  // the smallest pools
    static constexpr int holdObjectNumber = 64;
    static constexpr int synchronizeLineObjectNumber = 32;

    /* STAGE DATA */
    engine::assets::TemplateReference originalTapNote;
    engine::assets::TemplateReference originalHoldNote;
    engine::assets::TemplateReference originalLineRenderer;
    engine::assets::TemplateReference originalSpecialNote;
    engine::Ref<engine::SceneObject> noteObjectParent;
    engine::Ref<LiveManager> liveManager;
    engine::Ref<LiveNoteJudge> liveNoteJudge;
    engine::Ref<AppealTime> appealTime;
    engine::Ref<RNSplineBehaviour> rightSpline;
    engine::Ref<RNSplineBehaviour> leftSpline;
    engine::Ref<RNSplineBehaviour> centerSpline;
    engine::AnimationCurve sizeCurve;
    engine::AnimationCurve noteAlphaCurve;
    engine::AnimationCurve sameTimeLineAlphaCurve;
    engine::AnimationCurve holdLineAlphaCurve;
    std::shared_ptr<const engine::ui::Sprite> noteRightSprite;
    std::shared_ptr<const engine::ui::Sprite> noteLeftSprite;
    float defaultMovingTime = 4;

    /* SESSION */
    void Initialize(float noteSpeedPercent);
    void NoteJudge(LiveNoteJudge::JudgeLevel judgeName, const Cats::LiveNote& liveNote, int noteIndex, float timeDiff,
                   bool sameTimeInput);
    void ResetSynchronizeLine();

    /* STATE */
    float noteMovingTime = 4;
    int currentNoteIndex = 0;
    const std::vector<engine::Ref<LiveTapNote>>& TapNoteList() const { return tapNoteList; }
    const std::vector<engine::Ref<LiveHoldNote>>& HoldNoteList() const { return holdNoteList; }
    int LinesShown() const;
    // How often the same-time lines were drawn (at most once a frame).
    int SameTimeLineDraws() const { return sameTimeLineDraws_; }
    // The pool sizes a chart needs with the travel time: (taps, holds, lines, effects).
    struct PoolSizes {
        int taps = 0, holds = 0, lines = 0, effects = 0;
    };
    static PoolSizes PoolSizesFor(const LiveLevelData& chart, const std::vector<int>& noteTimesMs, float moveTime,
                                  float effectLifetime);
    const engine::ObjectPool<LiveTapNote>& TapPool() const { return tapNote; }
    const engine::ObjectPool<LiveHoldNote>& HoldPool() const { return holdNote; }
    const engine::ObjectPool<engine::render::LineRenderer>& LinePool() const { return synchronizeLine; }
    engine::Ref<LiveTapArea> tapArea;  // its effect pools are sized with the notes
    float effectLifetime = 0.4f;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Spawn(int k);
    void DrawSameTimeLine();
    std::shared_ptr<RoundedNonUniformSpline> PathOf(int lane) const;
    float GameSeconds() const;
    int NoteCount() const;

    engine::ObjectPool<LiveTapNote> tapNote;
    engine::ObjectPool<LiveHoldNote> holdNote;
    engine::ObjectPool<engine::render::LineRenderer> synchronizeLine;
    engine::Ref<LiveTapNote> specialNote;
    std::vector<engine::Ref<LiveTapNote>> tapNoteList;
    std::vector<engine::Ref<LiveHoldNote>> holdNoteList;
    std::vector<engine::Ref<LiveTapNote>> lineNoteList;
    bool isInitialized = false;
    bool linesDirty_ = false;  // the lines are drawn again at the end of the frame
    int sameTimeLineDraws_ = 0;
    int judgeId_ = 0;
    int finishedId_ = 0;
};
