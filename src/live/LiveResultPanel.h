#pragma once
// The result panel of the play scene and its skip:
//   DrawLiveResult             fills the panel (counts, marks, voice, result
//                              music) and runs the presentation, which the
//                              panel's animator drives: it fires triggers and
//                              waits until named states are reached
//   LiveDirectingSkipFunction  the skip button racing the presentation; a
//                              skip ends the presentation routine, so the
//                              count-up is never started again behind it
//
// Every wait on a state is bounded (kStateWaitSeconds, logged): a controller
// that never reaches a state lets the presentation go on.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "live/LiveAssets.h"
#include "savedata/Enums.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
class LiveComboUp;
class LiveScore;
class TextListScroller;

class DrawLiveResult : public engine::Component {
public:
    static constexpr double kStateWaitSeconds = 30;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Text> perfect;
    engine::Ref<engine::ui::Text> good;
    engine::Ref<engine::ui::Text> bad;
    engine::Ref<engine::ui::Text> combo;
    engine::Ref<engine::ui::Text> musicName;
    engine::Ref<engine::ui::Text> partName;
    engine::Ref<TextListScroller> musicNameScroller;
    engine::Ref<TextListScroller> partNameScroller;
    engine::Ref<engine::SceneObject> normalFullComboParticle;
    engine::Ref<engine::SceneObject> hardFullComboParticle;
    engine::Ref<::LiveComboUp> comboUp;
    engine::Ref<engine::SceneObject> comboUpObject;
    ::LiveResultCommonSound liveResultCommonSound;
    const ::LiveResultCommonSound& LiveResultCommonSound() const { return liveResultCommonSound; }
    void SetLiveResultCommonSound(::LiveResultCommonSound value) { liveResultCommonSound = std::move(value); }

    bool isFullCombo = false;
    bool isFullPerfect = false;
    int comboCount = 0;

    // comboCount: the best combo stored before this play; noteCount: the
    // chart's note count.
    engine::Task<void> SetResult(const LiveScore& liveScore, int storedBestCombo, TN::Data::LiveDifficulty difficulty,
                                 int noteCount);
    engine::Task<void> StartResult(bool isClear);
    void FinishComboUp();
    engine::Task<void> Initialize();

protected:
    void Start() override;

private:
    void PlaySound(bool isClear);
    engine::Task<void> PlayComboConfirmSound(bool isClear);
    engine::Task<void> PlaySoundFullComboOrFullPerfect();
    engine::Task<void> StartComboUp();
    engine::Task<bool> WaitState(const char* state);
};

class LiveDirectingSkipFunction : public engine::Component {
public:
    engine::Ref<DrawLiveResult> drawLiveResult;
    engine::Ref<engine::Animator> resultAnimator;
    engine::Ref<engine::ui::Button> skipButton;

    // The presentation against the skip button; completes when either ends.
    engine::Task<void> SkipResultDirecting(bool isClear);
    bool Skipped() const { return skipped_; }

protected:
    void Awake() override;

private:
    bool skipped_ = false;
};
