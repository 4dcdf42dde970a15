/*
 * Shows the chart as objects that travel along lane splines, and removes them as judgements come
 * in. Each frame the note control spawns the notes whose approach has begun, places them by game
 * time rather than by frame steps, and refreshes the hold lines; the judge's event takes judged
 * objects away, and LateUpdate then redraws the lines between simultaneous notes. The spawn, move,
 * judgement and line steps share the tap, hold and line lists, which refer to the same note
 * objects. Initialize has to come before play, as it creates the pools that spawning takes from.
 * The tap area separately runs hit effects and the special note's form change.
 */
#include "live/LiveNotes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Screen.h"
#include "live/GameTime.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/RoundedNonUniformSpline.h"

using engine::Vec3;
using JudgeLevel = LiveNoteJudge::JudgeLevel;

namespace {

float Evaluate(const engine::AnimationCurve* curve, float t, float otherwise)
{
    return curve && curve->Length() > 0 ? curve->Evaluate(t) : otherwise;
}

void Hide(engine::Component* c)
{
    if (c && c->Owner()) c->Owner()->SetActive(false);
}

// The largest number of intervals [begin, end] that overlap at one moment,
// each counted with its weight.
int MaxConcurrent(std::vector<std::pair<double, double>> intervals, const std::vector<int>* weights = nullptr)
{
    // Each interval becomes a +w edge and a -w edge; a running sum over the sorted edges peaks at
    // the answer. [0, 2] with weight 2 and [1, 3] with weight 1 give 3, and an empty list gives 0.
    // When weights are passed there must be one for each interval.
    struct Edge {
        double at;
        int delta;
    };
    std::vector<Edge> edges;
    edges.reserve(intervals.size() * 2);
    for (size_t i = 0; i < intervals.size(); ++i) {
        const int w = weights ? (*weights)[i] : 1;
        edges.push_back({intervals[i].first, w});
        edges.push_back({intervals[i].second, -w});
    }
    // Openings before closings at one moment: touching intervals count as overlapping.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
        return a.at < b.at || (a.at == b.at && a.delta > b.delta);
    });
    int now = 0, most = 0;
    for (const Edge& e : edges) {
        now += e.delta;
        most = std::max(most, now);
    }
    return most;
}

}  // namespace

/* NOTE */

void LiveTapNote::Awake()
{
    // Read once, before any scaling, so that Move always scales from the original size and the
    // factors do not pile up.
    if (auto* visual = noteTransform.Get()) defaultSize = visual->GetTransform().localScale;
}

void LiveTapNote::Initialize(std::shared_ptr<RoundedNonUniformSpline> path, const engine::AnimationCurve* size,
                             const engine::AnimationCurve* alpha, int index, float travel, float at, bool exitMove,
                             int sortingOrder, bool, std::shared_ptr<const engine::ui::Sprite> noteSprite)
{
    Owner()->SetActive(true);
    if (auto* r = noteSpriteRenderer.Get()) {
        // Stays invisible until PlayNoteMove; a hold's end waits like this at the start of the
        // path.
        r->SetEnabled(false);
        r->sortingOrder = sortingOrder;
        if (noteSprite) r->sprite = std::move(noteSprite);
    }
    isExitMove = exitMove;
    isMoving = false;
    spline = std::move(path);
    if (spline) Owner()->SetWorldPosition(spline->GetPosition(0));
    noteIndex = index;
    // GetTime divides by this, so a travel time of zero or less is replaced.
    moveTime = travel > 0 ? travel : 1;
    noteTime = at;
    time = 0;
    // Progress reaches 1 exactly at noteTime: for a note at 10 s with 2 s of travel, startTime is
    // 8 and GetTime(9) is 0.5.
    startTime = noteTime - moveTime;
    exitStartPosition = exitEndPosition = {};
    state = State::Curve;
    // Only the pointers are kept, so the curves must outlive the note's use of them.
    sizeCurve = size;
    alphaCurve = alpha;
}

void LiveTapNote::PlayNoteMove()
{
    if (auto* r = noteSpriteRenderer.Get()) r->SetEnabled(true);
    isMoving = true;
}

float LiveTapNote::GetTime(float gameTime) const { return std::min((gameTime - startTime) / moveTime, 1.0f); }

void LiveTapNote::Move(float gameTime)
{
    if (!isMoving || state == State::Delete) return;
    time = GetTime(gameTime);
    auto* object = Owner();
    if (state == State::Exit) {
        // The exit leg reuses GetTime with a new startTime, so it lasts another moveTime. The
        // lower bound keeps the note from sliding back behind exitStartPosition.
        object->SetWorldPosition(exitStartPosition + (exitEndPosition - exitStartPosition) * std::max(time, 0.0f));
    } else if (spline) {
        Vec3 position, tangent;
        spline->GetPositionAndTangent(time, position, tangent);
        object->SetWorldPosition(position);
        // The cross product gives a direction in the x-y plane at right angles to the path, so the
        // note turns with the curve.
        object->GetTransform().localRotation =
            engine::Quat::LookRotation(Vec3::Cross(tangent, {0, 0, -1}).Normalized(), {0, 1, 0});
        if (auto* r = noteSpriteRenderer.Get()) r->color.a = Evaluate(alphaCurve, time, 1);
        if (auto* visual = noteTransform.Get()) visual->GetTransform().localScale = defaultSize * Evaluate(sizeCurve, time, 1);
    }
    if (time < 1) return;
    // Arrival ends a leg. The first arrival of a note with an exit move switches it to Exit, timed
    // from this moment; any other arrival marks it Delete, after which Move leaves it where it is.
    startTime = gameTime;
    if (!isExitMove) {
        state = State::Delete;
        return;
    }
    Vec3 tangent;
    // Must run before time is reset, since it needs the tangent at the path's end. The exit goes
    // straight on from there for the length of the whole path; without a spline the note stays
    // put.
    if (spline) spline->GetTangent(tangent, time);
    exitStartPosition = object->WorldPosition();
    exitEndPosition = exitStartPosition + tangent.Normalized() * (spline ? spline->GetTotalDistance() : 0.0f);
    time = 0;
    state = State::Exit;
    // Makes the next arrival, at the end of the exit leg, the final one.
    isExitMove = false;
}

/* HOLD */

void LiveHoldLine::Redraw()
{
    auto* line = lineRenderer.Get();
    if (!line || !spline) return;
    // Keeps the line from turning inside out once the end has caught up with the start.
    if (StartTime > EndTime) StartTime = EndTime;
    const int m = line->PositionCount();
    for (int j = 0; j < m; ++j) {
        const float f = m > 1 ? static_cast<float>(j) / static_cast<float>(m - 1) : 0.0f;
        // StartTime and EndTime count back from the path's end, hence the 1 minus. With 0, 0.75
        // and four points, the points lie at 1, 0.75, 0.5 and 0.25 of the path.
        line->SetPosition(j, spline->GetPosition(1 - (StartTime + f * (EndTime - StartTime))));
    }
}

void LiveHoldNote::Initialize(std::shared_ptr<RoundedNonUniformSpline> spline, const engine::AnimationCurve* curve,
                              int sortingOrder)
{
    Owner()->SetActive(true);
    if (auto* line = holdLine.Get()) {
        line->SetSpline(std::move(spline));
        line->StartTime = line->EndTime = 0;
    }
    lineAlphaCurve = curve;
    if (auto* r = lineRenderer.Get()) r->sortingOrder = sortingOrder;
}

bool LiveHoldNote::IsIndexMatch(int index) const
{
    // Either index finds the hold, so a judgement of its start or of its end leads to the same
    // object.
    return (startHoldNote && startHoldNote->noteIndex == index) || (endHoldNote && endHoldNote->noteIndex == index);
}

void LiveHoldNote::UpdateLine()
{
    auto* start = startHoldNote.Get();
    auto* end = endHoldNote.Get();
    auto* line = holdLine.Get();
    if (!start || !end || !line) return;
    // Turns progress into the distance left. A start that has arrived keeps time 1, which pins the
    // line to the path's end while the other end closes in.
    line->StartTime = 1 - start->time;
    line->EndTime = 1 - end->time;
    if (auto* r = lineRenderer.Get()) {
        engine::Color c = engine::Color::White();
        c.a = Evaluate(lineAlphaCurve, start->time, 1);
        r->startColor = r->endColor = c;
    }
}

/* TAP AREA */

void LiveTapEffect::Update()
{
    auto* e = engine::Engine::Current();
    if (!e) return;
    const double now = e->GetTime().TimeSinceStart();
    // A negative stamp means not yet timed, so the lifetime runs from the first Update rather than
    // from activation.
    if (shownAt_ < 0) shownAt_ = now;
    if (now - shownAt_ >= lifetime) Owner()->SetActive(false);
}

int LiveTapArea::LaneAt(Vec3 position, Cats::LiveNoteType type)
{
    if (type == Cats::LiveNoteType::TapSp) return 4;
    // The middle belongs to the right lane: on a screen 1280 wide, x = 640 gives 1 and 639 gives
    // 0.
    return position.x >= static_cast<float>(engine::ui::Screen::Width() / 2) ? 1 : 0;
}

void LiveTapArea::Start()
{
    if (auto* a = changeFormAnimator.Get()) a->SetFloat("Speed", 1);
    auto factory = [](const engine::assets::TemplateReference& ref) {
        // The reference is captured by copy because the pool keeps the factory after this function
        // has returned.
        return [ref](engine::SceneObject& parent) { return ref.Instantiate(parent); };
    };
    perfectEffects = engine::ObjectPool<LiveTapEffect>("Perfect effects", factory(perfectEffect));
    goodEffects = engine::ObjectPool<LiveTapEffect>("Good effects", factory(goodEffect));
    ReserveEffects(createEffectNumber);
    auto single = [&](const engine::assets::TemplateReference& ref) {
        engine::SceneObject* o = ref.IsSet() ? ref.Instantiate(*Owner()) : nullptr;
        LiveTapEffect* effect = o ? o->GetComponent<LiveTapEffect>() : nullptr;
        if (o) o->SetActive(false);
        return engine::Ref<LiveTapEffect>(effect);
    };
    spPerfectEffects = single(spPerfectEffect);
    spGoodEffects = single(spGoodEffect);
}

void LiveTapArea::ReserveEffects(int count)
{
    if (!Owner()) return;
    if (perfectEffect.IsSet()) perfectEffects.Reserve(*Owner(), count);
    if (goodEffect.IsSet()) goodEffects.Reserve(*Owner(), count);
}

void LiveTapArea::Initialize()
{
    // Both count as already played until a special note is found, so a chart without one never
    // triggers the animation.
    playOnceOnAnimation = playOnceOffAnimation = true;
    auto* manager = liveManager.Get();
    if (!manager) return;
    const auto& notes = manager->Chart().notes;
    for (const auto& n : notes)
        if (n.Type == Cats::LiveNoteType::TapSp) {
            // The loop does not stop here, so with several special notes the last one sets the
            // time.
            specialNoteTime = manager->NotesTime().CastUseInGameNoteTime(n.Time);
            playOnceOnAnimation = playOnceOffAnimation = false;
        }
}

void LiveTapArea::Update()
{
    auto* manager = liveManager.Get();
    if (!manager || !manager->isGamePlaying() || !manager->GameTime()) return;
    const double g = manager->GameTime()->GetGameTime();
    // The flags make each switch fire once. On is tested before off, so a frame that jumps past
    // both times still leaves the form switched off.
    if (!playOnceOnAnimation && g >= specialNoteTime - playOnAnimeAdjustmentTime) {
        playOnceOnAnimation = true;
        if (auto* a = changeFormAnimator.Get()) a->SetBool("isChangeForm", true);
    }
    if (!playOnceOffAnimation && g >= specialNoteTime + playOffAnimeAdjustmentTime) {
        playOnceOffAnimation = true;
        if (auto* a = changeFormAnimator.Get()) a->SetBool("isChangeForm", false);
    }
}

Vec3 LiveTapArea::GetEffectPosition(int lane) const
{
    return lane == 1 ? rightEffectPos : lane == 0 ? leftEffectPos : centerEffectPos;
}

void LiveTapArea::PlayEffect(TapAreaEffect effect, int lane)
{
    LiveTapEffect* shown = nullptr;
    switch (effect) {
    case TapAreaEffect::Perfect:
        shown = perfectEffects.Take();
        break;
    case TapAreaEffect::Good:
        shown = goodEffects.Take();
        break;
    case TapAreaEffect::SpPerfect:
    case TapAreaEffect::SpGood:
        shown = (effect == TapAreaEffect::SpPerfect ? spPerfectEffects : spGoodEffects).Get();
        if (shown) shown->Owner()->SetActive(false);  // a shown one starts over
        break;
    }
    if (!shown) return;
    // Placed before it is activated, so the effect does not show at its previous position.
    shown->Owner()->GetTransform().localPosition = GetEffectPosition(lane);
    shown->Owner()->SetActive(true);
}

int LiveTapArea::EffectsShown(TapAreaEffect effect) const
{
    switch (effect) {
    case TapAreaEffect::Perfect:
        return perfectEffects.InUse();
    case TapAreaEffect::Good:
        return goodEffects.InUse();
    case TapAreaEffect::SpPerfect:
        return spPerfectEffects && spPerfectEffects->Owner()->IsActiveSelf() ? 1 : 0;
    case TapAreaEffect::SpGood:
        return spGoodEffects && spGoodEffects->Owner()->IsActiveSelf() ? 1 : 0;
    }
    return 0;
}

void LiveDrawJudgement::PlayAnimation(JudgeLevel level)
{
    auto* a = animator.Get();
    if (!a) return;
    switch (level) {
    case JudgeLevel::Perfect:
        a->SetTrigger("Perfect");
        break;
    case JudgeLevel::Good:
        a->SetTrigger("Good");
        break;
    case JudgeLevel::Bad:
        a->SetTrigger("Bad");
        break;
    case JudgeLevel::None:
        break;
    }
}

/* NOTE CONTROL */

void LiveNoteControl::Start()
{
    if (auto* judge = liveNoteJudge.Get())
        judgeId_ = judge->NoteJudge.Add([this](JudgeLevel l, const Cats::LiveNote& n, int i, float d, bool s) {
            NoteJudge(l, n, i, d, s);
        });
    if (auto* manager = liveManager.Get()) finishedId_ = manager->GameFinished.Add([this] { ResetSynchronizeLine(); });
}

void LiveNoteControl::OnDestroy()
{
    if (auto* judge = liveNoteJudge.Get()) judge->NoteJudge.Remove(judgeId_);
    if (auto* manager = liveManager.Get()) manager->GameFinished.Remove(finishedId_);
}

int LiveNoteControl::NoteCount() const
{
    return liveManager ? static_cast<int>(liveManager->Chart().notes.size()) : 0;
}

float LiveNoteControl::GameSeconds() const
{
    return liveManager && liveManager->GameTime() ? static_cast<float>(liveManager->GameTime()->GetGameTime()) : 0.0f;
}

LiveNoteControl::PoolSizes LiveNoteControl::PoolSizesFor(const LiveLevelData& chart, const std::vector<int>& timesMs,
                                                         float moveTime, float lifetime)
{
    // In seconds, equal to the judge's default badTime of 200 ms.
    constexpr double kJudgeWindow = 0.2;  // a note waits this long for its judgement
    PoolSizes sizes;
    std::vector<std::pair<double, double>> taps, holds, effects, pairs;
    std::vector<int> pairWeights;
    const auto& notes = chart.notes;
    // Falls back to the chart's own time for a note that timesMs does not cover.
    auto at = [&](size_t i) { return (i < timesMs.size() ? timesMs[i] : notes[i].Time) / 1000.0; };
    for (size_t i = 0; i < notes.size(); ++i) {
        const auto& n = notes[i];
        if (!LiveLevelDataControl::LaneChacker(n.Lane)) continue;
        const double t = at(i);
        // One moveTime to approach and one more for the exit leg. With moveTime 2, taps at 10 and
        // 13 occupy [8, 12] and [11, 15], so two objects are needed.
        if (n.Type == Cats::LiveNoteType::Tap) taps.push_back({t - moveTime, t + moveTime});
        // A hold is one object for both of its notes, kept until the end can no longer be judged.
        if (n.Type == Cats::LiveNoteType::Hold && n.Next >= 0 && static_cast<size_t>(n.Next) < notes.size())
            holds.push_back({t - moveTime, at(static_cast<size_t>(n.Next)) + kJudgeWindow});
        // A hit may come a full window early or late, and its effect then stays for its lifetime.
        effects.push_back({t - kJudgeWindow, t + kJudgeWindow + lifetime});
    }
    // Notes of one time, each run of k notes making up to k - 1 lines.
    for (size_t i = 0; i < notes.size();) {
        // Finds runs by comparing neighbours, so notes of one time must be adjacent in the chart.
        // Three together weigh 2, the number of lines that join them.
        size_t j = i + 1;
        while (j < notes.size() && at(j) == at(i)) ++j;
        if (j - i > 1) {
            pairs.push_back({at(i) - moveTime, at(i) + moveTime});
            pairWeights.push_back(static_cast<int>(j - i - 1));
        }
        i = j;
    }
    sizes.taps = MaxConcurrent(std::move(taps));
    sizes.holds = MaxConcurrent(std::move(holds));
    sizes.lines = MaxConcurrent(std::move(pairs), &pairWeights);
    sizes.effects = MaxConcurrent(std::move(effects));
    return sizes;
}

void LiveNoteControl::Initialize(float noteSpeedPercent)
{
    // Written as a negation so that NaN falls back to 100 as well. At 200 percent the travel time
    // is half of defaultMovingTime, at 50 percent double.
    if (!(noteSpeedPercent > 0)) noteSpeedPercent = 100;
    noteMovingTime = 100.0f / noteSpeedPercent * defaultMovingTime;
    auto* parent = noteObjectParent.Get();
    // The pools are built once and survive later calls. Without a parent nothing is marked as
    // done, so a later call can still build them.
    if (!isInitialized && parent) {
        auto factory = [](const engine::assets::TemplateReference& ref) {
            return [ref](engine::SceneObject& p) { return ref.Instantiate(p); };
        };
        if (originalSpecialNote.IsSet())
            if (auto* o = originalSpecialNote.Instantiate(*parent)) {
                specialNote = engine::Ref<LiveTapNote>(o->GetComponent<LiveTapNote>());
                o->SetActive(false);
            }
        tapNote = engine::ObjectPool<LiveTapNote>("tap notes", factory(originalTapNote));
        holdNote = engine::ObjectPool<LiveHoldNote>("hold notes", factory(originalHoldNote));
        synchronizeLine = engine::ObjectPool<engine::render::LineRenderer>("same-time lines", factory(originalLineRenderer));
        isInitialized = true;
    }
    if (parent && liveManager) {
        // Needs the new noteMovingTime, because slower notes stay on screen longer and overlap
        // more.
        const auto sizes = PoolSizesFor(liveManager->Chart(), liveManager->NotesTime().GetNoteTimeMillArray(),
                                        noteMovingTime, effectLifetime);
        constexpr int kSpare = 2;  // a little room for timing between frames
        tapNote.Reserve(*parent, sizes.taps + kSpare);
        holdNote.Reserve(*parent, sizes.holds + kSpare);
        synchronizeLine.Reserve(*parent, sizes.lines + kSpare);
        if (auto* area = tapArea.Get()) area->ReserveEffects(sizes.effects + kSpare);
    }
    // Objects are hidden before the lists are cleared, as the lists are what leads to them.
    // lineNoteList holds no objects of its own, so clearing it is enough.
    for (auto& n : tapNoteList) Hide(n.Get());
    for (auto& h : holdNoteList) Hide(h.Get());
    tapNoteList.clear();
    holdNoteList.clear();
    lineNoteList.clear();
    synchronizeLine.HideAll();
    currentNoteIndex = 0;
}

std::shared_ptr<RoundedNonUniformSpline> LiveNoteControl::PathOf(int lane) const
{
    const engine::Ref<RNSplineBehaviour>& b = lane == 0 ? leftSpline : lane == 1 ? rightSpline : centerSpline;
    return b ? b->Spline : nullptr;
}

void LiveNoteControl::Spawn(int k)
{
    const auto& notes = liveManager->Chart().notes;
    const auto& note = notes[static_cast<size_t>(k)];
    const int lane = note.Lane;
    if (!LiveLevelDataControl::LaneChacker(lane)) return;
    const int n = NoteCount();
    // Earlier notes get the higher order: of 100 notes, note 0 gets 100 and note 1 gets 99.
    const int order = n - k;
    const auto& times = liveManager->NotesTime();
    auto path = PathOf(lane);
    switch (note.Type) {
    case Cats::LiveNoteType::TapSp: {
        auto* sp = specialNote.Get();
        if (!sp) return;
        // The one special object: an earlier special note still listed lets go of it.
        std::erase_if(tapNoteList, [sp](const engine::Ref<LiveTapNote>& r) { return r.Get() == sp; });
        sp->Initialize(path, &sizeCurve, &noteAlphaCurve, k, noteMovingTime, times.GetNoteTime(k), true, order, false,
                       nullptr);
        sp->PlayNoteMove();
        tapNoteList.emplace_back(sp);
        break;
    }
    // Taps and holds join lineNoteList, the special note does not, so no same-time line is drawn
    // to it.
    case Cats::LiveNoteType::Tap: {
        auto* tap = tapNote.Take();
        if (!tap) return;
        lineNoteList.emplace_back(tap);
        tap->Initialize(path, &sizeCurve, &noteAlphaCurve, k, noteMovingTime, times.GetNoteTime(k), true, order, false,
                        lane == 0 ? noteLeftSprite : noteRightSprite);
        tap->PlayNoteMove();
        tapNoteList.emplace_back(tap);
        break;
    }
    case Cats::LiveNoteType::Hold: {
        if (note.Next < 0 || note.Next >= n) return;  // an end comes with its start
        auto* hold = holdNote.Take();
        if (!hold || !hold->StartHoldNote() || !hold->EndHoldNote()) return;
        lineNoteList.emplace_back(hold->StartHoldNote());
        hold->Initialize(path, &holdLineAlphaCurve, n - note.Next - 1);
        hold->StartHoldNote()->Initialize(path, &sizeCurve, &noteAlphaCurve, k, noteMovingTime, times.GetNoteTime(k),
                                          false, order, false, nullptr);
        hold->StartHoldNote()->PlayNoteMove();
        // Prepared now but not set moving: its time stays 0, so the line reaches back to the start
        // of the path until Update launches the end.
        hold->EndHoldNote()->Initialize(path, &sizeCurve, &noteAlphaCurve, note.Next, noteMovingTime,
                                        times.GetNoteTime(note.Next), false, n - note.Next, false, nullptr);
        holdNoteList.emplace_back(hold);
        break;
    }
    }
}

void LiveNoteControl::Update()
{
    if (liveManager && liveManager->isGamePlaying()) {
        const float g = GameSeconds();
        const int n = NoteCount();
        const auto& times = liveManager->NotesTime();
        // A loop, since several notes may fall due in one frame. One spawned late still lands in
        // the right place, because Move below works from game time.
        while (currentNoteIndex < n && g >= times.GetNoteTime(currentNoteIndex) - noteMovingTime) {
            Spawn(currentNoteIndex);
            ++currentNoteIndex;
        }
        // The predicate also moves the note, which works because erase_if applies it exactly once
        // to each element.
        std::erase_if(tapNoteList, [g](const engine::Ref<LiveTapNote>& ref) {
            auto* note = ref.Get();
            if (note) note->Move(g);
            if (note && !note->IsDelete()) return false;
            Hide(note);
            return true;
        });
        for (auto& ref : holdNoteList) {
            auto* hold = ref.Get();
            if (!hold) continue;
            auto* start = hold->StartHoldNote();
            auto* end = hold->EndHoldNote();
            // The end joins the line list only when it becomes visible, so no same-time line leads
            // to a hidden note.
            if (end && !end->isMoving && g >= end->noteTime - noteMovingTime) {
                end->PlayNoteMove();
                lineNoteList.emplace_back(end);
            }
            if (start) start->Move(g);
            if (end) end->Move(g);
        }
        linesDirty_ = true;
    }
    // Runs after the moves, so each line uses this frame's progress. Holds are not removed in this
    // method, even when both notes have arrived; they wait for their judgement.
    for (auto& ref : holdNoteList)
        if (auto* hold = ref.Get()) hold->UpdateLine();
}

void LiveNoteControl::LateUpdate()
{
    // Once a frame, after the notes moved and the frame's judgements took
    // theirs away (many notes judged at one instant redraw once).
    if (!linesDirty_) return;
    linesDirty_ = false;
    // NoteJudge does not touch this list; it marks notes as deleted, and they drop out here before
    // their neighbours are paired.
    std::erase_if(lineNoteList, [](const engine::Ref<LiveTapNote>& r) { return !r || r->IsDelete(); });
    DrawSameTimeLine();
}

void LiveNoteControl::NoteJudge(JudgeLevel level, const Cats::LiveNote& note, int index, float timeDiff, bool)
{
    if (note.Type == Cats::LiveNoteType::Hold) {
        // A start judged Perfect or Good leaves the hold on screen. A Bad start, or any result for
        // the end, removes the whole object.
        if (level == JudgeLevel::Bad || note.Next < 0) {
            auto it = std::find_if(holdNoteList.begin(), holdNoteList.end(),
                                   [index](const engine::Ref<LiveHoldNote>& h) { return h && h->IsIndexMatch(index); });
            if (it != holdNoteList.end()) {
                auto* hold = it->Get();
                Hide(hold);
                if (hold->StartHoldNote()) hold->StartHoldNote()->Delete();
                if (hold->EndHoldNote()) hold->EndHoldNote()->Delete();
                holdNoteList.erase(it);
            }
        }
    } else {
        const int window = liveNoteJudge ? liveNoteJudge->BadTime() : 200;
        // A miss is reported with a difference beyond the window, so a missed tap is left to
        // finish its exit leg and Update removes it. A touch 40 ms off takes it away at once.
        if (std::abs(timeDiff) <= static_cast<float>(window)) {
            auto it = std::find_if(tapNoteList.begin(), tapNoteList.end(),
                                   [index](const engine::Ref<LiveTapNote>& t) { return t && t->noteIndex == index; });
            if (it != tapNoteList.end()) {
                Hide(it->Get());
                (*it)->Delete();
                tapNoteList.erase(it);
            }
        }
    }
    linesDirty_ = true;
}

void LiveNoteControl::ResetSynchronizeLine() { synchronizeLine.HideAll(); }

void LiveNoteControl::DrawSameTimeLine()
{
    ++sameTimeLineDraws_;
    synchronizeLine.HideAll();
    const int n = NoteCount();
    // Adding to i instead of subtracting from the size keeps an empty list from wrapping around.
    for (size_t i = 0; i + 1 < lineNoteList.size(); ++i) {
        auto* a = lineNoteList[i].Get();
        auto* b = lineNoteList[i + 1].Get();
        // Only neighbours are compared, and exactly. Three simultaneous notes in a row get two
        // lines, the count PoolSizesFor reserves for them.
        if (!a || !b || a->noteTime != b->noteTime) continue;
        auto* line = synchronizeLine.Take();
        if (!line) return;
        line->SetPositionCount(2);
        line->SetPosition(0, a->Owner()->WorldPosition());
        line->SetPosition(1, b->Owner()->WorldPosition());
        engine::Color c = line->startColor;
        c.a = Evaluate(&sameTimeLineAlphaCurve, a->time, 1);
        line->startColor = line->endColor = c;
        // Puts the line beneath both notes: with n = 100 and notes 10 and 11, the orders are 90
        // and 89, and the line gets 88.
        line->sortingOrder = std::min(n - a->noteIndex, n - b->noteIndex) - 1;
    }
}

int LiveNoteControl::LinesShown() const { return synchronizeLine.InUse(); }
