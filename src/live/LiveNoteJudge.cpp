/*
 * Collects touches as they arrive and turns them into judgements once a frame: the event callbacks
 * only fill a list, and Update sorts and judges it, sweeps out notes whose window has passed, then
 * broadcasts the results. OnPressed and OnReleased skip the list and judge at once, so a preceding
 * OnAutoInput applies to them alone. Both ways share the judged flags, noteIndex and the result
 * queue. Initialize has to size the flags first, because marking a note outside them does nothing.
 */
#include "live/LiveNoteJudge.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/ui/Screen.h"
#include "live/GameTime.h"
#include "live/LiveLevelDataControl.h"
#include "live/LiveManager.h"
#include "live/LiveNotes.h"
#include "ui/TouchGestureRecognizer.h"

using JudgeLevel = LiveNoteJudge::JudgeLevel;

namespace {

bool IsPressNote(const Cats::LiveNote& n) { return n.Type != Cats::LiveNoteType::Hold || n.Prev < 0; }

// The judge's millisecond arithmetic runs in 64 bits, so that no chart time
// (INT_MIN or INT_MAX included) and no clock reading can overflow it; what is
// stored is kept inside int.
int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Seconds as whole milliseconds, truncated toward zero, kept inside int.
int Milliseconds(double seconds)
{
    const double ms = seconds * 1000.0;
    // Only NaN differs from itself. It has to leave here, since std::clamp would pass it through
    // and casting it to int is undefined.
    if (!(ms == ms)) return 0;
    return static_cast<int>(std::clamp(ms, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}
bool IsHoldStart(const Cats::LiveNote& n) { return n.Type == Cats::LiveNoteType::Hold && n.Next >= 0; }

const Cats::LiveNote kNoNote{};

}  // namespace

void LiveNoteJudge::Start()
{
    if (auto* input = inputManager.Get()) {
        // The callbacks capture this, so the ids are kept and OnDestroy removes them before the
        // object goes away.
        pressedId_ = input->Pressed.Add([this](int f, double t, engine::Vec3 p) { QueueTouch(true, f, t, p); });
        releasedId_ = input->Released.Add([this](int f, double t, engine::Vec3 p) { QueueTouch(false, f, t, p); });
    }
    if (auto* manager = liveManager.Get()) initializedId_ = manager->Initialized.Add([this] { Initialize(); });
}

void LiveNoteJudge::OnDestroy()
{
    if (auto* input = inputManager.Get()) {
        input->Pressed.Remove(pressedId_);
        input->Released.Remove(releasedId_);
    }
    if (auto* manager = liveManager.Get()) manager->Initialized.Remove(initializedId_);
}

int LiveNoteJudge::NoteCount() const
{
    auto* m = liveManager.Get();
    return m ? static_cast<int>(m->Chart().notes.size()) : 0;
}

const Cats::LiveNote& LiveNoteJudge::Note(int index) const
{
    auto* m = liveManager.Get();
    return m ? m->Chart().notes[static_cast<size_t>(index)] : kNoNote;
}

int LiveNoteJudge::NoteTime(int index) const { return liveManager->NotesTime().GetNoteTimeMill(index); }

bool LiveNoteJudge::Playing() const { return liveManager && liveManager->isGamePlaying(); }

bool LiveNoteJudge::IsJudged(int index) const
{
    return index >= 0 && index < static_cast<int>(isJudgedNote.size()) && isJudgedNote[static_cast<size_t>(index)];
}

void LiveNoteJudge::MarkJudged(int index)
{
    if (index >= 0 && index < static_cast<int>(isJudgedNote.size())) isJudgedNote[static_cast<size_t>(index)] = true;
}

void LiveNoteJudge::CloseHoldOfBadStart(const Cats::LiveNote& note)
{
    if (IsHoldStart(note)) MarkJudged(note.Next);
}

void LiveNoteJudge::Initialize()
{
    const int count = NoteCount();
    if (!isInitialized || static_cast<int>(isJudgedNote.size()) != count) {
        isJudgedNote.assign(static_cast<size_t>(count), false);
        isInitialized = true;
    }
    std::fill(isJudgedNote.begin(), isJudgedNote.end(), false);
    currenttHoldList.clear();
    judgementResultList.clear();
    touches_.clear();
    noteIndex = 0;
}

void LiveNoteJudge::QueueTouch(bool press, int fingerIndex, double time, engine::Vec3 pos)
{
    // Playing is tested on arrival, not when the list is judged, so a touch made outside play is
    // dropped instead of waiting for play to resume.
    if (Playing()) touches_.push_back({press, fingerIndex, time, pos});
}

void LiveNoteJudge::JudgeQueuedTouches()
{
    if (touches_.empty()) return;
    judging_.swap(touches_);
    // The stable sort keeps arrival order for equal stamps of one finger, so its press and release
    // do not change places.
    std::stable_sort(judging_.begin(), judging_.end(), [](const QueuedTouch& a, const QueuedTouch& b) {
        if (a.time != b.time) return a.time < b.time;
        return a.fingerIndex < b.fingerIndex;
    });
    for (const auto& t : judging_) {
        judgeLevelResult = JudgeLevel::None;
        // Clears a leftover OnAutoInput, which would make a player's real-time stamp be read as
        // game time.
        autoMode = false;
        autoTimeMs = -1;
        if (t.press)
            Press(t.fingerIndex, t.time, t.pos);
        else
            Release(t.fingerIndex, t.time, t.pos);
    }
    judging_.clear();
}

void LiveNoteJudge::OnAutoInput() { autoMode = true; }

void LiveNoteJudge::OnAutoInput(int gameTimeMilliseconds)
{
    autoMode = true;
    autoTimeMs = gameTimeMilliseconds;
}

int LiveNoteJudge::GetGameTime(double time) const
{
    // An auto touch is already in game time. For others the time spent outside the game is taken
    // off: a stamp of 12.5 s with 2.25 s outside gives 12500 - 2250 = 10250 ms.
    if (autoMode) return autoTimeMs >= 0 ? autoTimeMs : Milliseconds(time);
    const double outside = liveManager && liveManager->GameTime() ? liveManager->GameTime()->GetTotalTimeOutSideGame() : 0;
    return ClampToInt(static_cast<long long>(Milliseconds(time)) - Milliseconds(outside));
}

JudgeLevel LiveNoteJudge::GetJudgeLevel(int timeDiff, int perfect, int good, int bad)
{
    const long long a = std::abs(static_cast<long long>(timeDiff));
    // Narrowest window first. With 80, 150 and 200, a difference of -80 is Perfect, 81 is Good,
    // 200 is Bad and 201 is None.
    if (a <= perfect) return JudgeLevel::Perfect;
    if (a <= good) return JudgeLevel::Good;
    if (a <= bad) return JudgeLevel::Bad;
    return JudgeLevel::None;
}

int LiveNoteJudge::GetLane(int fingerIndex, engine::Vec3 pos, Cats::LiveNoteType type) const
{
    if (inputManager && inputManager->UseMouse()) return type == Cats::LiveNoteType::TapSp ? 4 : fingerIndex;
    if (auto* area = tapArea.Get()) return area->GetLane(pos, type);
    return LiveTapArea::LaneAt(pos, type);
}

bool LiveNoteJudge::IsPressNoteJudgement(int fingerIndex, double time, engine::Vec3 pos, int index, bool& isBreak)
{
    isBreak = false;
    // For a touch at 10000 ms a note at 10200 is still a candidate, while one at 10201 ends the
    // search; this relies on note times never decreasing along the chart.
    if (static_cast<long long>(GetGameTime(time)) < static_cast<long long>(NoteTime(index)) - badTime) {
        isBreak = true;
        return false;
    }
    if (IsJudged(index)) return false;
    const auto& note = Note(index);
    if (GetLane(fingerIndex, pos, note.Type) != note.Lane) return false;
    return IsPressNote(note);
}

JudgeLevel LiveNoteJudge::GetJudgementResult(int fingerIndex, double time, int index, JudgementResult& result)
{
    const int d = ClampToInt(static_cast<long long>(GetGameTime(time)) - NoteTime(index));
    result = JudgementResult{GetJudgeLevel(d), Note(index), index, fingerIndex, d};
    return result.judgeLevel;
}

void LiveNoteJudge::OnPressed(int fingerIndex, double time, engine::Vec3 pos)
{
    judgeLevelResult = JudgeLevel::None;
    if (!Playing()) {
        autoMode = false;
        autoTimeMs = -1;
        return;
    }
    Press(fingerIndex, time, pos);
}

void LiveNoteJudge::OnReleased(int fingerIndex, double time, engine::Vec3 pos)
{
    judgeLevelResult = JudgeLevel::None;
    if (!Playing()) {
        autoMode = false;
        autoTimeMs = -1;
        return;
    }
    Release(fingerIndex, time, pos);
}

void LiveNoteJudge::Press(int fingerIndex, double time, engine::Vec3 pos)
{
    const int count = NoteCount();
    for (int i = noteIndex; i < count; ++i) {
        bool isBreak = false;
        if (IsPressNoteJudgement(fingerIndex, time, pos, i, isBreak)) {
            JudgementResult result;
            // A None here means the note lies too far behind, and the search goes on. With notes
            // at 1000 and 1250 in one lane, a touch at 1210 passes the first (210) and hits the
            // second (-40, Perfect).
            if (GetJudgementResult(fingerIndex, time, i, result) != JudgeLevel::None) {
                judgementResultList.push_back(result);
                MarkJudged(i);
                if (result.judgeLevel == JudgeLevel::Bad) CloseHoldOfBadStart(result.liveNote);
                judgeLevelResult = result.judgeLevel;
                break;
            }
        } else if (isBreak) {
            break;
        }
    }
    autoMode = false;
    autoTimeMs = -1;
}

void LiveNoteJudge::Release(int fingerIndex, double time, engine::Vec3 pos)
{
    auto hold = std::find_if(currenttHoldList.begin(), currenttHoldList.end(),
                             [&](const InputHoldData& h) { return h.fingerIndex == fingerIndex; });
    if (hold != currenttHoldList.end()) {
        const int end = hold->endHoldIndex;
        // The end may already have been swept as a miss; then only the open hold is dropped.
        if (!IsJudged(end) && end >= 0 && end < NoteCount()) {
            JudgementResult result;
            const JudgeLevel level = GetJudgementResult(fingerIndex, time, end, result);
            // Letting go outside the window or in another lane costs a Bad: 500 ms early gives
            // None, recorded as Bad with timeDiff -500.
            if (level == JudgeLevel::None || GetLane(fingerIndex, pos, result.liveNote.Type) != result.liveNote.Lane)
                result.judgeLevel = JudgeLevel::Bad;
            judgeLevelResult = level;
            judgementResultList.push_back(result);
            MarkJudged(end);
        }
        currenttHoldList.erase(hold);
    }
    autoMode = false;
    autoTimeMs = -1;
}

void LiveNoteJudge::Update()
{
    // Touches go before the sweep, so that a note touched in time is not counted as missed by a
    // late frame.
    JudgeQueuedTouches();
    if (!Playing()) return;
    const int count = NoteCount();
    const long long c = Milliseconds(static_cast<float>(liveManager->GameTime()->GetGameTime()));
    // The test is strict to match the inclusive window: at 200 ms late a touch still scores, at
    // 201 the note is missed. noteIndex stops at the first note still within reach, which is where
    // Press starts its search.
    while (noteIndex < count && c - NoteTime(noteIndex) > badTime) {
        if (!IsJudged(noteIndex)) {
            const auto& note = Note(noteIndex);
            judgementResultList.push_back({JudgeLevel::Bad, note, noteIndex, 0, ClampToInt(c - NoteTime(noteIndex))});
            MarkJudged(noteIndex);
            CloseHoldOfBadStart(note);
        }
        ++noteIndex;
    }
    // Listeners may judge further touches during the calls; those results land in the other vector
    // and wait for the next frame, leaving this loop's vector alone.
    reporting_.swap(judgementResultList);
    for (const auto& r : reporting_) {
        NoteJudge.Invoke(r.judgeLevel, r.liveNote, r.noteIndex, static_cast<float>(r.timeDiff),
                         liveLevelDataControl && liveLevelDataControl->IsSameTimeNote(r.noteIndex));
        // A hold opens only once its start has been reported, carrying the finger whose release
        // will close it.
        if (IsHoldStart(r.liveNote)) {
            if (r.judgeLevel == JudgeLevel::Bad)
                MarkJudged(r.liveNote.Next);
            else
                currenttHoldList.push_back({r.liveNote.Next, r.fingerIndex});
        }
    }
    reporting_.clear();
}
