/*
 * Turns judged notes, beats and phase changes into animator triggers, draw orders and call sounds.
 * A judged note enters LiveCatControl::Move, which keeps the miss count and a waiting half of a
 * same-time pair, then picks poses for one cat or for all. The status stored on each cat is the
 * shared state: it blocks repeated triggers and tells which cats hold. LiveCatControl::Update
 * brings cats back to idle once an end-hold or dance clip has run out. The audience calls walk the
 * list that CreateAudienceObject fills, so they do nothing before it has run.
 */
#include "live/LivePerformers.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "live/LiveSounds.h"

using JudgeLevel = LiveNoteJudge::JudgeLevel;
using Status = LiveCatControl::CatStatus;

namespace {

// Indexed by the number of a CatStatus, so the order must follow that enum: status 6 gives
// "StartHold".
constexpr const char* kStatusTriggers[] = {"Standing",  "Idle",        "Success",   "Failed",
                                           "SpecialSuccess", "SpecialFailed", "StartHold", "EndHold",
                                           "DancePose", "LiveSuccess", "LiveFailed"};

bool IsSpecial(const Cats::LiveNote& n) { return n.Type == Cats::LiveNoteType::TapSp; }
// Both ends of a hold have the type Hold; only the links tell them apart. A start has a Next, an
// end has a Prev.
bool IsHoldStart(const Cats::LiveNote& n) { return n.Type == Cats::LiveNoteType::Hold && n.Next >= 0; }
bool IsHoldEnd(const Cats::LiveNote& n) { return n.Type == Cats::LiveNoteType::Hold && n.Prev >= 0; }

}  // namespace

/* ONE CAT */

float LiveCats::GetAnimationTime() const
{
    return animator ? static_cast<float>(animator->GetCurrentAnimatorStateInfo(0).normalizedTime) : 0.0f;
}

// Compares the full path, layer name included, so the hash must come from a string like "Base
// Layer.CatEndHold".
bool LiveCats::IsMatchHash(int hash) const { return animator && animator->GetCurrentAnimatorStateInfo(0).fullPathHash == hash; }

void LiveCats::PlayAnimation(int hash)
{
    if (animator) animator->SetTrigger(hash);
}

// Goes to the state by name instead of setting a trigger. The first argument is not used.
void LiveCats::PlayReturnIdle(int, float time)
{
    if (animator) animator->Play("CatIdle", 0, time);
}

/* CATS */

Status LiveCatControl::StatusOf(int i) const
{
    // An empty slot reads as Standing, so with one missing cat CheckAllCatsStatus(Idle) is false.
    // The index is not checked here.
    auto* cat = liveCats[static_cast<size_t>(i)].Get();
    return cat ? static_cast<Status>(cat->status) : Status::Standing;
}

void LiveCatControl::PlayAnimation(Status status, int catIndex)
{
    if (catIndex < 0 || catIndex >= static_cast<int>(liveCats.size())) return;
    auto* cat = liveCats[static_cast<size_t>(catIndex)].Get();
    // A cat already in this status is left alone, so its pose is not triggered again.
    if (!cat || cat->status == static_cast<int>(status)) return;
    if (status == Status::Idle)
        cat->PlayReturnIdle(0, returnIdleTime);
    else
        cat->PlayAnimation(engine::Animator::StringToHash(kStatusTriggers[static_cast<int>(status)]));
    cat->SetStatus(static_cast<int>(status));
}

void LiveCatControl::PlayAllAnimation(Status status) { SetAll(status); }

void LiveCatControl::SetAll(Status status)
{
    for (int i = 0; i < static_cast<int>(liveCats.size()); ++i) PlayAnimation(status, i);
}

bool LiveCatControl::CheckAllCatsStatus(Status status) const
{
    for (int i = 0; i < static_cast<int>(liveCats.size()); ++i)
        if (StatusOf(i) != status) return false;
    return true;
}

// Gives the first holding cat of the side in list order; catIndex is unchanged when the result is
// false. Cat 2 belongs to both sides, so either lane can find it.
bool LiveCatControl::GetPlayingStartHoldCatIndex(int lane, int& catIndex) const
{
    const std::array<int, 3>* side = lane == 0 ? &leftCats : lane == 1 ? &rightCats : nullptr;
    if (!side) return false;
    for (int i : *side)
        if (StatusOf(i) == Status::StartHold) {
            catIndex = i;
            return true;
        }
    return false;
}

void LiveCatControl::PlayStartHoldAnimation(int lane)
{
    const std::array<int, 3>* side = lane == 1 ? &rightCats : lane == 0 ? &leftCats : nullptr;
    if (!side) return;
    // Picks at random among the cats of the side that are not holding, so a second hold on the
    // lane takes another cat. With cat 0 holding on lane 0, the choice is between 1 and 2.
    std::vector<int> free;
    for (int i : *side)
        if (StatusOf(i) != Status::StartHold) free.push_back(i);
    if (free.empty()) return;  // every cat of the side already holds
    const int chosen = free[static_cast<size_t>(LiveSounds::RandomIndex(static_cast<int>(free.size())))];
    if (auto* cat = liveCats[static_cast<size_t>(chosen)].Get()) {
        cat->PlayAnimation(engine::Animator::StringToHash("StartHold"));
        cat->SetStatus(static_cast<int>(Status::StartHold));
    }
}

LiveCatControl::CombinationPattern LiveCatControl::CheckSameTimeInputType(const Cats::LiveNote& a,
                                                                          const Cats::LiveNote& b)
{
    // Only like pairs match: two starts, two ends or two taps. A start with an end, or a tap with
    // a hold, gives None, and Move then treats the note singly.
    if (a.Type == Cats::LiveNoteType::Hold) {
        if (a.Next >= 0 && b.Next >= 0 && b.Type == Cats::LiveNoteType::Hold) return CombinationPattern::StaHoldAndStaHold;
        if (a.Prev >= 0 && b.Prev >= 0 && b.Type == Cats::LiveNoteType::Hold) return CombinationPattern::EndHoldAndEndHold;
    }
    if (a.Type == Cats::LiveNoteType::Tap && b.Type == Cats::LiveNoteType::Tap) return CombinationPattern::TapAndTap;
    return CombinationPattern::None;
}

void LiveCatControl::Move(JudgeLevel level, const Cats::LiveNote& note, bool sameTimeInput, bool appealTime)
{
    // A special note outside appeal time counts as a miss, whatever its judgement.
    if (level == JudgeLevel::Bad || (IsSpecial(note) && !appealTime)) {
        // Drops a waiting first half, so the next hit cannot form a common pose with a note from
        // before the miss.
        isSameTimeInput = false;
        ++failedCount;
        if (IsSpecial(note)) {
            SetAll(Status::SpecialFailed);
        } else if (IsHoldEnd(note)) {
            // With a limit of 2, the first missed hold end in a row only returns cats to idle: all
            // of them for a same-time note, else just the holding cat of the lane. The second one
            // makes all slump.
            if (sameTimeInput) {
                SetAll(failedCount < failedPlayAnimeCount ? Status::Idle : Status::Failed);
            } else if (failedCount < failedPlayAnimeCount) {
                int cat = 0;
                if (GetPlayingStartHoldCatIndex(note.Lane, cat)) PlayAnimation(Status::Idle, cat);
            } else {
                SetAll(Status::Failed);
            }
        } else if (CheckAllCatsStatus(Status::Idle) && failedCount >= failedPlayAnimeCount) {
            SetAll(Status::Failed);
        }
        return;
    }
    // A hit hold start does not clear the misses: miss, hold start, miss counts 2, while miss,
    // tap, miss counts 1.
    if (!IsHoldStart(note)) failedCount = 0;
    bool commonPose = false;
    // Set only while a first half waits. This must be read before the toggle below, which would
    // otherwise pair the first note with itself.
    if (isSameTimeInput) {
        switch (CheckSameTimeInputType(note, sameTimeInputNote)) {
        case CombinationPattern::StaHoldAndStaHold:
            SetAll(Status::StartHold);
            commonPose = true;
            break;
        case CombinationPattern::EndHoldAndEndHold:
            SetAll(Status::EndHold);
            commonPose = true;
            break;
        case CombinationPattern::TapAndTap:
            SetAll(Status::DancePose);
            commonPose = true;
            break;
        case CombinationPattern::None:
            break;
        }
    }
    if (sameTimeInput) {
        // The first note of a pair sets the flag and is stored; the second has just been compared
        // with it and clears the flag again.
        isSameTimeInput = !isSameTimeInput;
        sameTimeInputNote = note;
    } else {
        isSameTimeInput = false;
    }
    if (!commonPose) {
        if (IsHoldStart(note)) {
            PlayStartHoldAnimation(note.Lane);
        } else if (IsHoldEnd(note)) {
            int cat = 0;
            if (GetPlayingStartHoldCatIndex(note.Lane, cat)) PlayAnimation(Status::EndHold, cat);
        } else if (IsSpecial(note) && appealTime) {
            SetAll(Status::SpecialSuccess);
        }
    }
    // A hit ends the slump: cats still in a failed pose go to idle, those given a new pose above
    // keep it.
    PlayIdleAnimation();
}

void LiveCatControl::PlayIdleAnimation()
{
    for (int i = 0; i < static_cast<int>(liveCats.size()); ++i)
        if (StatusOf(i) == Status::Failed || StatusOf(i) == Status::SpecialFailed) PlayAnimation(Status::Idle, i);
}

// Takes cats out of both special poses back to idle; cats in other poses are not touched.
void LiveCatControl::SpecialFromIdle()
{
    for (int i = 0; i < static_cast<int>(liveCats.size()); ++i)
        if (StatusOf(i) == Status::SpecialSuccess || StatusOf(i) == Status::SpecialFailed)
            PlayAnimation(Status::Idle, i);
}

void LiveCatControl::PlayBeatIdle()
{
    static const int idle = engine::Animator::StringToHash("Idle");
    // Sets the trigger on the cat directly, because PlayAnimation(Idle, i) would return early for
    // a cat that is already idle.
    for (auto& ref : liveCats)
        if (auto* cat = ref.Get(); cat && cat->status == static_cast<int>(Status::Idle)) cat->PlayAnimation(idle);
}

// Clears the miss count and the waiting pair only; the poses and statuses of the cats stay. The
// stored note may stay too, as it is read only while the flag is set.
void LiveCatControl::Initialize()
{
    isSameTimeInput = false;
    failedCount = 0;
}

void LiveCatControl::Update()
{
    static const int endHold = engine::Animator::StringToHash("Base Layer.CatEndHold");
    static const int dance = engine::Animator::StringToHash("Base Layer.DancePose");
    for (int i = 0; i < static_cast<int>(liveCats.size()); ++i) {
        auto* cat = liveCats[static_cast<size_t>(i)].Get();
        if (!cat) continue;
        // A normalized time of 1 means the clip has played through once. Only these two poses end
        // by themselves here; a start hold lasts until another status is set.
        if ((cat->IsMatchHash(endHold) || cat->IsMatchHash(dance)) && cat->GetAnimationTime() >= 1.0f) {
            cat->PlayReturnIdle(0, returnIdleTime);
            cat->SetStatus(static_cast<int>(Status::Idle));
        }
    }
}

/* AUDIENCE */

void LiveAudience::SetSortingGroup(int orderInLayer)
{
    // Groups get consecutive orders in list order; an empty entry still uses up its number.
    for (size_t i = 0; i < sortingGroups.size(); ++i)
        if (auto* g = sortingGroups[i].Get()) g->sortingOrder = orderInLayer + static_cast<int>(i);
}

void LiveAudience::SetPsylliumOrderInLayer(int orderInLayer)
{
    for (auto& r : psylliumSpriteRenderers)
        if (auto* s = r.Get()) s->sortingOrder = orderInLayer;
}

void LiveAudienceControl::CreateAudienceObject(int initClearLine)
{
    auto* parent = AudienceObjectParent.Get();
    if (!parent || !audienceObject.IsSet()) return;
    // The bound is inclusive: 0 makes one group, 2 makes three, a negative value none.
    for (int i = 0; i <= initClearLine; ++i) {
        auto* object = audienceObject.Instantiate(*parent);
        auto* audience = object ? object->GetComponent<LiveAudience>() : nullptr;
        if (!audience) continue;
        // With three sorting groups per object and a base of 300, the first object gets 300 to 302
        // and the second 300 + 3 + 1 = 304 to 306. The offset is never reset, so a further call
        // continues above the earlier objects.
        audience->SetSortingGroup(defaultOrderInLayer + increaseOrderInLayer + i);
        liveAudienceList.emplace_back(audience);
        increaseOrderInLayer += audience->SortingGroupCount();
        const size_t at = liveAudienceList.size() - 1;
        // Positions go by place in the list, not by i; an object beyond the table keeps its own
        // position.
        if (at < positions.size()) object->GetTransform().localPosition = positions[at];
    }
    // Runs after the loop because the sticks of all objects share one order, which depends on the
    // final offset.
    for (auto& ref : liveAudienceList)
        if (auto* a = ref.Get()) a->SetPsylliumOrderInLayer(defaultOrderInLayer + increaseOrderInLayer);
}

void LiveAudienceControl::ForEachStick(const char* trigger)
{
    const int hash = engine::Animator::StringToHash(trigger);
    for (auto& ref : liveAudienceList)
        if (auto* a = ref.Get())
            for (auto& p : a->psylliums)
                if (p && p->animator) p->animator->SetTrigger(hash);
}

void LiveAudienceControl::PlayAudienceAnimation()
{
    // One flag serves the whole audience, so all sticks sway the same way and change sides on each
    // call, starting with right.
    ForEachStick(leftOrRight ? "ShakeLeft" : "ShakeRight");
    leftOrRight = !leftOrRight;
}

// Reaches only the groups that exist now; ones created later need another call.
void LiveAudienceControl::SetAudienceAnimationSpeed(float speed)
{
    for (auto& ref : liveAudienceList)
        if (auto* a = ref.Get())
            for (auto& p : a->psylliums)
                if (p && p->animator) p->animator->SetFloat("Speed", speed);
}

void LiveAudienceControl::PlayLiveSuccessShakeAnimation() { ForEachStick("LiveSuccessShake"); }
void LiveAudienceControl::PlayLiveFailedShakeAnimation() { ForEachStick("LiveFailedShake"); }

/* LIGHTS AND CALLS */

void PerformanceLight::PlayAnimation(State state)
{
    // In the order of State, which is used as the index.
    static constexpr const char* kTriggers[] = {"Normal", "Appeal", "Clear", "Idle"};
    const int i = static_cast<int>(state);
    if (animator && i >= 0 && i < 4) animator->SetTrigger(kTriggers[i]);
}

void LiveCallPlayer::Initialize(std::vector<Call> table, std::shared_ptr<const ::LiveCall> set)
{
    calls = std::move(table);
    liveCall = std::move(set);
}

void LiveCallPlayer::Play(int noteIndex)
{
    if (noteIndex < 0 || noteIndex >= static_cast<int>(calls.size()) || !liveCall) return;
    const int s = calls[static_cast<size_t>(noteIndex)].soundId;
    // Sound ids count from 1: id 3 plays calls[2], and 0 or less means the note has no call. An id
    // beyond the set is silent.
    if (s <= 0 || s - 1 >= static_cast<int>(liveCall->calls.size())) return;
    LiveSounds::Play(liveCall->calls[static_cast<size_t>(s - 1)]);
}
