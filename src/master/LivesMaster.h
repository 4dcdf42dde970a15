#pragma once
// LivesMaster: one row per song of the rhythm game: texts, list sort key, asset addresses, preview window.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"

struct LivesMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t release_order = 0;
        std::string name;
        std::string category_name;
        std::string sort_name;
        std::int32_t add_fanrank_point = 0;
        std::int32_t add_follower_num = 0;
        std::int32_t notes_normal = 0;
        std::int32_t notes_hard = 0;
        std::string asset_lyrics_name;
        std::string asset_image_name;
        std::string asset_cutin_name;
        std::string asset_score_name;
        std::string asset_music_name;
        std::int32_t start_at = 0;
        std::int32_t finish_at = 0;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t ReleaseOrder = 0;     // release position; 0 measures the surplus from level 1
    std::string Name;                   // the song's title
    std::string Category_Name;          // the part name shown with the title
    std::string Sort_name;              // sort key of the played-songs list
    std::uint16_t AddFanrankPoint = 0;  // not read
    std::uint16_t AddFollowerNum = 0;   // not read
    std::uint16_t NotesNormal = 0;      // figure for Normal (not read)
    std::uint16_t NotesHard = 0;        // figure for Hard (not read)
    std::string AssetLyricsName;        // asset address of the lyrics text
    std::string AssetImageName;         // asset address of the jacket image
    std::string AssetCutinName;         // asset address of the cut-in video
    std::string AssetScoreName;         // asset address of the note chart
    std::string AssetMusicName;         // asset address of the sound set
    std::int32_t start_at = 0;          // preview loop start, ms from the music's start
    std::int32_t finish_at = 0;         // preview loop end, ms

    static LivesMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 ReleaseOrder, 2 Name, 3 Category_Name, 4 Sort_name, 5 AddFanrankPoint, 6
    // AddFollowerNum, 7 NotesNormal, 8 NotesHard, 9 AssetLyricsName, 10 AssetImageName, 11 AssetCutinName, 12
    // AssetScoreName, 13 AssetMusicName, 14 start_at, 15 finish_at.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(LivesMasterData::Data);

class LivesMaster : public Master<LivesMaster, LivesMasterData> {
public:
    static constexpr const char* fileName = "mst_lives";
    const std::string masterPath;  // "/DataMaster/mst_lives"

    LivesMaster();
};
extern template class Master<LivesMaster, LivesMasterData>;
