/*
 * Builds the event story table's path and instantiates its base.
 */
#include "master/EventStoriesMaster.h"

#include "master/MasterLoad.h"

EventStoriesMaster::EventStoriesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<EventStoriesMaster, EventStoryData>;
