/*
 * Keeps the chart's own times unshifted and adds the delay when a time is asked for, so a new
 * offset takes effect without loading the chart again. Note times in milliseconds are also stored
 * ready shifted, and that array is rebuilt whenever the offset is set. Times in seconds are cast
 * first and get the delay as a float, while millisecond times go through a clamped integer sum.
 */
#include "live/MusicScoreTime.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "live/LiveLevelDataControl.h"

namespace {
// A bad index throws std::out_of_range; a negative one turns into a huge size_t and is caught the
// same way.
int At(const std::vector<int>& table, int index) { return table.at(static_cast<size_t>(index)); }

// A chart time moved by the delay, kept inside int (a chart may hold any int).
int Shifted(int milliseconds, int delay)
{
    // Summed in 64 bits because two ints can overflow: 2147483647 + 40 gives 2147483647 instead of
    // wrapping to a negative time.
    const long long v = static_cast<long long>(milliseconds) + delay;
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void MusicScoreTime::Initialize(int timingValue, std::vector<int> notes, std::vector<int> zoneStarts,
                                std::vector<int> zoneEnds, std::vector<int> bpms)
{
    notesTime = std::move(notes);
    zoneStartTime = std::move(zoneStarts);
    zoneEndTime = std::move(zoneEnds);
    bpmsTime = std::move(bpms);
    // Comes last because it fills the shifted array from notesTime, which must hold the new chart
    // by then.
    SetTimingAdjustmentTime(timingValue);
}

void MusicScoreTime::SetTimingAdjustmentTime(int timingValue)
{
    // An offset of -5 gives 5 * 8 = 40 ms, so a note at 1000 ms is reported at 1040 ms; +5 is cut
    // to 0 and adds nothing.
    timingAdjustmentValue = std::min(0, timingValue);
    timingAdjustmentMillSecond = std::abs(timingAdjustmentValue * timingAdjustmentIncreaseAmount);
    timingAdjustmentSecond = LiveLevelDataControl::CastSecond(timingAdjustmentMillSecond);
    notesTimeAddTimingAdjustmentTime.clear();
    notesTimeAddTimingAdjustmentTime.reserve(notesTime.size());
    for (int t : notesTime) notesTimeAddTimingAdjustmentTime.push_back(Shifted(t, timingAdjustmentMillSecond));
}

float MusicScoreTime::GetNoteTime(int noteIndex) const
{
    return LiveLevelDataControl::CastSecond(At(notesTime, noteIndex)) + timingAdjustmentSecond;
}

int MusicScoreTime::GetNoteTimeMill(int noteIndex) const { return Shifted(At(notesTime, noteIndex), timingAdjustmentMillSecond); }

float MusicScoreTime::CastUseInGameNoteTime(int milliseconds) const
{
    return LiveLevelDataControl::CastSecond(milliseconds) + timingAdjustmentSecond;
}

int MusicScoreTime::CastUseInGameNoteTimeMill(int milliseconds) const
{
    return Shifted(milliseconds, timingAdjustmentMillSecond);
}

float MusicScoreTime::GetZoneStartTime(int index) const
{
    return LiveLevelDataControl::CastSecond(At(zoneStartTime, index)) + timingAdjustmentSecond;
}

float MusicScoreTime::GetZoneEndTime(int index) const
{
    return LiveLevelDataControl::CastSecond(At(zoneEndTime, index)) + timingAdjustmentSecond;
}

float MusicScoreTime::GetBpmSecond(int index) const
{
    return LiveLevelDataControl::CastSecond(At(bpmsTime, index)) + timingAdjustmentSecond;
}
