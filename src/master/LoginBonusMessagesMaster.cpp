/*
 * Builds a login bonus message row from a JSON record or a CSV line, for the table instantiated at
 * the end.
 */
#include "master/LoginBonusMessagesMaster.h"

#include "master/MasterLoad.h"

TN_JSON_DEFINE(LoginBonusMessagesMasterData::Data, id, bonus_id, cat_id, text, voice_id, start_time, finish_time)

LoginBonusMessagesMasterData LoginBonusMessagesMasterData::Convert(const Data& data)
{
    LoginBonusMessagesMasterData row;
    row.id_ = static_cast<std::uint32_t>(data.id);
    row.bonus_id = static_cast<std::uint32_t>(data.bonus_id);
    // Only the low 8 bits are kept: 257 would become 1.
    row.cat_id = static_cast<std::uint8_t>(data.cat_id);
    row.text = data.text;
    row.voice_id = data.voice_id;
    row.start_time = data.start_time;
    row.finish_time = data.finish_time;
    return row;
}

// Reads five columns and no times, so start_time and finish_time keep whatever the row held before
// the call.
void LoginBonusMessagesMasterData::Mapping(const std::vector<std::string>& data)
{
    MasterSupport::Columns csv(data);
    id_ = csv.U32(0);
    bonus_id = csv.U32(1);
    cat_id = csv.U8(2);
    text = csv.Text(3);
    voice_id = csv.Text(4);
}

LoginBonusMessagesMaster::LoginBonusMessagesMaster() : masterPath(std::string("/DataMaster/") + fileName) {}

template class Master<LoginBonusMessagesMaster, LoginBonusMessagesMasterData>;
