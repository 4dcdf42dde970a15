/*
 * Fills the rows that tie a story to a gift grade, a count and a cat, from a JSON record or a CSV
 * line.
 */
#include "master/PresentGradeStoryConditionsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(PresentGradeStoryConditionsMasterData::Data, id, story_id, grade, count, cat_id)

PresentGradeStoryConditionsMasterData PresentGradeStoryConditionsMasterData::Convert(const Data& data)
{
    PresentGradeStoryConditionsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.story_id = static_cast<std::uint16_t>(data.story_id);
    // Grade and cat_id are 8 bits wide, so 256 would be stored as 0 here; Mapping throws for such
    // a number instead.
    row.grade = static_cast<std::uint8_t>(data.grade);
    row.count = static_cast<std::uint16_t>(data.count);
    row.cat_id = static_cast<std::uint8_t>(data.cat_id);
    return row;
}

void PresentGradeStoryConditionsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    // Columns are read by position, so this order must match the CSV layout.
    id_ = csv.U32(0);
    story_id = csv.U16(1);
    grade = csv.U8(2);
    count = csv.U16(3);
    cat_id = csv.U8(4);
}

PresentGradeStoryConditionsMaster::PresentGradeStoryConditionsMaster()
    : masterPath(std::string("/DataMaster/") + fileName)
{
}

template class Master<PresentGradeStoryConditionsMaster, PresentGradeStoryConditionsMasterData>;
