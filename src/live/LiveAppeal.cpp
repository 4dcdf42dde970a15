/*
 * Rates the notes hit inside appeal zones and runs a timed cut-in with animation, video and sound.
 * InAppealTime saves the counts of LiveScore and OutAppealTime adds what has come since to the
 * totals, so the first must be called before the second. Cutin runs as one coroutine on the scaled
 * clock, measured from startTime.
 */
#include "live/LiveAppeal.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/media/VideoPlayer.h"
#include "engine/tasks/Scheduler.h"
#include "live/LiveManager.h"
#include "live/LiveScore.h"
#include "live/LiveSounds.h"

using JudgeLevel = LiveNoteJudge::JudgeLevel;

void AppealTime::ResetData() { successCount = missCount = 0; }

void AppealTime::InAppealTime(const LiveScore& score)
{
    tempMissCount = score.badCount;
    tempSuccessCount = score.perfectCount + score.goodCount;
    playingAppealTime = true;
}

void AppealTime::OutAppealTime(const LiveScore& score)
{
    if (!playingAppealTime) return;  // a zone enters the totals once
    successCount += score.perfectCount + score.goodCount - tempSuccessCount;
    missCount += score.badCount - tempMissCount;
    playingAppealTime = false;
}

bool AppealTime::Judgement(JudgeLevel level, const Cats::LiveNote& note, const LiveScore& score)
{
    if (level == JudgeLevel::Bad || note.Type != Cats::LiveNoteType::TapSp) return false;
    // A hit special note closes the zone itself, so the totals are current and a later
    // OutAppealTime adds nothing. Totals of 3 successes and 1 miss give 75, which passes a
    // playPercent of 75 or less.
    OutAppealTime(score);
    const float ratio = static_cast<float>(successCount) / static_cast<float>(successCount + missCount) * 100.0f;
    return playPercent <= ratio;  // 0/0 is not a number: false
}

double Cutin::ScaledClock() { return engine::Now(engine::DelayType::Scaled); }

void Cutin::Start()
{
    if (auto* still = videlPanelDefaultImageObj.Get()) still->SetActive(false);
}

void Cutin::PlayCutIn()
{
    if (isPlaying) return;
    Spawn(Routine());
}

engine::Task<void> Cutin::Routine()
{
    isPlaying = true;
    startTime = ScaledClock();
    if (animator) animator->SetTrigger("In");
    double length = kDefaultLength;
    auto* player = videoPlayer.Get();
    if (player && player->HasClip()) {
        player->SetTime(0);
        if (liveManager && !liveManager->VideoLoadingSuccessful)
            if (auto* still = videlPanelDefaultImageObj.Get()) still->SetActive(true);
        player->Play();
        length = player->Length();
    }
    if (liveManager) {
        LiveSounds::Play(liveManager->livePlayCommonSound.mvCutInSound);
        LiveSounds::PlayRandom(liveManager->livePlayCommonSound.mvCutInVoices);
    }
    // The out animation starts early enough to end with the video: a length of 5 and a move of 1
    // start it at 4.
    const double leaveAt = length - cutinOutMoveClipLength;
    co_await engine::WaitUntil([this, leaveAt] { return ScaledClock() - startTime >= leaveAt; });
    PlayAnimationOut();
    // Listeners are told as the out animation starts, while isPlaying is still true, so a
    // PlayCutIn made at this point is ignored.
    CutinFinished.Invoke();
    co_await engine::WaitUntil([this, length] { return ScaledClock() - startTime >= length; });
    if (auto* p = videoPlayer.Get()) p->Stop();
    if (auto* still = videlPanelDefaultImageObj.Get()) still->SetActive(false);
    isPlaying = false;
}

void Cutin::PlayAnimationOut()
{
    if (animator) animator->SetTrigger("Out");
}

void Cutin::PlayAnimationReset()
{
    if (animator) animator->SetTrigger("Reset");
}

void Cutin::Pause()
{
    // Touches only the video; the waits in Routine follow the scaled clock.
    if (isPlaying && videoPlayer && videoPlayer->HasClip()) videoPlayer->Pause();
}

void Cutin::UnPause()
{
    if (isPlaying && videoPlayer && videoPlayer->HasClip()) videoPlayer->Play();
}
