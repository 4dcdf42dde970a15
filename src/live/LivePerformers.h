#pragma once
// The cats on stage, the audience and the lights, animated in answer to the
// stage presenter (LiveGame):
//   LiveCatControl      five cats: hold poses, common poses of same-time
//                       pairs, slumps after repeated misses, appeal poses
//   LiveAudienceControl the audience groups (one more per head-start
//                       segment) and their glow sticks swaying on the beat
//   PerformanceLight    the stage lights by phase
//   LiveCallPlayer      the audience's calls on hit notes

#include <array>
#include <memory>
#include <vector>

#include "engine/assets/ObjectTemplates.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "live/LevelData.h"
#include "live/LiveAssets.h"
#include "live/LiveNoteJudge.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
namespace engine::render {
class SortingGroup;
class SpriteRenderer;
}  // namespace engine::render

class LiveCats : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    int status = 0;  // a LiveCatControl::CatStatus

    float GetAnimationTime() const;
    bool IsMatchHash(int hash) const;
    void PlayAnimation(int hash);
    void SetStatus(int value) { status = value; }
    void PlayReturnIdle(int hashIdle, float time);
};

class LiveCatControl : public engine::Component {
public:
    enum class CatStatus {
        Standing = 0,
        Idle = 1,
        Success = 2,
        Failed = 3,
        SpecialSuccess = 4,
        SpecialFailed = 5,
        StartHold = 6,
        EndHold = 7,
        DancePose = 8,
        LiveSuccess = 9,
        LiveFailed = 10,
    };
    enum class CombinationPattern { None = 0, StaHoldAndStaHold = 1, EndHoldAndEndHold = 2, TapAndTap = 3 };

    std::array<engine::Ref<LiveCats>, 5> liveCats;
    int failedPlayAnimeCount = 2;
    static constexpr float returnIdleTime = 0.5f;
    static constexpr std::array<int, 3> leftCats{0, 1, 2};
    static constexpr std::array<int, 3> rightCats{2, 3, 4};
    int failedCount = 0;
    bool isSameTimeInput = false;
    Cats::LiveNote sameTimeInputNote;

    void Move(LiveNoteJudge::JudgeLevel level, const Cats::LiveNote& note, bool sameTimeInput, bool appealTime);
    void PlayAllAnimation(CatStatus status);
    void PlayAnimation(CatStatus status, int catIndex);
    void PlayBeatIdle();
    void SpecialFromIdle();
    void PlayIdleAnimation();
    void PlayStartHoldAnimation(int lane);
    bool GetPlayingStartHoldCatIndex(int lane, int& catIndex) const;
    bool CheckAllCatsStatus(CatStatus status) const;
    static CombinationPattern CheckSameTimeInputType(const Cats::LiveNote& note1, const Cats::LiveNote& note2);
    bool OverFailedCount() const { return failedCount >= failedPlayAnimeCount; }
    void Initialize();
    CatStatus StatusOf(int catIndex) const;

protected:
    void Update() override;

private:
    void SetAll(CatStatus status);
};

class LivePsyllium : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;  // "ShakeRight", "ShakeLeft", "LiveFailedShake", "LiveSuccessShake", "Speed"
};

class LiveAudience : public engine::Component {
public:
    std::vector<engine::Ref<LivePsyllium>> psylliums;
    std::vector<engine::Ref<engine::render::SortingGroup>> sortingGroups;
    std::vector<engine::Ref<engine::render::SpriteRenderer>> psylliumSpriteRenderers;

    int SortingGroupCount() const { return static_cast<int>(sortingGroups.size()); }
    void SetSortingGroup(int orderInLayer);
    void SetPsylliumOrderInLayer(int orderInLayer);
};

class LiveAudienceControl : public engine::Component {
public:
    engine::Ref<engine::SceneObject> AudienceObjectParent;
    engine::assets::TemplateReference audienceObject;
    std::vector<engine::Vec3> positions;
    int defaultOrderInLayer = 300;
    bool leftOrRight = false;
    int increaseOrderInLayer = 0;
    std::vector<engine::Ref<LiveAudience>> liveAudienceList;

    void CreateAudienceObject(int initClearLine);
    void PlayAudienceAnimation();
    void SetAudienceAnimationSpeed(float speed);
    void PlayLiveSuccessShakeAnimation();
    void PlayLiveFailedShakeAnimation();

private:
    void ForEachStick(const char* trigger);
};

class PerformanceLight : public engine::Component {
public:
    enum class State { Normal = 0, Appeal = 1, Clear = 2, Idle = 3 };
    engine::Ref<engine::Animator> animator;
    void PlayAnimation(State state);
};

class LiveCallPlayer : public engine::Component {
public:
    struct Call {
        int soundId = 0;
        float time = 0;
    };
    std::shared_ptr<const ::LiveCall> liveCall;
    std::vector<Call> calls;  // one per chart note

    void Initialize(std::vector<Call> table, std::shared_ptr<const ::LiveCall> set);
    // Plays the call of the note, when it has one and the song's set holds it.
    void Play(int noteIndex);
    void StartCall() {}
    void ResetData() {}
};
