/*
 * Sets the table's path and instantiates its template over the shared story row.
 */
#include "master/PresentItemStoriesMaster.h"

#include "master/MasterLoad.h"

PresentItemStoriesMaster::PresentItemStoriesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<PresentItemStoriesMaster, PresentItemStoryData>;
