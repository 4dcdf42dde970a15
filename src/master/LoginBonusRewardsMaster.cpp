/*
 * Makes a login bonus reward row either from a JSON record through Convert, which LoadItems calls,
 * or from a split CSV line through Mapping, which Load calls; the instantiation at the end emits
 * the loads for this table.
 */
#include "master/LoginBonusRewardsMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(LoginBonusRewardsMasterData::Data, id, bonus_id, item_type, item_id, num, ord)

LoginBonusRewardsMasterData LoginBonusRewardsMasterData::Convert(const Data& data)
{
    LoginBonusRewardsMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.bonus_id = static_cast<std::uint32_t>(data.bonus_id);
    // The cast keeps the low eight bits, so 256 would become 0, whereas csv.U8 in Mapping throws
    // for it.
    row.item_type = static_cast<std::uint8_t>(data.item_type);
    row.item_id = static_cast<std::uint32_t>(data.item_id);
    row.num = static_cast<std::uint32_t>(data.num);
    row.ord = static_cast<std::uint32_t>(data.ord);
    return row;
}

void LoginBonusRewardsMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    bonus_id = csv.U32(1);
    item_type = csv.U8(2);
    item_id = csv.U32(3);
    num = csv.U32(4);
    ord = csv.U32(5);
}

LoginBonusRewardsMaster::LoginBonusRewardsMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<LoginBonusRewardsMaster, LoginBonusRewardsMasterData>;
