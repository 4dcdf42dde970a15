/*
 * Fills city rows from JSON records or CSV columns, keeping name and code as text, and can also
 * load the table from the built-in data folder.
 */
#include "master/CitiesMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(CitiesMasterData::Data, id, name, code)

CitiesMasterData CitiesMasterData::Convert(const Data& data)
{
    CitiesMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.name = data.name;
    row.code = data.code;
    return row;
}

void CitiesMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    name = csv.Text(1);
    code = csv.Text(2);
}

CitiesMaster::CitiesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

// masterPath begins with a slash, so it joins the folder path without a separator.
engine::Task<void> CitiesMaster::LoadFromStreamingAssets() { co_await LoadItems(GetStreamingAssetPath() + masterPath); }

template class Master<CitiesMaster, CitiesMasterData>;
