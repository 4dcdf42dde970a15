#include "live/LiveLevelDataControl.h"

#include <algorithm>
#include <span>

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
    const auto& notes = levelData.notes;
    for (size_t i = 0; i + 1 < notes.size(); ++i) {
        if (notes[i].Time == notes[i + 1].Time) {
            sameTimeNoteIndexList.push_back(static_cast<int>(i));
            sameTimeNoteIndexList.push_back(static_cast<int>(i + 1));
        }
    }
    return result;
}

bool LiveLevelDataControl::IsSameTimeNote(int noteindex) const
{
    return std::find(sameTimeNoteIndexList.begin(), sameTimeNoteIndexList.end(), noteindex) !=
           sameTimeNoteIndexList.end();
}
