/*
 * Turns event story condition records into rows, either from JSON through Convert or from a CSV
 * line through Mapping, with dates parsed on the way.
 */
#include "master/EventStoryConditionsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(EventStoryConditionsMasterData::Data, id, story_id, notice_started_at, stream_started_at,
               stream_ended_at)

EventStoryConditionsMasterData EventStoryConditionsMasterData::Convert(const Data& data)
{
    // The casts do not check the range: a story_id of 65537 would be stored as 1.
    EventStoryConditionsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.story_id = static_cast<std::uint16_t>(data.story_id);
    row.NoticeStartedAt = MasterSupport::ParseDate(data.notice_started_at);
    row.StreamStartedAt = MasterSupport::ParseDate(data.stream_started_at);
    row.StreamEndedAt = MasterSupport::ParseDate(data.stream_ended_at);
    return row;
}

void EventStoryConditionsMasterData::Mapping(const std::vector<std::string>& data)
{
    // The line carries no notice date, so NoticeStartedAt keeps the value it had.
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    story_id = csv.U16(1);
    StreamStartedAt = csv.Date(2);
    StreamEndedAt = csv.Date(3);
}

EventStoryConditionsMaster::EventStoryConditionsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<EventStoryConditionsMaster, EventStoryConditionsMasterData>;
