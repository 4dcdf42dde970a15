/*
 * Fills the same story row from a JSON record or from a legacy CSV line, so readers need not know
 * the source.
 */
#include "master/StoryRowData.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(StoryRowData::Data, id, title_name, title_kana, scene_name, add_fanrank_point, add_follower_num)

StoryRowData StoryRowData::Convert(const Data& data)
{
    StoryRowData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.Title = data.title_name;
    row.Title_kana = data.title_kana;
    row.SceneName = data.scene_name;
    // The cast keeps the low 16 bits, so 70000 would become 4464.
    row.AddFanrankPoint = static_cast<std::uint16_t>(data.add_fanrank_point);
    row.AddFollowerNum = static_cast<std::uint16_t>(data.add_follower_num);
    return row;
}

void StoryRowData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    Title = csv.Text(1);
    Title_kana = csv.Text(2);
    SceneName = csv.Text(3);
    AddFanrankPoint = csv.U16(4);
    AddFollowerNum = csv.U16(5);
}
