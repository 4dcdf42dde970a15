#pragma once
// MainStoriesMaster: one row per main story, naming the scenario that plays it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "master/Master.h"
#include "master/StoryRowData.h"

using MainStoryData = StoryRowData;

class MainStoriesMaster : public Master<MainStoriesMaster, MainStoryData> {
public:
    static constexpr const char* fileName = "mst_main_stories";
    const std::string masterPath;  // "/DataMaster/mst_main_stories"

    MainStoriesMaster();
    // Loads the copy shipped in the built-in data folder (read like a cache file); no flow starts it.
    engine::Task<void> LoadFromStreamingAssets();
};
extern template class Master<MainStoriesMaster, MainStoryData>;
