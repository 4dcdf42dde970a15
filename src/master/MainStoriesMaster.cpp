/*
 * Sets the main story table's path and lets its rows load from the built-in folder through
 * LoadItems.
 */
#include "master/MainStoriesMaster.h"

#include "master/MasterLoad.h"

MainStoriesMaster::MainStoriesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

engine::Task<void> MainStoriesMaster::LoadFromStreamingAssets()
{
    co_await LoadItems(GetStreamingAssetPath() + masterPath);
}

template class Master<MainStoriesMaster, MainStoryData>;
