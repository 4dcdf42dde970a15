#pragma once
// LiveGame: the stage presenter of the play scene. It listens to the session
// (LiveManager) and the judge and turns their events into what the player
// sees and hears on stage besides the score widgets: notes and tap area per
// session, judgement labels, hit effects, combo animations, tap and hold
// sounds, audience calls, the appeal decision and the cut-in, the cats, the
// audience and the lights.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "live/LiveNoteJudge.h"
#include "live/LiveSubscriptions.h"
#include "ui/audio/SoundInfo.h"
#include "savedata/Enums.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
class LiveManager;
class LiveDrawJudgement;
class LiveNoteControl;
class LiveTapArea;
class Cutin;
class LiveCallPlayer;
class LiveCatControl;
class LiveAudienceControl;
class PerformanceLight;
class DrawLiveResult;
class AppealTime;

class LiveGame : public engine::Component {
public:
    engine::Ref<LiveManager> liveManager;
    std::vector<engine::Ref<LiveDrawJudgement>> drawJudgement = std::vector<engine::Ref<LiveDrawJudgement>>(5);
    engine::Ref<LiveNoteControl> noteControl;
    engine::Ref<LiveTapArea> tapArea;
    engine::Ref<Cutin> specialVideo;
    engine::Ref<LiveCallPlayer> callPlayer;
    engine::Ref<LiveCatControl> liveCats;
    engine::Ref<LiveAudienceControl> audienceControl;
    engine::Ref<PerformanceLight> performanceLight;
    std::vector<engine::Ref<engine::Animator>> comboAnimators;
    engine::Ref<engine::SceneObject> clearEffect;
    engine::Ref<DrawLiveResult> drawLiveResult;
    engine::Ref<::AppealTime> appealTime;
    engine::Ref<engine::Animator> combo;
    int rightHoldIndex = -1;
    int rightPerfectHoldIndex = -1;
    int leftHoldIndex = -1;
    int leftPerfectHoldIndex = -1;

    void Initialize();
    void GameStart();
    void NoteJudge(LiveNoteJudge::JudgeLevel level, const Cats::LiveNote& note, int noteIndex, float timeDiff,
                   bool sameTimeInput);
    void BeatTiming(float beatTime);
    void InZone();
    void OutZone();
    void GameClear();
    void GameFinish();
    // The stage no longer answers the session's end by itself: whoever calls
    // this calls GameFinish (the debug overlay, which may force the result first).
    void ReleaseGameFinished();
    void SpecialVideoFinished();
    engine::Task<void> DrawResult(int comboCount, TN::Data::LiveDifficulty liveDifficulty);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StartHoldLoop(int& slot, const SoundInfo& sound);
    void StopHoldLoop(int& slot, const SoundInfo& sound);

    bool isInitialized = false;
    LiveSubscriptions subscriptions_;
    std::optional<engine::Event<>::Id> finishId_;  // the handler of the session's GameFinished
};
