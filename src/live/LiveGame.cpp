/*
 * Drives the stage's reactions to a song: Start hooks handlers to the session and its judge, and
 * from then on the session's events decide what runs. Initialize prepares the stage each time the
 * session is initialized, NoteJudge answers each judged note, the zone and clear handlers change
 * the lights, and GameFinish plays the ending. The four hold indices carry state between notes: a
 * hold's start stores the looping source there and its end stops it. Most widgets are optional
 * references, checked before use, so a scene without one skips that reaction.
 */
#include "live/LiveGame.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "live/LiveAppeal.h"
#include "live/LiveGameUI.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LiveNotes.h"
#include "live/LivePerformers.h"
#include "live/LiveResultPanel.h"
#include "live/LiveScore.h"
#include "live/LiveSounds.h"
#include "live/NoteSpeed.h"
#include "ui/audio/AudioManager.h"

using JudgeLevel = LiveNoteJudge::JudgeLevel;
using CatStatus = LiveCatControl::CatStatus;

void LiveGame::Start()
{
    auto* m = liveManager.Get();
    if (!m) return;
    subscriptions_.Add(m->noteJudge.Get(), m->noteJudge->NoteJudge,
                       [this](JudgeLevel l, const Cats::LiveNote& n, int i, float d, bool s) { NoteJudge(l, n, i, d, s); });
    subscriptions_.Add(m, m->Initialized, [this] { Initialize(); });
    subscriptions_.Add(m, m->GameStarted, [this] { GameStart(); });
    // The pause and resume handlers exist only when a cut-in is assigned at this point. They test
    // the reference again because the cut-in may be gone by the time the event arrives.
    if (auto* cut = specialVideo.Get()) {
        subscriptions_.Add(m, m->GamePaused, [this] {
            if (specialVideo) specialVideo->Pause();
        });
        subscriptions_.Add(m, m->GameUnPaused, [this] {
            if (specialVideo) specialVideo->UnPause();
        });
        subscriptions_.Add(cut, cut->CutinFinished, [this] { SpecialVideoFinished(); });
    }
    subscriptions_.Add(m, m->BeatTiming, [this](float b) { BeatTiming(b); });
    // Kept out of subscriptions_ and remembered by id, so that ReleaseGameFinished can remove this
    // one handler while the others stay connected.
    finishId_ = m->GameFinished.Add([this] { GameFinish(); });
    subscriptions_.Add(m, m->InZone, [this] { InZone(); });
    subscriptions_.Add(m, m->OutZone, [this] { OutZone(); });
    subscriptions_.Add(m, m->GameCleared, [this] { GameClear(); });
}

// The handlers capture this, so they must be gone before the component is. GameFinished needs its
// own release because subscriptions_ does not hold it.
void LiveGame::OnDestroy()
{
    subscriptions_.Clear();
    ReleaseGameFinished();
}

void LiveGame::ReleaseGameFinished()
{
    // Clearing the id makes a second call harmless, as when OnDestroy follows an earlier release.
    if (finishId_ && liveManager) liveManager->GameFinished.Remove(*finishId_);
    finishId_.reset();
}

void LiveGame::Initialize()
{
    auto* m = liveManager.Get();
    if (!m) return;
    const LiveLevelData& chart = m->Chart();
    // The audience and the call table are built once per component. What follows this block runs
    // again at each Initialized event and puts the stage back to its starting state.
    if (!isInitialized) {
        if (auto* audience = audienceControl.Get()) audience->CreateAudienceObject(m->InitClearLine());
        std::vector<LiveCallPlayer::Call> table;
        table.reserve(chart.notes.size());
        // One entry per chart note, in chart order, since NoteJudge later asks for a call by note
        // index. Chart times are milliseconds: 1500 becomes 1.5 seconds.
        for (const auto& n : chart.notes) table.push_back({n.SoundID, static_cast<float>(n.Time) / 1000.0f});
        if (auto* calls = callPlayer.Get()) calls->Initialize(std::move(table), m->liveCall);
        isInitialized = true;
    }
    if (auto* notes = noteControl.Get())
        notes->Initialize(m->noteSpeed ? m->noteSpeed->GetNoteSpeedPercnet(m->notesSpeedAdjustmentValue) : 100.0f);
    if (auto* area = tapArea.Get()) area->Initialize();
    if (auto* cats = liveCats.Get()) {
        cats->isSameTimeInput = false;
        cats->failedCount = 0;
    }
    if (m->scoreGauge && m->liveScore) m->scoreGauge->Initialize(m->liveScore->GetCurrentGaugeCount());
    // The speed works out as BPM / 60, so 120 BPM gives 1 / (60 / 120) = 2. Only the chart's first
    // tempo counts; without a positive one the speed is left as it was, which also avoids dividing
    // by zero.
    if (!chart.bpm.empty() && chart.bpm.front().BpmValue > 0)
        if (auto* audience = audienceControl.Get())
            audience->SetAudienceAnimationSpeed(1.0f / (60.0f / static_cast<float>(chart.bpm.front().BpmValue)));
    if (auto* effect = clearEffect.Get()) effect->SetActive(false);
    if (auto* appeal = appealTime.Get()) appeal->ResetData();
}

void LiveGame::GameStart()
{
    if (auto* cats = liveCats.Get()) cats->PlayAllAnimation(CatStatus::Idle);
    if (auto* light = performanceLight.Get()) light->PlayAnimation(PerformanceLight::State::Normal);
}

void LiveGame::StartHoldLoop(int& slot, const SoundInfo& sound)
{
    // A slot of -1 means no loop is running. Starting over an occupied slot would overwrite the
    // only index by which the earlier loop can be stopped.
    if (slot != -1 || !sound.clip) return;
    slot = LiveSounds::Play(sound);
    if (auto* audio = LiveSounds::Manager())
        if (auto* source = audio->GetAudioSource(sound.TypeName(), slot)) source->SetLoop(true);
}

void LiveGame::StopHoldLoop(int& slot, const SoundInfo& sound)
{
    if (slot == -1) return;
    if (auto* audio = LiveSounds::Manager()) {
        // The source belongs to a shared pool, so its loop flag is cleared before the stop; left
        // set, it could make a later sound on that source repeat.
        if (auto* source = audio->GetAudioSource(sound.TypeName(), slot)) source->SetLoop(false);
        audio->Stop(sound.TypeName(), slot);
    }
    // Freed even when there is no audio manager, so the next hold can start a loop again.
    slot = -1;
}

// Order matters here: the appeal decision comes before the cats move, because Move takes its
// result, and the cut-in starts after that. The note's sound is chosen last, by type, level and
// position in a hold.
void LiveGame::NoteJudge(JudgeLevel level, const Cats::LiveNote& note, int noteIndex, float, bool sameTimeInput)
{
    auto* m = liveManager.Get();
    if (!m || !m->liveScore) return;
    const auto& common = m->livePlayCommonSound;
    // An empty sound set stands in when the song has none, so the sounds below can be read without
    // further checks. It is static because se refers to it.
    static const ::LiveSE kNoSE;
    const ::LiveSE& se = m->LiveSE ? *m->LiveSE : kNoSE;
    const bool special = note.Type == Cats::LiveNoteType::TapSp;
    // This trigger fires for every level but Bad, while the comboAnimators further down need
    // Perfect or Good.
    if (level != JudgeLevel::Bad && combo) combo->SetTrigger("ComboUp");
    if (special) {
        if (level != JudgeLevel::Bad) LiveSounds::Play(common.specialNotesTapSound);
    } else if (LiveLevelDataControl::LaneChacker(note.Lane)) {
        if (auto* label = drawJudgement[static_cast<size_t>(note.Lane)].Get()) label->PlayAnimation(level);
    }
    const bool success = appealTime && appealTime->Judgement(level, note, *m->liveScore);
    if (auto* cats = liveCats.Get()) cats->Move(level, note, sameTimeInput, success);
    if (success)
        if (auto* cut = specialVideo.Get()) cut->PlayCutIn();
    if (level == JudgeLevel::Perfect || level == JudgeLevel::Good) {
        for (auto& a : comboAnimators)
            if (a) a->SetTrigger("ComboUp");
        if (auto* area = tapArea.Get()) {
            using E = LiveTapArea::TapAreaEffect;
            const bool perfect = level == JudgeLevel::Perfect;
            area->PlayEffect(special ? (perfect ? E::SpPerfect : E::SpGood) : (perfect ? E::Perfect : E::Good),
                             note.Lane);
        }
    }
    if (level != JudgeLevel::Bad)
        if (auto* calls = callPlayer.Get()) calls->Play(noteIndex);
    switch (note.Type) {
    case Cats::LiveNoteType::Tap:
        LiveSounds::Play(level == JudgeLevel::Perfect ? se.tapPerfectSound : common.tapSound);
        break;
    case Cats::LiveNoteType::TapSp:
        // The special note's sound was already played above, where its type was first tested.
        break;
    case Cats::LiveNoteType::Hold:
        // A hold is a chain of notes: Next >= 0 means more follows, so the loop starts here, and a
        // note with only Prev >= 0 ends it. A Bad start plays the end sound and begins no loop.
        if (note.Next >= 0) {
            if (level == JudgeLevel::Bad) {
                LiveSounds::Play(common.holdEndSound);
            } else if (note.Lane == 0 || note.Lane == 1) {
                const bool perfect = level == JudgeLevel::Perfect;
                // Each of the lanes 0 and 1 has two slots, one for the Perfect loop and one for
                // the ordinary loop, because the two use different sounds and must be stopped with
                // the matching one.
                int& slot = note.Lane == 0 ? (perfect ? leftPerfectHoldIndex : leftHoldIndex)
                                           : (perfect ? rightPerfectHoldIndex : rightHoldIndex);
                StartHoldLoop(slot, perfect ? se.holdPerfectSound : common.holdStartSound);
            }
        } else if (note.Prev >= 0) {
            if (note.Lane == 0 || note.Lane == 1) {
                // The level of the end note does not tell which loop the start chose, so both
                // slots of the lane are stopped; an empty one is ignored. For example, a hold
                // begun with Good and ended with Perfect still stops leftHoldIndex in lane 0.
                StopHoldLoop(note.Lane == 0 ? leftPerfectHoldIndex : rightPerfectHoldIndex, se.holdPerfectSound);
                StopHoldLoop(note.Lane == 0 ? leftHoldIndex : rightHoldIndex, common.holdStartSound);
            }
            LiveSounds::Play(level == JudgeLevel::Perfect ? se.endHoldPerfectSound : common.holdEndSound);
        }
        break;
    }
}

void LiveGame::BeatTiming(float)
{
    if (auto* cats = liveCats.Get()) cats->PlayBeatIdle();
    if (auto* audience = audienceControl.Get()) audience->PlayAudienceAnimation();
}

void LiveGame::InZone()
{
    if (auto* light = performanceLight.Get()) light->PlayAnimation(PerformanceLight::State::Appeal);
    if (appealTime && liveManager && liveManager->liveScore) appealTime->InAppealTime(*liveManager->liveScore);
}

// Leaving a zone returns to the clear lighting if the score is already a clear, otherwise to the
// normal one, so the Appeal state does not hide a clear reached earlier.
void LiveGame::OutZone()
{
    auto* m = liveManager.Get();
    const bool clear = m && m->liveScore && m->liveScore->IsClear();
    if (auto* light = performanceLight.Get())
        light->PlayAnimation(clear ? PerformanceLight::State::Clear : PerformanceLight::State::Normal);
    if (appealTime && m && m->liveScore) appealTime->OutAppealTime(*m->liveScore);
}

void LiveGame::GameClear()
{
    if (auto* light = performanceLight.Get()) light->PlayAnimation(PerformanceLight::State::Clear);
    if (auto* effect = clearEffect.Get()) effect->SetActive(true);
    if (liveManager) LiveSounds::Play(liveManager->livePlayCommonSound.achieveSuccessSound);
}

// Success or failure is read from the score at this moment, and a missing score counts as failure.
// The cut-in panel is reset last, in case the song ended with it on stage.
void LiveGame::GameFinish()
{
    auto* m = liveManager.Get();
    if (!m) return;
    const bool clear = m->liveScore && m->liveScore->IsClear();
    if (auto* cats = liveCats.Get()) cats->PlayAllAnimation(clear ? CatStatus::LiveSuccess : CatStatus::LiveFailed);
    if (auto* audience = audienceControl.Get()) {
        if (clear)
            audience->PlayLiveSuccessShakeAnimation();
        else
            audience->PlayLiveFailedShakeAnimation();
    }
    if (clear) {
        LiveSounds::Play(m->livePlayCommonSound.finishSound);
        LiveSounds::Play(m->liveResultCommonSound.liveSuccessSound);
    } else {
        LiveSounds::Play(m->liveResultCommonSound.liveFailureSound);
    }
    if (auto* cut = specialVideo.Get()) cut->PlayAnimationReset();
}

void LiveGame::SpecialVideoFinished()
{
    if (auto* cats = liveCats.Get()) cats->SpecialFromIdle();
}

// Completes at once when the session, panel or score is missing; otherwise it lasts as long as the
// panel's SetResult. The total passed is the note count in the chart's header, not a tally of
// judged notes.
engine::Task<void> LiveGame::DrawResult(int comboCount, TN::Data::LiveDifficulty liveDifficulty)
{
    auto* m = liveManager.Get();
    auto* panel = drawLiveResult.Get();
    if (!m || !panel || !m->liveScore) co_return;
    co_await panel->SetResult(*m->liveScore, comboCount, liveDifficulty, m->Chart().gameHeader.NoteCount);
}
