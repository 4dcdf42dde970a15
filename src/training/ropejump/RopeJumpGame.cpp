/*
 * Judges taps against note times in two steps: a press stores a verdict, and the rope's pass books
 * it. Start hooks up the events; StartGame waits, resets the round, starts the music and sets the
 * rope turning. Update then watches the time left to the current note, books the result when it
 * runs out and moves on to the next note and turn length. The character runs its own timed states
 * beside this, and a press counts only while it is Idle. Initialize comes before StartGame, since
 * it gives the spans their waiting time.
 */
#include "training/ropejump/RopeJumpGame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Graphic.h"
#include "frame/Common.h"
#include "live/GameTime.h"
#include "training/GameBpm.h"
#include "training/MiniGameLevelRules.h"
#include "training/MiniGameManager.h"
#include "training/MiniGameRandom.h"
#include "training/SimpleAnimationPlayer.h"
#include "ui/TouchGestureRecognizer.h"
#include "ui/audio/AudioManager.h"

using Status = GeneralDefine::MiniGameStatus;

namespace {

// A sound without a clip, or a missing Common or audio manager, is skipped silently, so callers
// need no check and the judgement does not hang on audio.
void PlaySound(const SoundInfo& sound)
{
    if (!HasClip(sound)) return;
    if (auto* hub = Common::Instance(); hub && hub->AudioManager()) hub->AudioManager()->Play(sound, -1);
}

}  // namespace

/* ------------------------------------------------------------ spans */

void NoteSpan::Create(const std::vector<int>& a)
{
    if (spans.empty()) spans.assign(a.size(), 0.0f);
    if (a.empty() || spans.size() < a.size()) spans.resize(a.size());
    if (a.empty()) return;
    // Differences of any two times, in 64 bits: they cannot overflow.
    const int64_t t0 = a[0];
    // The gap from the first note to the first one at another time; it stays 0 when there is none,
    // as with a single note.
    int64_t g = 0;
    for (int v : a)
        if (v != t0) {
            g = v - t0;
            break;
        }
    const auto w = static_cast<int64_t>(std::llround(std::clamp(firstNoteWaitTime, 0.0f, 3600.0f) * 1000.0f));
    // No note precedes the first, so its turn borrows the gap g, or t0 if t0 plus the wait is
    // still shorter. Times 2000 and 2500 with a wait of 1 s: 3000 < 500 fails, giving 0.5 s. Times
    // 300 and 1500 with no wait: 300 < 1200 holds, giving 0.3 s.
    spans[0] = static_cast<float>(static_cast<double>(t0 + w < g ? t0 : g) / 1000.0);
    for (size_t k = 1; k < a.size(); ++k)
        spans[k] = static_cast<float>(static_cast<double>(int64_t{a[k]} - a[k - 1]) / 1000.0);
}

void NoteSpan::Create(const MiniGameLevelData& level)
{
    std::vector<int> times;
    for (const auto& n : level.notes) times.push_back(n.Time);
    Create(times);
}

/* ------------------------------------------------------------ rope */

void Rope::SetRopeAnimationSpeed(float animationTime)
{
    // A time of zero or less, as a single note's span can be, keeps the old speed and avoids the
    // division.
    if (auto* a = ropeAnimator.Get(); a && animationTime > 0) a->SetFloat("Speed", ropeAnimationClipLength / animationTime);
}

void Rope::SkipPlayAnimationRope(float animationTime)
{
    if (auto* a = ropeAnimator.Get()) a->Play("MoveRope", 0, animationTime);
}

void Rope::PlayRopeAnimation()
{
    if (auto* a = ropeAnimator.Get()) a->SetTrigger("Start");
}

void Rope::StopRopeAnimation()
{
    if (auto* a = ropeAnimator.Get()) a->SetTrigger("Stop");
}

void Rope::SetMaterialNormal()
{
    if (auto* r = ropeRenderer.Get()) r->SetColor(normal);
}

void Rope::SetMaterialSpecial()
{
    if (auto* r = ropeRenderer.Get()) r->SetColor(jump);
}

bool Rope::IsMoveingRope() const
{
    auto* a = ropeAnimator.Get();
    return a && a->GetCurrentAnimatorStateInfo(0).name != "StopRope";
}

bool Rope::IsSpecialMaterial() const
{
    auto* r = ropeRenderer.Get();
    return r && r->GetColor() == jump;
}

/* ------------------------------------------------------------ character */

double LargeRopeCharacter::Now() const
{
    auto* manager = miniGameManager.Get();
    auto* clock = manager ? manager->GetGameTime() : nullptr;
    return clock ? clock->GetGameTime() : 0.0;
}

// Speed is shared by all three animations, so it is written before each trigger; otherwise a
// failure could play at the last jump's rate.
void LargeRopeCharacter::PlayAnimation(const std::string& conditionName, float animationSpeed)
{
    if (auto* a = characterAnimator.Get()) {
        a->SetFloat("Speed", animationSpeed);
        a->SetTrigger(conditionName);
    }
}

void LargeRopeCharacter::SetJumpAnimationSpeed(float time)
{
    jumpTime = time;
    if (time > 0) jumpSpeed = jumpAnimationClipLength / time;
}

void LargeRopeCharacter::SetFailedAnimationSpeed(float time)
{
    failedTime = time;
    if (time > 0) failedSpeed = failedAnimationClipLength / time;
}

void LargeRopeCharacter::MoveJump(bool isSpecialJump)
{
    if (status != Status::Idle) return;
    if (isSpecialJump) {
        PlayAnimation("Jump_SP", jumpSpeed);
        if (auto* p = specialParticle.Get()) p->Play();
    } else {
        PlayAnimation("Jump", jumpSpeed);
    }
    for (auto& e : jumpEffects)
        if (auto* a = e.Get()) a->SetTrigger("Play");
    status = Status::Jump;
    startStateTime = Now();
}

void LargeRopeCharacter::SetFailed(float bgmTime)
{
    // Unlike MoveJump this does not ask for Idle: a mistimed jump may still be in the air when the
    // rope passes, and the failure cuts it short.
    status = Status::Failed;
    for (auto& e : failedEffects)
        if (auto* a = e.Get()) a->SetTrigger("Play");
    startStateTime = bgmTime;
    PlayAnimation("Failed", failedSpeed);
}

// Called once a state has lasted its span. Cooling counts from now, but is skipped if the frame
// came so late that it would be over already: with a span of 0.5 and coolTime 0.1, d = 0.52 starts
// CoolTime and d = 0.7 goes straight to Idle.
void LargeRopeCharacter::SetCoolTime(float span)
{
    double d = Now() - startStateTime;
    if (coolTime == 0) status = Status::Idle;
    else if (d < coolTime + span) {
        status = Status::CoolTime;
        startStateTime = Now();
    } else {
        status = Status::Idle;
    }
}

void LargeRopeCharacter::UpdateStatus()
{
    auto* manager = miniGameManager.Get();
    if (!manager || !manager->Bgm()) return;
    // The game clock keeps running during a pause and jumps back at the
    // resume; the states wait while paused, so a jump ending in a pause does
    // not leave the character cooling down long after.
    if (manager->IsPause()) return;
    double d = Now() - startStateTime;
    switch (status) {
    case Status::Jump:
        if (d >= jumpTime) SetCoolTime(jumpTime);
        break;
    case Status::Failed:
        if (d >= failedTime) SetCoolTime(failedTime);
        break;
    case Status::CoolTime:
        if (coolTime <= d) status = Status::Idle;
        break;
    case Status::Idle: break;
    }
}

/* ------------------------------------------------------------ the game */

std::string LargeRopeJumpGame::CheckLevel(const MiniGameLevelData& level)
{
    using namespace MiniGameLevelRules;
    if (auto why = Tempos(level); !why.empty()) return why;
    // A jump of whole milliseconds, up to ten seconds.
    if (auto why = ZoneParameters(level, 1, 10000, "ジャンプの時間"); !why.empty()) return why;
    // Zone 0 serves from the start and zone k after the k-th tempo change, so each tempo entry
    // needs a zone of its own.
    if (level.zones.size() < level.bpm.size()) return "テンポの変化にジャンプの時間が足りません";
    if (level.notes.empty()) return "ノーツがありません";
    // One pass an instant: a turn of the rope lasts from one pass to the next.
    return Times(level, Order::StrictlyAscending);
}

void LargeRopeJumpGame::Start()
{
    // The handlers hold a Ref instead of this, and test it when called, because the events belong
    // to other objects that may outlive the game.
    engine::Ref<LargeRopeJumpGame> self(this);
    if (auto* input = inputManager.Get())
        input->Pressed.Add([self](int f, double t, engine::Vec3 p) {
            if (auto* g = self.Get()) g->OnPressed(f, t, p);
        });
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    manager->GameFinished.Add([self] {
        if (auto* g = self.Get()) g->GameFinish();
    });
    manager->GameCleared.Add([self] {
        if (auto* g = self.Get()) g->MoveClear();
    });
    manager->TempoUp.Add([self](Cats::MiniGameBpm bpm) {
        if (auto* g = self.Get()) g->MoveTempoUp(bpm);
    });
    if (auto* beat = manager->gameBpm.Get())
        beat->BeatTiming.Add([self](GameBpm::Bpm) {
            if (auto* g = self.Get(); g && g->bigNoteEffect) g->bigNoteEffect->Play();
        });
}

double LargeRopeJumpGame::Clock() const
{
    auto* manager = miniGameManager.Get();
    auto* clock = manager ? manager->GetGameTime() : nullptr;
    return clock ? clock->GetGameTime() : 0.0;
}

float LargeRopeJumpGame::NoteTime(int index) const
{
    auto* manager = miniGameManager.Get();
    return manager ? manager->NotesTime().GetNoteTime(index) : 0.0f;
}

void LargeRopeJumpGame::Initialize()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    // Built anew because the waiting time is taken only by the constructor; GameReset later just
    // calls Create on this object.
    noteSpan = NoteSpan(manager->firstNoteWaitTime);
    noteSpan.Create(manager->NotesTime().GetNoteTimeMillArray());
    if (auto* c = character.Get()) c->SetFailedAnimationSpeed(failedTime);
    manager->SetStatus(Status::Waiting);
}

void LargeRopeJumpGame::GameReset()
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    nextTempoUpCount = 1;
    if (auto* c = character.Get()) c->SetJumpAnimationSpeed(manager->GetZoneParmeterSecond(0));
    isNoteIndexFinish = false;
    currentNoteIndex = 0;
    isJumpSuccess = false;
    if (auto* effect = clearEffect.Get()) {
        effect->Stop();
        effect->Clear();
    }
    manager->Initialize(manager->GetMaxNoteCount());
    noteSpan.Create(manager->NotesTime().GetNoteTimeMillArray());
}

engine::Task<void> LargeRopeJumpGame::StartGame(int waitTime)
{
    engine::Ref<LargeRopeJumpGame> self(this);
    co_await engine::Delay(waitTime, engine::DelayType::Scaled);
    if (!self || !miniGameManager) co_return;
    miniGameManager->SetStatus(Status::Waiting);
    miniGameManager->SetStatus(Status::Playing);
    GameReset();
    miniGameManager->BgmPlay();
    float wait = miniGameManager->firstNoteWaitTime;
    // The predicate also ends the wait when the game is gone, and the check after it then leaves.
    auto started = engine::WaitUntil([self, wait] { return !self || self->Clock() > wait; },
                                     engine::WaitBound{wait + 10.0, engine::DelayType::Scaled, "縄跳びの開始"});
    co_await started;
    if (!self || noteSpan.Spans().empty()) co_return;
    SetRopeSpeedFor(0);
    // The delay is the first note's time less its span, in ms: a note at 2 s with a span of 0.5 s
    // gives 1500. A note earlier than its span would make this negative, hence the max.
    co_await engine::Delay(std::max(0.0, static_cast<double>(NoteTime(0) - noteSpan.Spans()[0])) * 1000.0,
                           engine::DelayType::Scaled);
    if (self)
        if (auto* r = rope.Get()) r->PlayRopeAnimation();
}

void LargeRopeJumpGame::SetRopeSpeedFor(int index)
{
    auto* r = rope.Get();
    const auto& spans = noteSpan.Spans();
    if (r && index >= 0 && index < static_cast<int>(spans.size())) r->SetRopeAnimationSpeed(spans[static_cast<size_t>(index)]);
}

void LargeRopeJumpGame::Update()
{
    auto* manager = miniGameManager.Get();
    auto* c = character.Get();
    auto* r = rope.Get();
    if (!manager || !c || !r || manager->IsPause() || manager->GetStatus() != Status::Playing || isNoteIndexFinish) return;
    const int i = currentNoteIndex;
    const float jumpTime = c->JumpTime();
    // The longest remaining time at which a tap succeeds, as in IsSuccessJump: a jump of 0.5 s
    // with 20 percent gives 0.4 s. The colour marks the opening of that window and stays until the
    // pass.
    const float upper = jumpTime - jumpTime * backJumpPercent / 100.0f;
    if (Clock() >= NoteTime(i) - upper) r->SetMaterialSpecial();
    else r->SetMaterialNormal();
    const auto& spans = noteSpan.Spans();
    // After a miss in this mode the rope stands still, then joins its turn part of the way
    // through. With a span of 1 s and failedTime 0.4, it waits until 0.6 s remain and starts at
    // 0.4 of the turn, so it still comes round at the note.
    if (isRopeAnimationSkip && i < static_cast<int>(spans.size()) && spans[static_cast<size_t>(i)] > 0 &&
        manager->GetRemainingTime(i) <= spans[static_cast<size_t>(i)] - failedTime && !r->IsMoveingRope())
        r->SkipPlayAnimationRope(failedTime / spans[static_cast<size_t>(i)]);
    if (manager->GetRemainingTime(i) <= 0) {
        SetNextRotationRope();
        Play(WindnoiseSound);
    }
}

void LargeRopeJumpGame::SetNextRotationRope()
{
    if (isJumpSuccess) Success();
    else Miss();
    // Cleared after the booking, so that one good jump cannot count for the next note as well.
    isJumpSuccess = false;
    AddCurrentNoteIndex();
    if (isNoteIndexFinish) {
        if (auto* r = rope.Get()) r->StopRopeAnimation();
    } else {
        SetRopeSpeedFor(currentNoteIndex);
    }
}

void LargeRopeJumpGame::AddCurrentNoteIndex()
{
    auto* manager = miniGameManager.Get();
    int count = manager ? manager->GetMaxNoteCount() : 0;
    // The index rests on the last note and the flag marks the end: three notes go 0, 1, 2, then
    // the flag.
    if (currentNoteIndex < count - 1) ++currentNoteIndex;
    else isNoteIndexFinish = true;
}

void LargeRopeJumpGame::Success()
{
    for (auto& e : successEffects)
        if (auto* a = e.Get()) a->SetTrigger("Play");
    if (auto* manager = miniGameManager.Get()) manager->AddGoodCount();
    Play(JumpSuccess);
}

void LargeRopeJumpGame::Miss()
{
    if (auto* c = character.Get()) c->SetFailed(static_cast<float>(Clock()));
    if (auto* manager = miniGameManager.Get()) manager->AddBadCount();
    if (isRopeAnimationSkip)
        if (auto* r = rope.Get()) r->StopRopeAnimation();
    Play(JumpFailure);
    PlayCharacterVoice(&LargeJumpRopeLevel::CharacterVoices::jumpFailureVoice);
}

void LargeRopeJumpGame::OnPressed(int, double, engine::Vec3)
{
    auto* manager = miniGameManager.Get();
    if (!manager || manager->IsPause() || manager->GetStatus() != Status::Playing || isNoteIndexFinish) return;
    MoveJump();
}

bool LargeRopeJumpGame::IsSuccessJump() const
{
    auto* c = character.Get();
    auto* manager = miniGameManager.Get();
    if (!c || !manager) return false;
    const float jumpTime = c->JumpTime();
    const float r = manager->GetRemainingTime(currentNoteIndex);
    // The remaining time at the tap is how far into the jump the pass will fall. A jump of 0.5 s
    // with 20 and 20 percent accepts 0.1 to 0.4 s, both ends included.
    return jumpTime * frontJumpPercent / 100.0f <= r && r <= jumpTime - jumpTime * backJumpPercent / 100.0f;
}

void LargeRopeJumpGame::MoveJump()
{
    auto* c = character.Get();
    auto* manager = miniGameManager.Get();
    // A press in the air or while cooling down is dropped before it can touch the verdict already
    // stored.
    if (!c || !manager || c->GetStatus() != LargeRopeCharacter::Status::Idle) return;
    Play(JumpSound);
    PlayCharacterVoice(&LargeJumpRopeLevel::CharacterVoices::jumpVoice);
    // A badly timed tap stores false, yet the character still jumps; the miss is booked at the
    // pass unless a later jump replaces the verdict.
    isJumpSuccess = IsSuccessJump();
    bool special = isJumpSuccess && static_cast<int>(manager->GetCurrentNoteType(currentNoteIndex)) == kPerform;
    if (special) {
        Play(SpecialDirectingSound);
        PlayCharacterVoice(&LargeJumpRopeLevel::CharacterVoices::jumpPoseVoice);
    }
    c->MoveJump(special);
}

void LargeRopeJumpGame::PlayCharacterVoice(SoundInfo LargeJumpRopeLevel::CharacterVoices::*voice)
{
    // Draws a voice set anew at each call, so the jump and pose voices of one press can come from
    // different sets. The range must match the size of Voices.
    Play(Voices[static_cast<size_t>(MiniGameRandom::Range(5))].*voice);
}

void LargeRopeJumpGame::MoveTempoUp(const Cats::MiniGameBpm&)
{
    auto* manager = miniGameManager.Get();
    if (!manager) return;
    // A tempo change beyond the level's zones keeps the jump it has (the level check refuses such levels).
    if (nextTempoUpCount < static_cast<int>(manager->LevelData().zones.size()))
        if (auto* c = character.Get()) c->SetJumpAnimationSpeed(manager->GetZoneParmeterSecond(nextTempoUpCount));
    ++nextTempoUpCount;
}

void LargeRopeJumpGame::MoveClear()
{
    if (auto* effect = clearEffect.Get()) effect->Play();
}

void LargeRopeJumpGame::GameFinish()
{
    if (auto* r = rope.Get()) r->StopRopeAnimation();
    if (auto* manager = miniGameManager.Get()) {
        manager->SetStatus(Status::Finish);
        manager->BgmStop();
    }
}

void LargeRopeJumpGame::Play(const SoundInfo& sound) { PlaySound(sound); }
