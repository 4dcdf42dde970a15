/*
 * Sets the table's path and instantiates its template; StoryRowData supplies the row type.
 */
#include "master/PresentGradeStoriesMaster.h"

#include "master/MasterLoad.h"

PresentGradeStoriesMaster::PresentGradeStoriesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<PresentGradeStoriesMaster, PresentGradeStoryData>;
