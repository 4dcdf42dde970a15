/*
 * Turns a JSON record or a two-column CSV line into a present box message row.
 */
#include "master/PresentBoxMessagesMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(PresentBoxMessagesMasterData::Data, id, message)

PresentBoxMessagesMasterData PresentBoxMessagesMasterData::Convert(const Data& data)
{
    PresentBoxMessagesMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.Message = data.message;
    return row;
}

void PresentBoxMessagesMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    // The CSV split knows no quoting, so a message that contains a comma arrives here cut at the
    // first one.
    Message = csv.Text(1);
}

PresentBoxMessagesMaster::PresentBoxMessagesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<PresentBoxMessagesMaster, PresentBoxMessagesMasterData>;
