#pragma once
// PresentItemStoriesMaster: one row per present-item story (unlocked by a gift item), naming its scenario.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"
#include "master/StoryRowData.h"

using PresentItemStoryData = StoryRowData;

class PresentItemStoriesMaster : public Master<PresentItemStoriesMaster, PresentItemStoryData> {
public:
    static constexpr const char* fileName = "mst_present_item_stories";
    const std::string masterPath;  // "/DataMaster/mst_present_item_stories"

    PresentItemStoriesMaster();
};
extern template class Master<PresentItemStoriesMaster, PresentItemStoryData>;
