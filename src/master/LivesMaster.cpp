/*
 * Builds a song row from a JSON record through Convert or from sixteen CSV columns through
 * Mapping. Both fill the same fields, so a row can be used alike whichever source it came from.
 */
#include "master/LivesMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(LivesMasterData::Data, id, release_order, name, category_name, sort_name, add_fanrank_point,
               add_follower_num, notes_normal, notes_hard, asset_lyrics_name, asset_image_name, asset_cutin_name,
               asset_score_name, asset_music_name, start_at, finish_at)

LivesMasterData LivesMasterData::Convert(const Data& data)
{
    LivesMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    // Narrowed without a check, like the other 16-bit fields below: -1 would become 65535.
    row.ReleaseOrder = static_cast<std::uint16_t>(data.release_order);
    row.Name = data.name;
    row.Category_Name = data.category_name;
    row.Sort_name = data.sort_name;
    row.AddFanrankPoint = static_cast<std::uint16_t>(data.add_fanrank_point);
    row.AddFollowerNum = static_cast<std::uint16_t>(data.add_follower_num);
    row.NotesNormal = static_cast<std::uint16_t>(data.notes_normal);
    row.NotesHard = static_cast<std::uint16_t>(data.notes_hard);
    row.AssetLyricsName = data.asset_lyrics_name;
    row.AssetImageName = data.asset_image_name;
    row.AssetCutinName = data.asset_cutin_name;
    row.AssetScoreName = data.asset_score_name;
    row.AssetMusicName = data.asset_music_name;
    // Milliseconds stay at 32 bits because 16 bits end near 65 seconds; 90000 would wrap to 24464.
    row.start_at = data.start_at;
    row.finish_at = data.finish_at;
    return row;
}

void LivesMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    ReleaseOrder = csv.U16(1);
    Name = csv.Text(2);
    Category_Name = csv.Text(3);
    Sort_name = csv.Text(4);
    AddFanrankPoint = csv.U16(5);
    AddFollowerNum = csv.U16(6);
    NotesNormal = csv.U16(7);
    NotesHard = csv.U16(8);
    AssetLyricsName = csv.Text(9);
    AssetImageName = csv.Text(10);
    AssetCutinName = csv.Text(11);
    AssetScoreName = csv.Text(12);
    AssetMusicName = csv.Text(13);
    start_at = csv.I32(14);
    finish_at = csv.I32(15);
}

LivesMaster::LivesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

// The header declares this instantiation extern, so one source file must provide it or uses
// elsewhere may fail to link.
template class Master<LivesMaster, LivesMasterData>;
