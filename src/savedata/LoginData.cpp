/*
 * Converts the login identity between GUID and text, and lists the JSON fields it is saved with.
 */
#include "savedata/LoginData.h"

#include "engine/json/JsonDefine.h"

namespace TN::Network {

TN_JSON_DEFINE(LoginData, uuid, loginId)

LoginData::LoginData(const engine::Guid& guid, std::string loginId_) : uuid(guid.ToString()), loginId(std::move(loginId_))
{
}

engine::Guid LoginData::Guid() const { return engine::Guid::Parse(uuid).value_or(engine::Guid()); }

// Guid() turns unreadable text into the empty GUID, so one test covers both.
bool LoginData::IsValid() const { return !Guid().IsEmpty(); }

}  // namespace TN::Network

namespace TN::Data {
TN_JSON_DEFINE_DERIVED(LoginSaveData, Utilities::VersionedFile, loginData)
}  // namespace TN::Data
