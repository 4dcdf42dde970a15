#pragma once
// EventStoriesMaster: one row per event story, naming the scenario that plays it (ids apart from the main
// stories').

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"
#include "master/StoryRowData.h"

using EventStoryData = StoryRowData;

class EventStoriesMaster : public Master<EventStoriesMaster, EventStoryData> {
public:
    static constexpr const char* fileName = "mst_event_stories";
    const std::string masterPath;  // "/DataMaster/mst_event_stories"

    EventStoriesMaster();
};
extern template class Master<EventStoriesMaster, EventStoryData>;
