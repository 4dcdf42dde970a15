#include "live/LiveLevelDataControl.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"

Cats::LevelLoadResult LiveLevelDataControl::LoadLevelData()
{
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

Cats::LevelLoadResult LiveLevelDataControl::LoadPlayableLevelData()
{
    auto result = LoadLevelData();
    if (!result) return result;
    result = CheckChart(levelData);
    if (!result) {
        engine::Log::Error("The chart {0} cannot be played: {1}", musicScore ? musicScore->name : "", result.error);
        levelData = LiveLevelData{};
    }
    ListSameTimeNotes();
    return result;
}

void LiveLevelDataControl::ListSameTimeNotes()
{
    sameTimeNoteIndexList.clear();
    const auto& notes = levelData.notes;
    for (size_t i = 0; i + 1 < notes.size(); ++i) {
        if (notes[i].Time == notes[i + 1].Time) {
            sameTimeNoteIndexList.push_back(static_cast<int>(i));
            sameTimeNoteIndexList.push_back(static_cast<int>(i + 1));
        }
    }
}

Cats::LevelLoadResult LiveLevelDataControl::CheckChart(LiveLevelData& chart)
{
    auto fail = [](std::string why) { return Cats::LevelLoadResult{false, std::move(why)}; };
    auto& notes = chart.notes;
    // Notes on a lane that is not played are never shown and never
    // touchable: they leave the chart (with their hold partner), so that
    // display and score agree.
    std::vector<int> newIndex(notes.size(), -1);
    std::vector<Cats::LiveNote> kept;
    kept.reserve(notes.size());
    auto inRange = [&](int i) { return i >= 0 && i < static_cast<int>(notes.size()); };
    for (size_t i = 0; i < notes.size(); ++i) {
        const auto& n = notes[i];
        bool drop = !LaneChacker(n.Lane);
        if (n.Type == Cats::LiveNoteType::Hold) {
            const int partner = n.Next >= 0 ? n.Next : n.Prev;
            if (inRange(partner) && !LaneChacker(notes[static_cast<size_t>(partner)].Lane)) drop = true;
        }
        if (drop) continue;
        newIndex[i] = static_cast<int>(kept.size());
        kept.push_back(n);
    }
    if (kept.size() != notes.size())
        engine::Log::Warning("chart: {0} notes on lanes that are not played were left out", notes.size() - kept.size());
    for (auto& n : kept) {
        if (n.Next >= 0) n.Next = inRange(n.Next) ? newIndex[static_cast<size_t>(n.Next)] : -2;
        if (n.Prev >= 0) n.Prev = inRange(n.Prev) ? newIndex[static_cast<size_t>(n.Prev)] : -2;
    }
    notes = std::move(kept);
    chart.gameHeader.NoteCount = static_cast<int32_t>(notes.size());
    if (notes.empty()) return fail("the chart has no notes");
    for (size_t i = 1; i < notes.size(); ++i)
        if (notes[i].Time < notes[i - 1].Time) return fail(fmt::format("note {} is earlier than the one before it", i));
    const int count = static_cast<int>(notes.size());
    for (int i = 0; i < count; ++i) {
        const auto& n = notes[static_cast<size_t>(i)];
        if (n.Type != Cats::LiveNoteType::Hold) continue;
        if (n.Next < 0 && n.Prev < 0) return fail(fmt::format("hold note {} has no partner", i));
        if (n.Next >= 0) {
            if (n.Next <= i || n.Next >= count) return fail(fmt::format("hold note {} links outside the chart", i));
            const auto& e = notes[static_cast<size_t>(n.Next)];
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
        if (!(v > 0) || !std::isfinite(v)) return fail(fmt::format("tempo {} is not a positive number", i));
        if (i > 0 && chart.bpm[i].Time < chart.bpm[i - 1].Time) return fail("the tempo changes are out of order");
    }
    return {};
}

bool LiveLevelDataControl::IsSameTimeNote(int noteindex) const
{
    return std::find(sameTimeNoteIndexList.begin(), sameTimeNoteIndexList.end(), noteindex) !=
           sameTimeNoteIndexList.end();
}
