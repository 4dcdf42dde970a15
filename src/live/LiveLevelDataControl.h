#pragma once
// LiveLevelDataControl: holds the parsed chart of a song's play scene, lists
// the notes that share their time with a neighbour, and offers the
// millisecond/second conversions every session uses.
//
//   control->SetMusicScore(chartAsset);
//   if (!control->LoadLevelData()) ...   // logged; the chart stays empty
//   control->levelData.notes ...

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "live/LevelReader.h"

namespace engine::assets {
struct TextAsset;
}

class LiveLevelDataControl : public engine::Component {
public:
    // Parses the chart set by SetMusicScore, raises LevelDataLoaded (a handler
    // may put another chart in levelData), then fills sameTimeNoteIndexList
    // from levelData as it stands. A missing or damaged chart is logged, left
    // empty and raises nothing.
    Cats::LevelLoadResult LoadLevelData();
    // LoadLevelData, then CheckChart against the music's length (seconds;
    // negative: not known): what a play scene plays. A chart that cannot be
    // played is logged and left empty.
    Cats::LevelLoadResult LoadPlayableLevelData(double musicSeconds = -1);
    void SetMusicScore(std::shared_ptr<const engine::assets::TextAsset> score) { musicScore = std::move(score); }
    // The rules a chart must keep to be played: notes in time order, at least
    // one, none before the music starts nor more than kMusicMarginMs after it
    // ends (when its length is known); holds paired start-to-end on one lane;
    // at least one tempo, each positive, in time order. Notes no touch can
    // reach are taken out first (links renumbered): those on lanes that are
    // not played, special notes off the centre lane and taps and holds on it.
    // Why it fails, when it does.
    static Cats::LevelLoadResult CheckChart(LiveLevelData& chart, double musicSeconds = -1);
    static constexpr int kMusicMarginMs = 5000;
    // Whether a touch can reach a note of that type on that lane.
    static bool IsReachable(Cats::LiveNoteType type, int lane);
    // Whether the note shares its time with a neighbour in file order.
    bool IsSameTimeNote(int noteindex) const;

    /* CONVERSIONS */
    static float CastSecond(int milliseconds) { return static_cast<float>(milliseconds) / 1000.0f; }
    static double CastSecondDouble(int milliseconds) { return milliseconds / 1000.0; }
    // Truncated toward zero: 1.9999 gives 1999, -0.0015 gives -1.
    static int CastMilliSecond(float seconds) { return static_cast<int>(seconds * 1000.0f); }
    static int CastMilliSecondDouble(double seconds) { return static_cast<int>(seconds * 1000.0); }
    // The lanes of a song chart: 0 left, 1 right, 4 the special centre lane.
    static bool LaneChacker(int lane) { return lane == 0 || lane == 1 || lane == 4; }

    engine::Event<> LevelDataLoaded;
    std::vector<int> sameTimeNoteIndexList;
    LiveLevelData levelData;

private:
    void ListSameTimeNotes();

    std::vector<bool> sameTime_;  // per note: listed in sameTimeNoteIndexList

    std::shared_ptr<const engine::assets::TextAsset> musicScore;
};
