/*
 * Binds the shared story row type to the mst_present_grade_stories file, so this table declares no
 * row of its own and adds just a file name and a path built from it.
 */
#pragma once
// PresentGradeStoriesMaster: one row per present-grade story, naming its scenario.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"
#include "master/StoryRowData.h"

using PresentGradeStoryData = StoryRowData;

class PresentGradeStoriesMaster : public Master<PresentGradeStoriesMaster, PresentGradeStoryData> {
public:
    static constexpr const char* fileName = "mst_present_grade_stories";
    const std::string masterPath;  // "/DataMaster/mst_present_grade_stories"

    PresentGradeStoriesMaster();
};
extern template class Master<PresentGradeStoriesMaster, PresentGradeStoryData>;
