/*
 * Parses a chart's text into levelData, takes out the notes that cannot be hit, and checks that
 * what remains can be played. LoadLevelData does the parsing alone; LoadPlayableLevelData runs it
 * first and then lets CheckChart edit and judge the same levelData. Two records of equal-time
 * neighbours, the public index list and the private flags, are built from levelData.notes by
 * position, so they must be rebuilt whenever notes are removed or renumbered.
 */
#include "live/LiveLevelDataControl.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"

Cats::LevelLoadResult LiveLevelDataControl::LoadLevelData()
{
    // Cleared before anything can fail, so a failed load does not leave indexes into the previous
    // chart.
    sameTimeNoteIndexList.clear();
    Cats::LevelLoadResult result;
    if (!musicScore) {
        levelData = LiveLevelData{};
        result = {false, "no chart is set"};
    } else {
        const auto& text = musicScore->text;
        result = MiniGameLevelReader::Load(levelData, std::as_bytes(std::span(text.data(), text.size())));
    }
    if (!result) {
        engine::Log::Error("The chart {0} cannot be read: {1}", musicScore ? musicScore->name : "", result.error);
        return result;
    }
    LevelDataLoaded();
    ListSameTimeNotes();
    return result;
}

Cats::LevelLoadResult LiveLevelDataControl::LoadPlayableLevelData(double musicSeconds)
{
    auto result = LoadLevelData();
    if (!result) return result;
    // CheckChart changes levelData in place, even when it goes on to fail. That is why a failure
    // resets the whole chart below instead of keeping a half-edited one.
    result = CheckChart(levelData, musicSeconds);
    if (!result) {
        engine::Log::Error("The chart {0} cannot be played: {1}", musicScore ? musicScore->name : "", result.error);
        levelData = LiveLevelData{};
    }
    // Needed a second time: removed notes shift the positions listed by LoadLevelData. After a
    // failure it runs on the empty chart and so empties the list and the flags.
    ListSameTimeNotes();
    return result;
}

void LiveLevelDataControl::ListSameTimeNotes()
{
    sameTimeNoteIndexList.clear();
    const auto& notes = levelData.notes;
    sameTime_.assign(notes.size(), false);
    // Writing i + 1 < size() instead of i < size() - 1 keeps an empty chart from wrapping the
    // unsigned size. Indexes go in as pairs, so three notes at 1000 ms give 0, 1, 1, 2: the middle
    // one is listed twice.
    for (size_t i = 0; i + 1 < notes.size(); ++i) {
        if (notes[i].Time == notes[i + 1].Time) {
            sameTimeNoteIndexList.push_back(static_cast<int>(i));
            sameTimeNoteIndexList.push_back(static_cast<int>(i + 1));
            sameTime_[i] = sameTime_[i + 1] = true;
        }
    }
}

bool LiveLevelDataControl::IsReachable(Cats::LiveNoteType type, int lane)
{
    // A touch is on the left or the right lane; only a special note takes one
    // anywhere, and it sits on the centre lane.
    if (type == Cats::LiveNoteType::TapSp) return lane == 4;
    return lane == 0 || lane == 1;
}

Cats::LevelLoadResult LiveLevelDataControl::CheckChart(LiveLevelData& chart, double musicSeconds)
{
    auto fail = [](std::string why) { return Cats::LevelLoadResult{false, std::move(why)}; };
    auto& notes = chart.notes;
    // Notes no touch can reach (on a lane that is not played, or on a lane
    // of the other kind of note) could never be hit and would only be
    // missed: they leave the chart (with their hold partner), so that display
    // and score agree.
    std::vector<int> newIndex(notes.size(), -1);
    std::vector<Cats::LiveNote> kept;
    kept.reserve(notes.size());
    // Tests against the size of the unfiltered notes, so it may be used only until kept is moved
    // into notes.
    auto inRange = [&](int i) { return i >= 0 && i < static_cast<int>(notes.size()); };
    for (size_t i = 0; i < notes.size(); ++i) {
        const auto& n = notes[i];
        bool drop = !IsReachable(n.Type, n.Lane);
        if (n.Type == Cats::LiveNoteType::Hold) {
            // A start is judged with its end and an end with its start. With neither link the
            // partner is negative, inRange rejects it, and the note's own lane decides.
            const int partner = n.Next >= 0 ? n.Next : n.Prev;
            if (inRange(partner) && !IsReachable(n.Type, notes[static_cast<size_t>(partner)].Lane)) drop = true;
        }
        if (drop) continue;
        // Maps old positions to new ones. If note 1 of four is dropped, newIndex becomes 0, -1, 1,
        // 2.
        newIndex[i] = static_cast<int>(kept.size());
        kept.push_back(n);
    }
    if (kept.size() != notes.size())
        engine::Log::Warning("chart: {0} notes no touch can reach were left out", notes.size() - kept.size());
    for (auto& n : kept) {
        // With that mapping a link to 3 becomes 2. A link to a dropped note becomes -1 and one
        // outside the chart -2; both are negative, so the hold check below treats them as no link.
        if (n.Next >= 0) n.Next = inRange(n.Next) ? newIndex[static_cast<size_t>(n.Next)] : -2;
        if (n.Prev >= 0) n.Prev = inRange(n.Prev) ? newIndex[static_cast<size_t>(n.Prev)] : -2;
    }
    notes = std::move(kept);
    // LiveManager ends the notes once this many have been judged. A count that still included
    // dropped notes would never be reached.
    chart.gameHeader.NoteCount = static_cast<int32_t>(notes.size());
    // Must come before the time checks, which call front() and back().
    if (notes.empty()) return fail("the chart has no notes");
    // Equal times pass. Once the order is proven, the first and last notes are the earliest and
    // latest, so the range checks need only those two.
    for (size_t i = 1; i < notes.size(); ++i)
        if (notes[i].Time < notes[i - 1].Time) return fail(fmt::format("note {} is earlier than the one before it", i));
    // Every note within the music: a note before its start is passed before
    // the play begins, one long after its end keeps a silent play waiting.
    if (notes.front().Time < 0) return fail(fmt::format("note 0 lies before the music ({} ms)", notes.front().Time));
    if (musicSeconds >= 0) {
        // For music of 120 seconds the last note may lie at up to 125000 ms. A negative length
        // skips this check.
        const double lastAllowed = musicSeconds * 1000.0 + kMusicMarginMs;
        if (notes.back().Time > lastAllowed)
            return fail(fmt::format("the last note ({} ms) lies after the music ({:.0f} ms)", notes.back().Time,
                                    musicSeconds * 1000.0));
    }
    const int count = static_cast<int>(notes.size());
    for (int i = 0; i < count; ++i) {
        const auto& n = notes[static_cast<size_t>(i)];
        if (n.Type != Cats::LiveNoteType::Hold) continue;
        if (n.Next < 0 && n.Prev < 0) return fail(fmt::format("hold note {} has no partner", i));
        if (n.Next >= 0) {
            if (n.Next <= i || n.Next >= count) return fail(fmt::format("hold note {} links outside the chart", i));
            const auto& e = notes[static_cast<size_t>(n.Next)];
            // The link must agree from both sides: if note 4 names 7 as its end, note 7 must be a
            // hold on the same lane whose Prev is 4.
            if (e.Type != Cats::LiveNoteType::Hold || e.Prev != i || e.Lane != n.Lane)
                return fail(fmt::format("hold note {} and its end do not match", i));
        } else if (n.Prev >= i || n.Prev < 0) {
            return fail(fmt::format("hold end {} links outside the chart", i));
        } else if (notes[static_cast<size_t>(n.Prev)].Next != i) {
            return fail(fmt::format("hold end {} and its start do not match", i));
        }
    }
    if (chart.bpm.empty()) return fail("the chart has no tempo");
    for (size_t i = 0; i < chart.bpm.size(); ++i) {
        const double v = chart.bpm[i].BpmValue;
        // Written as !(v > 0) so that NaN is refused too; isfinite then refuses infinity.
        // LiveManager divides 60 by this value to get the length of a beat.
        if (!(v > 0) || !std::isfinite(v)) return fail(fmt::format("tempo {} is not a positive number", i));
        if (i > 0 && chart.bpm[i].Time < chart.bpm[i - 1].Time) return fail("the tempo changes are out of order");
    }
    return {};
}

bool LiveLevelDataControl::IsSameTimeNote(int noteindex) const
{
    // The list's flags per note (the list itself may have been replaced).
    if (sameTime_.size() == levelData.notes.size() && noteindex >= 0 && noteindex < static_cast<int>(sameTime_.size()))
        return sameTime_[static_cast<size_t>(noteindex)];
    // Reached when the flags do not fit the current number of notes or the index is out of range.
    // The public list then decides, by a linear search.
    return std::find(sameTimeNoteIndexList.begin(), sameTimeNoteIndexList.end(), noteindex) !=
           sameTimeNoteIndexList.end();
}
