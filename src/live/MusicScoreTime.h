#pragma once
// MusicScoreTime: turns a chart's millisecond times into the times a session
// compares with GameTime, applying the negative half of the timing offset:
// with v < 0 every note, zone and tempo time is |v| * 8 ms later; v >= 0
// changes nothing here (GameTime runs ahead instead).
//
//   MusicScoreTime times;
//   times.Initialize(v, noteTimes, zoneStarts, zoneEnds, bpmTimes);
//   int ms = times.GetNoteTimeMill(i);   // what the judge compares
//
// Indices are note, zone and tempo indices of the chart; an index outside its
// table is a caller's fault.

#include <vector>

class MusicScoreTime {
public:
    static constexpr int timingAdjustmentIncreaseAmount = 8;  // ms per offset step

    void Initialize(int timingValue, std::vector<int> notesTime, std::vector<int> zoneStartTime,
                    std::vector<int> zoneEndTime, std::vector<int> bpmsTime);
    // Sets the offset v again (the debug overlay changes it during play).
    void SetTimingAdjustmentTime(int timingValue);

    float GetNoteTime(int noteIndex) const;  // seconds
    int GetNoteTimeMill(int noteIndex) const;
    float CastUseInGameNoteTime(int milliseconds) const;
    int CastUseInGameNoteTimeMill(int milliseconds) const;
    float GetZoneStartTime(int index) const;
    float GetZoneEndTime(int index) const;
    float GetBpmSecond(int index) const;
    const std::vector<int>& GetNoteTimeMillArray() const { return notesTimeAddTimingAdjustmentTime; }

    int TimingAdjustmentValue() const { return timingAdjustmentValue; }
    int TimingAdjustmentMillSecond() const { return timingAdjustmentMillSecond; }
    float TimingAdjustmentSecond() const { return timingAdjustmentSecond; }

private:
    int timingAdjustmentValue = 0;       // min(0, v)
    int timingAdjustmentMillSecond = 0;  // |min(0, v)| * 8
    float timingAdjustmentSecond = 0;
    std::vector<int> notesTime;
    std::vector<int> zoneStartTime;
    std::vector<int> zoneEndTime;
    std::vector<int> bpmsTime;
    std::vector<int> notesTimeAddTimingAdjustmentTime;
};
