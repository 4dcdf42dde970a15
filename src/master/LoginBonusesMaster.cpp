/*
 * Builds login bonus rows from JSON records or legacy CSV lines, turning the two period texts into
 * optional dates on both paths.
 */
#include "master/LoginBonusesMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(LoginBonusesMasterData::Data, id, type, is_loop, start_at, finish_at)

LoginBonusesMasterData LoginBonusesMasterData::Convert(const Data& data)
{
    LoginBonusesMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.type = static_cast<std::uint8_t>(data.type);
    row.is_loop = data.is_loop;
    row.start_at = data.start_at;
    row.finish_at = data.finish_at;
    // The text is stored as well as the parsed date here; Mapping fills only the dates, so a CSV
    // row leaves start_at and finish_at empty.
    row.StartAt = MasterSupport::ParseDate(data.start_at);
    row.FinishAt = MasterSupport::ParseDate(data.finish_at);
    return row;
}

void LoginBonusesMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    type = csv.U8(1);
    is_loop = csv.BoolWord(2);
    StartAt = csv.Date(3);
    FinishAt = csv.Date(4);
}

LoginBonusesMaster::LoginBonusesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<LoginBonusesMaster, LoginBonusesMasterData>;
