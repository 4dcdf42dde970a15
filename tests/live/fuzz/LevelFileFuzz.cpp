// Fuzz target of the level files: whatever a file holds, it is read as a
// song chart and as a mini-game level, and what reads goes through the chart
// check and through every mini-game's level check, as a play scene takes it.
// Nothing crashes, hangs or overflows; a check gives a reason or accepts, and
// what it accepts keeps the rules a session relies on: a chart's notes in
// time order, none before the music nor past its end and margin, each on a
// lane a touch reaches for its type, holds paired on one lane, its tempos
// positive and in order; a level's times inside its span; and every time of
// an accepted chart or level converts to the session's times at either end of
// the player's timing offset.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "live/LevelData.h"
#include "live/LevelReader.h"
#include "live/LiveLevelDataControl.h"
#include "live/MusicScoreTime.h"
#include "support/FuzzTarget.h"
#include "training/MiniGameLevelRules.h"
#include "training/dance/DanceGame.h"
#include "training/etiquette/EtiquetteGame.h"
#include "training/musicalscale/MusicalScaleGame.h"
#include "training/ropejump/RopeJumpGame.h"
#include "training/waterfall/WaterfallGame.h"

namespace {

using tn_fuzz::Require;

// The timing offsets a player can set (liveTiming 0 to 99, less 49).
constexpr int kTimingOffsets[] = {-49, 0, 50};

template <typename Level>
void ConvertTimes(const Level& level)
{
    std::vector<int> notes, zoneStarts, zoneEnds, tempos;
    for (const auto& n : level.notes) notes.push_back(n.Time);
    for (const auto& z : level.zones) zoneStarts.push_back(z.Time1), zoneEnds.push_back(z.Time2);
    for (const auto& b : level.bpm) tempos.push_back(b.Time);
    for (int offset : kTimingOffsets) {
        MusicScoreTime times;
        times.Initialize(offset, notes, zoneStarts, zoneEnds, tempos);
        for (size_t i = 0; i < notes.size(); ++i) {
            const int index = static_cast<int>(i);
            Require(times.GetNoteTimeMill(index) >= notes[i]);
            Require(std::isfinite(times.GetNoteTime(index)));
        }
        for (size_t i = 0; i < zoneStarts.size(); ++i)
            Require(std::isfinite(times.GetZoneStartTime(static_cast<int>(i))) &&
                    std::isfinite(times.GetZoneEndTime(static_cast<int>(i))));
        for (size_t i = 0; i < tempos.size(); ++i) Require(std::isfinite(times.GetBpmSecond(static_cast<int>(i))));
    }
}

// A length of music the chart is checked against, besides none known.
constexpr double kMusicSeconds = 90;

void CheckPlayableChart(const LiveLevelData& chart, double musicSeconds)
{
    const auto& notes = chart.notes;
    Require(!notes.empty() && !chart.bpm.empty());
    Require(static_cast<int>(notes.size()) == chart.gameHeader.NoteCount);
    Require(notes.front().Time >= 0);
    if (musicSeconds >= 0)
        Require(notes.back().Time <= musicSeconds * 1000 + LiveLevelDataControl::kMusicMarginMs);
    const int count = static_cast<int>(notes.size());
    for (int i = 0; i < count; ++i) {
        const auto& n = notes[static_cast<size_t>(i)];
        Require(LiveLevelDataControl::IsReachable(n.Type, n.Lane));
        if (i > 0) Require(notes[static_cast<size_t>(i - 1)].Time <= n.Time);
        if (n.Type != Cats::LiveNoteType::Hold) continue;
        for (int link : {n.Prev, n.Next})
            if (link >= 0) {
                Require(link < count && link != i);
                Require(notes[static_cast<size_t>(link)].Lane == n.Lane);
            }
    }
    for (size_t i = 0; i < chart.bpm.size(); ++i) {
        Require(chart.bpm[i].BpmValue > 0);
        if (i > 0) Require(chart.bpm[i - 1].Time <= chart.bpm[i].Time);
    }
    ConvertTimes(chart);
}

void CheckPlayableLevel(const MiniGameLevelData& level)
{
    for (const auto& n : level.notes) Require(n.Time >= 0 && n.Time <= MiniGameLevelRules::kLongestLevelMs);
    for (const auto& b : level.bpm) Require(b.Time >= 0 && b.Time <= MiniGameLevelRules::kLongestLevelMs);
    ConvertTimes(level);
}

// The dance scene's judgement window (DanceGame::judgementTime).
constexpr float kDanceJudgementTime = 0.15f;

// Every mini-game's check, as its play scene calls it.
const std::function<std::string(const MiniGameLevelData&)> kLevelChecks[] = {
    [](const MiniGameLevelData& l) { return DanceGame::CheckLevel(l, kDanceJudgementTime); },
    [](const MiniGameLevelData& l) { return WaterfallTrainingGame::CheckLevel(l); },
    [](const MiniGameLevelData& l) { return LargeRopeJumpGame::CheckLevel(l); },
    [](const MiniGameLevelData& l) { return MusicalScaleManager::CheckLevel(l); },
    [](const MiniGameLevelData& l) { return EtiquetteGame::CheckLevel(l); },
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tn_fuzz::QuietLog();
    const auto bytes = std::as_bytes(std::span(data, size));

    LiveLevelData read;
    if (MiniGameLevelReader::Load(read, bytes)) {
        Require(static_cast<int>(read.notes.size()) == read.gameHeader.NoteCount);
        for (double musicSeconds : {-1.0, kMusicSeconds}) {
            LiveLevelData chart = read;  // the check takes out what no touch reaches
            if (LiveLevelDataControl::CheckChart(chart, musicSeconds)) CheckPlayableChart(chart, musicSeconds);
        }
    }
    MiniGameLevelData level;
    if (MiniGameLevelReader::Load(level, bytes)) {
        Require(static_cast<int>(level.notes.size()) == level.gameHeader.NoteCount);
        for (const auto& check : kLevelChecks)
            if (check(level).empty()) CheckPlayableLevel(level);
    }
    return 0;
}
