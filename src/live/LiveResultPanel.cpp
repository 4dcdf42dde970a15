/*
 * Fills the result panel from a finished play's score, then runs its animated presentation as
 * coroutines that fire animator triggers and wait for named states. SetResult has to run before
 * StartResult, because it stores the combo count and the full-combo flags that the presentation
 * reads later. StartResult goes through the three count sounds, the optional full mark and the
 * combo count-up in that order. SkipResultDirecting starts that same routine and checks it once a
 * frame against a button click.
 */
#include "live/LiveResultPanel.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "live/LiveGameUI.h"
#include "live/LiveScore.h"
#include "live/LiveSounds.h"
#include "live/LiveWaits.h"
#include "ui/TextListScroller.h"
#include "ui/audio/AudioManager.h"

void DrawLiveResult::Start()
{
    if (combo) combo->SetText("0");
}

engine::Task<void> DrawLiveResult::Initialize() { co_await engine::NextFrame(); }

engine::Task<void> DrawLiveResult::SetResult(const LiveScore& score, int storedBestCombo,
                                             TN::Data::LiveDifficulty difficulty, int noteCount)
{
    if (perfect) perfect->SetText(std::to_string(score.perfectCount));
    if (good) good->SetText(std::to_string(score.goodCount));
    if (bad) bad->SetText(std::to_string(score.badCount));
    // Kept for the count-up: StartComboUp and FinishComboUp both pass this number on, so a skipped
    // and a full presentation end on the same combo.
    comboCount = score.maxCombo;
    // The scroller takes the text the label already holds, so the label has to be filled before
    // this call.
    if (musicNameScroller && musicName) musicNameScroller->SetText(musicName->GetText(), 0);
    if (partNameScroller && partName) partNameScroller->SetText(partName->GetText(), 0);
    // Strictly less, so equalling the stored best is no record: with 120 stored, a run of 120
    // fires nothing and 121 fires the trigger.
    if (storedBestCombo < score.maxCombo && animator) animator->SetTrigger("NewRecord");
    // A full combo is one unbroken run over the chart, such as a maximum combo of 200 on 200
    // notes. With 200 Perfect it is a full perfect too; with 199 Perfect and 1 Good it stays a
    // full combo.
    isFullCombo = noteCount == score.maxCombo;
    isFullPerfect = isFullCombo && noteCount == score.perfectCount;
    if (isFullCombo && animator) animator->SetTrigger(isFullPerfect ? "FullPerfect" : "FullCombo");
    if (animator) animator->SetBool("Hard", difficulty == TN::Data::LiveDifficulty::Hard);
    PlaySound(score.IsClear());
    // The only await here comes last, so counts, flags, triggers and voice are all set before the
    // routine can suspend.
    if (liveResultCommonSound.liveResultBgm)
        if (auto* audio = LiveSounds::Manager()) co_await audio->PlayBgm(liveResultCommonSound.liveResultBgm, 0.5f);
}

void DrawLiveResult::PlaySound(bool isClear)
{
    // An empty voice list plays no voice.
    LiveSounds::PlayRandom(isClear ? liveResultCommonSound.characterSuccessVoices
                                   : liveResultCommonSound.characterFailureVoices);
    LiveSounds::Play(isClear ? liveResultCommonSound.liveSuccessSound : liveResultCommonSound.liveFailureSound);
}

// The callers ignore the returned bool, so a wait that ends without the state still lets the next
// step run.
engine::Task<bool> DrawLiveResult::WaitState(const char* state)
{
    co_return co_await engine::WaitForState(engine::Ref<engine::Animator>(animator.Get()),
                                            engine::Animator::StringToHash(state), kStateWaitSeconds,
                                            std::string("result panel: ") + state);
}

engine::Task<void> DrawLiveResult::StartResult(bool isClear)
{
    if (animator) animator->SetTrigger(isClear ? "Success" : "False");
    co_await PlayComboConfirmSound(isClear);
    // Skipped for an ordinary result, which would otherwise sit out the whole time limit waiting
    // for a full mark.
    if (isFullPerfect || isFullCombo) co_await PlaySoundFullComboOrFullPerfect();
    co_await StartComboUp();
    co_await WaitState(isClear ? "Base Layer.SuccessIdle" : "Base Layer.FalseIdle");
}

engine::Task<void> DrawLiveResult::PlayComboConfirmSound(bool isClear)
{
    // One state per count, in the order perfect, good, bad; the loop plays the end sound once
    // after each wait.
    static constexpr const char* kSuccess[] = {"Base Layer.Success_perfectvalue", "Base Layer.Success _goodvalue",
                                               "Base Layer.Success_badvalue"};
    static constexpr const char* kFalse[] = {"Base Layer.False_perfectvalue", "Base Layer.False_goodvalue",
                                             "Base Layer.False_badvalue"};
    for (const char* state : isClear ? kSuccess : kFalse) {
        co_await WaitState(state);
        LiveSounds::Play(liveResultCommonSound.comboCountUpEndSound);
    }
}

engine::Task<void> DrawLiveResult::PlaySoundFullComboOrFullPerfect()
{
    // Full paths with the layer name, since they are compared with fullPathHash. Either outcome is
    // accepted, so this routine needs no isClear.
    static const int success = engine::Animator::StringToHash("Base Layer.Success_full");
    static const int failed = engine::Animator::StringToHash("Base Layer.False_full");
    co_await LiveWaits::Until(
        [this] {
            auto* a = animator.Get();
            // Without an animator there is no state to reach, so the wait ends at once.
            if (!a) return true;
            const int hash = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
            return hash == success || hash == failed;
        },
        kStateWaitSeconds, "result panel: the full mark");
    // Crosswise, as the sound set is made: a full perfect sounds the
    // full-combo clip and a full combo the full-perfect clip.
    LiveSounds::Play(isFullPerfect ? liveResultCommonSound.fullComboDisplaySound
                                   : liveResultCommonSound.fullPerfectDisplaySound);
}

engine::Task<void> DrawLiveResult::StartComboUp()
{
    if (auto* o = comboUpObject.Get()) {
        // The wait spans frames in which the object may go away, so the condition holds a
        // reference and also ends when that becomes empty.
        engine::Ref<engine::SceneObject> object(o);
        co_await LiveWaits::Until([object] { return !object || object->IsActiveInHierarchy(); }, kStateWaitSeconds,
                                  "result panel: the combo count-up");
    }
    if (comboUp) comboUp->StartComboUp(comboCount);
}

void DrawLiveResult::FinishComboUp()
{
    if (comboUp) comboUp->FinishComboUp(comboCount);
}

void LiveDirectingSkipFunction::Awake()
{
    // Hidden outside a presentation; SkipResultDirecting shows the button and hides it again when
    // it is done.
    if (auto* b = skipButton.Get()) b->Owner()->SetActive(false);
}

engine::Task<void> LiveDirectingSkipFunction::SkipResultDirecting(bool isClear)
{
    auto* panel = drawLiveResult.Get();
    if (!panel) co_return;
    skipped_ = false;
    bool clicked = false;
    int clickId = 0;
    if (auto* b = skipButton.Get()) {
        b->Owner()->SetActive(true);
        clickId = b->OnClick().Add([&clicked] { clicked = true; });
    }
    // Held and polled rather than awaited, so that a click can end the loop while the presentation
    // is still running.
    auto presentation = panel->StartResult(isClear);
    while (!presentation.IsDone() && !clicked) co_await engine::NextFrame();
    // The handler refers to the local clicked, so it must be gone before this routine ends.
    if (auto* b = skipButton.Get()) b->OnClick().Remove(clickId);
    // A click in the frame in which the presentation finished is not a skip, as nothing is left to
    // cut short.
    if (clicked && !presentation.IsDone()) {
        skipped_ = true;
        presentation.Reset();  // the abandoned presentation would start the count-up again
        LiveSounds::Play(panel->liveResultCommonSound.skipSound);
        if (auto* a = resultAnimator.Get()) a->SetTrigger(isClear ? "SuccessSkip" : "FalseSkip");
        panel->FinishComboUp();
    }
    if (auto* b = skipButton.Get()) b->Owner()->SetActive(false);
}
