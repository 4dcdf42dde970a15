#pragma once
// AppealTime: the success ratio inside the chart's appeal zones, and the
// decision at the special note whether the cut-in video plays; Cutin: the
// cut-in panel with the song's video, played over the stage while the song
// goes on.
//
// A zone is counted once: closing an already closed zone adds nothing, so a
// zone closed by its special note and again by its end, or a special note
// outside every zone, does not count judgements twice or from outside.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "live/LevelData.h"
#include "live/LiveNoteJudge.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
namespace engine::media {
class VideoPlayer;
}
class LiveManager;
class LiveScore;

class AppealTime : public engine::Component {
public:
    float playPercent = 80;
    int successCount = 0;
    int missCount = 0;
    int tempSuccessCount = 0;
    int tempMissCount = 0;
    bool playingAppealTime = false;

    void ResetData();
    void InAppealTime(const LiveScore& score);
    void OutAppealTime(const LiveScore& score);
    // True when a special note hit other than Bad finds the success ratio of
    // all zones so far at playPercent or above.
    bool Judgement(LiveNoteJudge::JudgeLevel level, const Cats::LiveNote& note, const LiveScore& score);
};

class Cutin : public engine::Component {
public:
    static constexpr double kDefaultLength = 5;  // seconds without a video

    engine::Ref<LiveManager> liveManager;
    engine::Ref<engine::Animator> animator;  // "In", "Out", "Reset"
    engine::Ref<engine::media::VideoPlayer> videoPlayer;
    double cutinOutMoveClipLength = 1;  // the panel's leave animation, seconds
    engine::Ref<engine::SceneObject> videlPanelDefaultImageObj;  // shown for a video that did not load
    engine::Event<> CutinFinished;

    // Starts the cut-in and returns at once; a cut-in asked for while one
    // plays is ignored.
    void PlayCutIn();
    void PlayAnimationOut();
    void PlayAnimationReset();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return isPlaying; }
    double StartTime() const { return startTime; }

protected:
    void Start() override;

private:
    engine::Task<void> Routine();
    static double ScaledClock();

    double startTime = 0;
    bool isPlaying = false;
};
