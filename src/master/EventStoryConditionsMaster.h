#pragma once
// EventStoryConditionsMaster: three points in time of an event story; loaded, read by no screen. The three
// texts of the row
// share their names with the keys but stay empty: only the parsed dates are kept.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/text/DateTime.h"
#include "master/Master.h"

struct EventStoryConditionsMasterData {
    // One record of the table file, named as its keys.
    struct Data {
        std::int32_t id = 0;
        std::int32_t story_id = 0;
        std::string notice_started_at;
        std::string stream_started_at;
        std::string stream_ended_at;
    };

    std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t value) { id_ = value; }
    std::uint16_t story_id = 0;                       // the event story the row times
    std::string notice_started_at;                    // stays empty
    std::string stream_started_at;                    // stays empty
    std::string stream_ended_at;                      // stays empty
    std::optional<engine::DateTime> NoticeStartedAt;  // when the story's notice starts
    std::optional<engine::DateTime> StreamStartedAt;  // when its streaming starts
    std::optional<engine::DateTime> StreamEndedAt;    // when its streaming ends

    static EventStoryConditionsMasterData Convert(const Data& data);
    // The legacy CSV line: 0 Id, 1 story_id, 2 StreamStartedAt, 3 StreamEndedAt.
    void Mapping(const std::vector<std::string>& data);

private:
    std::uint32_t id_ = 0;
};
TN_JSON_DECLARE(EventStoryConditionsMasterData::Data);

class EventStoryConditionsMaster : public Master<EventStoryConditionsMaster, EventStoryConditionsMasterData> {
public:
    static constexpr const char* fileName = "mst_event_story_conditions";
    const std::string masterPath;  // "/DataMaster/mst_event_story_conditions"

    EventStoryConditionsMaster();
};
extern template class Master<EventStoryConditionsMaster, EventStoryConditionsMasterData>;
